#pragma once

#include <cstdint>
#include <string>

namespace zmap {

// The grid's own memory limit: a cut that would need this many MiB or more asks first.
inline constexpr float kGridMemoryLimitMiB = 100.0f;

struct GridMemoryEstimate {
    std::uint64_t bytes = 0;        // trunc(w / cell) x trunc(h / cell) x 4
    float mebibytes = 0.0f;         // bytes / 2^20
    float proposedTolerance = 0.0f; // the cell size at which the grid needs exactly the limit
    bool overLimit() const { return !(mebibytes < kGridMemoryLimitMiB); }
};

// What a grid over a width x height box at the given cell size takes.
GridMemoryEstimate estimateGridMemory(float width, float height, float cellSize);

// The question put to the user when the grid is over the limit (UTF-8).
std::string gridMemoryQuestion(float cellSize, const GridMemoryEstimate& estimate);

// "%.<decimals>f" of a float widened to double, independent of the locale.
std::string formatFixed(double value, int decimals);

}  // namespace zmap
