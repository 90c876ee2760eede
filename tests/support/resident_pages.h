#pragma once

// How many pages of a mapping are in memory, for tests of what faults pages in ahead of
// a writer and gives them back.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace testsupport {

// Pages of bytes [from, to) of the mapping at block that are in memory; from is on a
// page boundary.
inline std::size_t residentPages(const void* block, std::size_t from, std::size_t to)
{
    if (to <= from) {
        return 0;
    }
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in((to - from + page - 1) / page);
    if (::mincore(const_cast<char*>(static_cast<const char*>(block)) + from, to - from, in.data()) != 0) {
        ADD_FAILURE() << "mincore failed";
        return 0;
    }
    std::size_t n = 0;
    for (const unsigned char c : in) {
        n += c & 1;
    }
    return n;
}

}  // namespace testsupport
