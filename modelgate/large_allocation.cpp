#include "modelgate/large_allocation.h"

#include "platform/large_block.h"

#include <cstdlib>

namespace modelgate {

void* allocateLarge(std::size_t bytes)
{
    void* block = std::malloc(bytes > 0 ? bytes : 1);
    platform::adviseHugePages(block, bytes);
    return block;
}

void* reallocateLarge(void* block, std::size_t bytes)
{
    void* moved = std::realloc(block, bytes > 0 ? bytes : 1);
    platform::adviseHugePages(moved, bytes);
    return moved;
}

void freeLarge(void* block) { std::free(block); }

}  // namespace modelgate
