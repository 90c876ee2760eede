#pragma once

#include <cstddef>

namespace modelgate {

// Heap blocks for the big arrays (containers, text windows), from the heap the program shares
// with the library; the container's arrays ask for huge pages themselves (see
// triangle_buffer.cpp). Null on failure; a failed reallocation keeps the old block.
void* allocateLarge(std::size_t bytes);
void* reallocateLarge(void* block, std::size_t bytes);
void freeLarge(void* block);

struct LargeFree {
    void operator()(void* block) const { freeLarge(block); }
};

}  // namespace modelgate
