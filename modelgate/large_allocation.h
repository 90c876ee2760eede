#pragma once

#include <cstddef>

namespace modelgate {

// Heap blocks for the big arrays (containers, whole files). Blocks of several megabytes are
// backed by huge pages where the system allows it: first touching fresh memory page by page
// costs more than parsing it. Null on failure; a failed reallocation keeps the old block.
void* allocateLarge(std::size_t bytes);
void* reallocateLarge(void* block, std::size_t bytes);
void freeLarge(void* block);

struct LargeFree {
    void operator()(void* block) const { freeLarge(block); }
};

}  // namespace modelgate
