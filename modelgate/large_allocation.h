#pragma once

#include <cstddef>

namespace modelgate {

// Heap blocks for the big arrays (containers, text windows), from the heap the program shares
// with the library. No huge pages are asked for: on virtual machines that hand free memory
// back to their host, a fresh huge page is first touched several times more slowly than the
// same memory in ordinary pages, and a reader that fills its arrays on several threads gains
// nothing from them elsewhere. Null on failure; a failed reallocation keeps the old block.
void* allocateLarge(std::size_t bytes);
void* reallocateLarge(void* block, std::size_t bytes);
void freeLarge(void* block);

struct LargeFree {
    void operator()(void* block) const { freeLarge(block); }
};

}  // namespace modelgate
