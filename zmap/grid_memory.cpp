#include "zmap/grid_memory.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zmap {

namespace {

std::uint64_t wholeCells(float extent, float cellSize)
{
    const double quotient = std::fabs(static_cast<double>(extent) / static_cast<double>(cellSize));
    if (!(quotient < 1.8e19)) {
        return UINT64_MAX / 8;
    }
    return static_cast<std::uint64_t>(quotient);
}

}  // namespace

GridMemoryEstimate estimateGridMemory(float width, float height, float cellSize, int bytesPerCell)
{
    GridMemoryEstimate estimate;
    if (!(cellSize > 0.0f)) {
        return estimate;
    }
    // Saturating product: an absurd box must read as "far too big", never wrap round.
    const std::uint64_t columns = wholeCells(width, cellSize);
    const std::uint64_t rows = wholeCells(height, cellSize);
    const auto perCell = static_cast<std::uint64_t>(std::max(bytesPerCell, 1));
    const std::uint64_t cap = UINT64_MAX / perCell;
    std::uint64_t cells = 0;
    if (columns != 0 && rows > cap / columns) {
        cells = cap;
    } else {
        cells = columns * rows;
    }
    estimate.bytes = cells * perCell;
    estimate.mebibytes = static_cast<float>(static_cast<double>(estimate.bytes) / 1048576.0);
    estimate.proposedTolerance = static_cast<float>(
        std::sqrt(std::fabs(static_cast<double>(height) * static_cast<double>(width)) * static_cast<double>(perCell) /
                  (1048576.0 * static_cast<double>(kGridMemoryLimitMiB))));
    return estimate;
}

std::string formatFixed(double value, int decimals)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) {
        return "0";
    }
    return std::string(buffer, result.ptr);
}

std::string gridMemoryQuestion(float cellSize, const GridMemoryEstimate& estimate)
{
    return "当前切削公差" + formatFixed(cellSize, 4) + ",本操作将耗费巨量内存" + formatFixed(estimate.mebibytes, 1) +
           "M,\n你是否要将切削公差修改为" + formatFixed(estimate.proposedTolerance, 4) + "以节省空间?";
}

}  // namespace zmap
