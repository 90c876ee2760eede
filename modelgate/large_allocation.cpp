#include "modelgate/large_allocation.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace modelgate {
namespace {

constexpr std::size_t kHugePageThreshold = std::size_t{4} << 20;
constexpr std::uintptr_t kPageSize = 4096;

void adviseHugePages(void* block, std::size_t bytes)
{
    if (block == nullptr || bytes < kHugePageThreshold) {
        return;
    }
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + kPageSize - 1) & ~(kPageSize - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kPageSize - 1);
    if (end > start) {
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);  // advice only
    }
}

}  // namespace

void* allocateLarge(std::size_t bytes)
{
    void* block = std::malloc(bytes > 0 ? bytes : 1);
    adviseHugePages(block, bytes);
    return block;
}

void* reallocateLarge(void* block, std::size_t bytes)
{
    void* moved = std::realloc(block, bytes > 0 ? bytes : 1);
    adviseHugePages(moved, bytes);
    return moved;
}

void freeLarge(void* block) { std::free(block); }

}  // namespace modelgate
