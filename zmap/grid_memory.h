#pragma once

#include <cstdint>
#include <string>

namespace zmap {

// The grid's own memory limit: a cut that would need this many MiB or more asks first.
inline constexpr float kGridMemoryLimitMiB = 100.0f;

// Bytes a cell of the cutting model's grid takes (one height), and of the gouge check's
// (the swept height and the part height).
inline constexpr int kCutGridBytesPerCell = 4;
inline constexpr int kGougeGridBytesPerCell = 8;

struct GridMemoryEstimate {
    std::uint64_t bytes = 0;        // trunc(w / cell) x trunc(h / cell) x bytes per cell
    float mebibytes = 0.0f;         // bytes / 2^20
    float proposedTolerance = 0.0f; // the cell size at which the grid needs exactly the limit
    bool overLimit() const { return !(mebibytes < kGridMemoryLimitMiB); }
};

// What grids over a width x height box at the given cell size take, at bytesPerCell
// for every cell.
GridMemoryEstimate estimateGridMemory(float width, float height, float cellSize, int bytesPerCell);

// The question put to the user when the grid is over the limit (UTF-8).
std::string gridMemoryQuestion(float cellSize, const GridMemoryEstimate& estimate);

// "%.<decimals>f" of a float widened to double, independent of the locale.
std::string formatFixed(double value, int decimals);

}  // namespace zmap
