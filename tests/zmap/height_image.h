#pragma once

// A height grid written as a grey picture (binary PGM) for a person to look at: the
// highest cell white, the lowest black, +y up.

#include "zmap/height_rows.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zmaptest {

inline bool writeHeightImage(const std::filesystem::path& file, const zmap::HeightRows& grid, int columns, int rows)
{
    float low = grid.row(0)[0];
    float high = low;
    for (int r = 0; r < rows; ++r) {
        const auto [lo, hi] = std::minmax_element(grid.row(r), grid.row(r) + columns);
        low = std::min(low, *lo);
        high = std::max(high, *hi);
    }
    const float span = high > low ? high - low : 1.0f;
    std::vector<unsigned char> pixels;
    pixels.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int r = rows - 1; r >= 0; --r) {
        for (int c = 0; c < columns; ++c) {
            pixels.push_back(static_cast<unsigned char>((grid.row(r)[c] - low) / span * 255.0f + 0.5f));
        }
    }
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << "P5\n" << columns << ' ' << rows << "\n255\n";
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    return static_cast<bool>(out);
}

}  // namespace zmaptest
