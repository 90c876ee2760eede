/*
 * Weighs the memory a height grid would take and writes the texts the user sees about it. The
 * float overload counts truncated cells and works out the cell size at which the grid would need
 * exactly kGridMemoryLimitMiB. The StampedGrid overload replaces those bytes with gridBytes'
 * rounded-up count and holds the proposal to the tool's coarsest footprint cell. Every count and
 * product saturates instead of wrapping, so an absurd box reads as far too big. gridMemoryRefusal
 * weighs bytes against the system's figure less the headroom.
 */
#include "zmap/grid_memory.h"

#include "platform/system_info.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace zmap {

namespace {

// Truncated |extent / cellSize|. A quotient of about 1.8e19 or more, or NaN, becomes UINT64_MAX /
// 8 instead of reaching an out-of-range cast.
std::uint64_t wholeCells(float extent, float cellSize)
{
    const double quotient = std::fabs(static_cast<double>(extent) / static_cast<double>(cellSize));
    if (!(quotient < 1.8e19)) {
        return UINT64_MAX / 8;
    }
    return static_cast<std::uint64_t>(quotient);
}

constexpr double kBytesPerMebibyte = 1048576.0;
// 2^64: doubles below it convert to uint64.
constexpr double kUint64Range = 18446744073709551616.0;

// The cell of the fewest footprint steps: the coarsest the tool's footprint can take.
float coarsestCell(const StampedGrid& grid)
{
    return footprintCellSize(grid.footprintDiameter, grid.footprintDiameter);
}

// Cells along a side as the grid is made (the last one may be partial); at the largest
// uint64 for a side beyond counting.
std::uint64_t madeCells(float extent, float cellSize)
{
    // The float quotient is rounded up, so a partial last cell counts: 10.05 over 0.1 gives about
    // 100.5, which makes 101 cells.
    const double quotient = std::ceil(static_cast<double>(std::fabs(extent) / cellSize));
    if (!(quotient < kUint64Range)) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(quotient);
}

std::string mebibytesText(std::uint64_t bytes)
{
    return formatFixed(static_cast<double>(bytes) / kBytesPerMebibyte, 1);
}

}  // namespace

std::optional<std::uint64_t> systemAvailableMemory() { return platform::readAvailableMemory("/"); }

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
    // cap is the most cells whose bytes fit in uint64, so bytes = cells × perCell can never wrap.
    const std::uint64_t cap = UINT64_MAX / perCell;
    std::uint64_t cells = 0;
    if (columns != 0 && rows > cap / columns) {
        cells = cap;
    } else {
        cells = columns * rows;
    }
    estimate.bytes = cells * perCell;
    estimate.mebibytes = static_cast<float>(static_cast<double>(estimate.bytes) / 1048576.0);
    // Solves (w × h / cell²) × perCell = limit for the cell. For example, a 1000 × 1000 box at 4
    // bytes gives sqrt(4e6 / 104857600) ≈ 0.195.
    estimate.proposedTolerance = static_cast<float>(
        std::sqrt(std::fabs(static_cast<double>(height) * static_cast<double>(width)) * static_cast<double>(perCell) /
                  (1048576.0 * static_cast<double>(kGridMemoryLimitMiB))));
    return estimate;
}

GridMemoryEstimate estimateGridMemory(const StampedGrid& grid)
{
    const float cell = grid.cellSize();
    GridMemoryEstimate estimate = estimateGridMemory(grid.width, grid.height, cell, grid.bytesPerCell);
    if (!(cell > 0.0f)) {
        return estimate;  // no footprint: nothing to weigh
    }
    // The bytes and MiB come from the rounded-up count the grid is really made of. The proposed
    // tolerance still comes from the truncated estimate above.
    estimate.bytes = gridBytes(grid.width, grid.height, cell, grid.bytesPerCell);
    estimate.mebibytes = static_cast<float>(static_cast<double>(estimate.bytes) / kBytesPerMebibyte);
    if (const float coarsest = coarsestCell(grid); coarsest > 0.0f) {
        estimate.proposedTolerance = std::min(estimate.proposedTolerance, coarsest);
    }
    return estimate;
}

bool extentTooLarge(const StampedGrid& grid)
{
    const float coarsest = coarsestCell(grid);
    // A NaN ratio fails the comparison and reads as too large. A coarsest cell of zero never does.
    return coarsest > 0.0f && (!(std::fabs(grid.width) / coarsest < kMostGridCellsPerSide) ||
                               !(std::fabs(grid.height) / coarsest < kMostGridCellsPerSide));
}

std::uint64_t gridBytes(float width, float height, float cellSize, int bytesPerCell)
{
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    if (!(cellSize > 0.0f)) {
        return kMost;
    }
    const std::uint64_t columns = madeCells(width, cellSize);
    const std::uint64_t rows = madeCells(height, cellSize);
    const auto perCell = static_cast<std::uint64_t>(std::max(bytesPerCell, 1));
    // rows > kMost / perCell / columns means rows × columns × perCell would pass uint64, so the
    // result saturates instead.
    if (columns == kMost || rows == kMost || (columns != 0 && rows > kMost / perCell / columns)) {
        return kMost;
    }
    return columns * rows * perCell;
}

std::optional<std::string> gridMemoryRefusal(std::uint64_t bytes, std::optional<std::uint64_t> available)
{
    if (!available) {
        return std::nullopt;
    }
    // With 1 GiB available the room is 512 MiB, so a 600 MiB grid is refused. Below the headroom
    // the room is 0, and any grid of more than 0 bytes is refused.
    const std::uint64_t room = *available > kMemoryHeadroomBytes ? *available - kMemoryHeadroomBytes : 0;
    if (bytes <= room) {
        return std::nullopt;
    }
    return "本操作将耗费内存" + mebibytesText(bytes) + "M,超过系统可用内存" + mebibytesText(room) + "M,无法执行!";
}

std::string extentTooLargeMessage(int sourceLine)
{
    std::string text = "程序的坐标范围太大,无法仿真";
    if (sourceLine >= 0) {
        // The line is widened before the +1 so that INT_MAX cannot overflow, and it is shown
        // 1-based.
        text += ",行数: " + std::to_string(static_cast<long long>(sourceLine) + 1);
    }
    return text;
}

std::span<const std::string> gridMemoryButtons()
{
    // The order matches kChangeToleranceAnswer, kKeepToleranceAnswer and kEndOperationAnswer. The
    // array is static so the returned span outlives the call.
    static const std::string kButtons[] = {"修改并执行", "不修改并执行", "结束操作"};
    return kButtons;
}

std::string formatFixed(double value, int decimals)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // to_chars fails when the fixed text needs more than 64 characters, as a huge value does. The
    // text is then "0".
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
