#pragma once

// FNV-1a over a height grid's bytes, row by row: grids pinned in tests and compared
// between builds in the benchmarks.

#include "zmap/height_rows.h"

#include <cstddef>
#include <cstdint>

namespace zmaptest {

inline std::uint64_t gridHash(const zmap::HeightRows& grid, int columns, int rows)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (int r = 0; r < rows; ++r) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(grid.row(r));
        for (std::size_t i = 0; i < static_cast<std::size_t>(columns) * sizeof(float); ++i) {
            hash = (hash ^ bytes[i]) * 1099511628211ull;
        }
    }
    return hash;
}

}  // namespace zmaptest
