#pragma once

#include "zmap/tool_footprint.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace zmap {

// The grid's own memory limit: a cut that would need this many MiB or more asks first.
inline constexpr float kGridMemoryLimitMiB = 100.0f;

// Bytes a cell of the cutting model's grid takes (one height), and of the gouge check's
// (the swept height and the part height).
inline constexpr int kCutGridBytesPerCell = 4;
inline constexpr int kGougeGridBytesPerCell = 8;

// The cells a grid side may have: far more than any memory holds, far less than an int.
inline constexpr float kMostGridCellsPerSide = 1.0e9f;

// Memory kept back for the rest of the program (its windows, the stock's drawing, the
// other documents) when a grid is weighed against what the system can give.
inline constexpr std::uint64_t kMemoryHeadroomBytes = std::uint64_t{512} << 20;

// Where a model learns the bytes the system can give now; none when that is not known.
using AvailableMemory = std::function<std::optional<std::uint64_t>()>;
// The system's own figure, read afresh at every call.
std::optional<std::uint64_t> systemAvailableMemory();

struct GridMemoryEstimate {
    std::uint64_t bytes = 0;        // trunc(w / cell) x trunc(h / cell) x bytes per cell
    float mebibytes = 0.0f;         // bytes / 2^20
    float proposedTolerance = 0.0f; // the cell size at which the grid needs exactly the limit
    bool overLimit() const { return !(mebibytes < kGridMemoryLimitMiB); }
};

// What grids over a width x height box at the given cell size take, at bytesPerCell
// for every cell.
GridMemoryEstimate estimateGridMemory(float width, float height, float cellSize, int bytesPerCell);

// A grid whose cell a tool's footprint settles (the cut's, the gouge check's): its box,
// the cell asked for and the diameter the tool's footprint spans.
struct StampedGrid {
    float width = 0.0f;
    float height = 0.0f;
    float tolerance = 0.0f;
    float footprintDiameter = 0.0f;
    int bytesPerCell = kCutGridBytesPerCell;
    // The cell the grid is really made at (never larger than the tolerance).
    float cellSize() const { return footprintCellSize(footprintDiameter, tolerance); }
};

// The grid at its real cell, in the cells it is made of (the last row and column may be
// partial, as the grid's own are). The proposed tolerance is held to the coarsest cell the
// tool's footprint can take: a larger one would not make the grid any smaller.
GridMemoryEstimate estimateGridMemory(const StampedGrid& grid);

// Whether the box is too wide for any grid with this tool: at the coarsest cell its
// footprint can take, a side would have kMostGridCellsPerSide cells or more.
bool extentTooLarge(const StampedGrid& grid);

// The memory question's buttons and its answers.
inline constexpr int kChangeToleranceAnswer = 0;
inline constexpr int kKeepToleranceAnswer = 1;
inline constexpr int kEndOperationAnswer = 2;
std::span<const std::string> gridMemoryButtons();

// The question put to the user when the grid is over the limit (UTF-8).
std::string gridMemoryQuestion(float cellSize, const GridMemoryEstimate& estimate);

// Bytes of the grid as it is made: ceil(|width| / cell) x ceil(|height| / cell) cells of
// bytesPerCell, held at the largest uint64 rather than wrapping round.
std::uint64_t gridBytes(float width, float height, float cellSize, int bytesPerCell);

// The refusal of a grid of `bytes` that the system cannot give (what it has available,
// less the headroom), naming both figures; none when the grid fits or the system's
// figure is not known. The user's go-ahead in the memory question covers a large grid,
// never one that cannot exist.
std::optional<std::string> gridMemoryRefusal(std::uint64_t bytes, std::optional<std::uint64_t> available);

// The message for a program whose extent is too large to simulate, naming the source line
// (0-based) of its move farthest out; a negative line is not named.
std::string extentTooLargeMessage(int sourceLine);

// "%.<decimals>f" of a float widened to double, independent of the locale.
std::string formatFixed(double value, int decimals);

}  // namespace zmap
