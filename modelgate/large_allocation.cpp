/*
 * Thin wrappers over malloc, realloc and free; a zero-byte request asks for one byte, so success
 * never returns null.
 */
#include "modelgate/large_allocation.h"

#include <cstdlib>

namespace modelgate {

void* allocateLarge(std::size_t bytes) { return std::malloc(bytes > 0 ? bytes : 1); }

void* reallocateLarge(void* block, std::size_t bytes) { return std::realloc(block, bytes > 0 ? bytes : 1); }

void freeLarge(void* block) { std::free(block); }

}  // namespace modelgate
