/*
 * Lays a tool on a square of cells around its axis, storing at each covered cell the height of the
 * cutting surface above the tip. buildToolFootprint turns the footprint diameter and the requested
 * cell into an even step count and shrinks the cell so the rim falls on the outer cells. It then
 * sizes the tables and picks a shape builder by kind. Each builder gives fillFootprint a coverage
 * test and a height rule, both in terms of distance from the axis. fillFootprint writes every cell
 * and records each row's first and last covered column.
 */
#include "zmap/tool_footprint.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace zmap {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Walks every footprint cell with its distance from the axis; inside(d) says whether the
// tool covers it and offset(d) is its height there.
template <typename Inside, typename Offset>
void fillFootprint(ToolFootprint& f, float outside, Inside inside, Offset offset)
{
    const int size = f.n + 1;
    // Column and row h sit on the axis, so a cell's offset from it is its index minus h, times the
    // cell size.
    const float centre = static_cast<float>(f.h) * f.cellSize;
    for (int i = 0; i < size; ++i) {
        f.rowStarts[static_cast<std::size_t>(i)] = -1;
        f.rowEnds[static_cast<std::size_t>(i)] = -1;
        float* row = f.offsets.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(size);
        const float dy = static_cast<float>(i) * f.cellSize - centre;
        for (int j = 0; j < size; ++j) {
            const float dx = static_cast<float>(j) * f.cellSize - centre;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (inside(d)) {
                row[j] = offset(d);
                // Cells are walked left to right, so the first covered one sets the start and
                // every later covered one moves the end.
                if (f.rowStarts[static_cast<std::size_t>(i)] < 0) {
                    f.rowStarts[static_cast<std::size_t>(i)] = j;
                }
                f.rowEnds[static_cast<std::size_t>(i)] = j;
            } else {
                row[j] = outside;
            }
        }
    }
}

}  // namespace

void ToolFootprint::clear()
{
    *this = ToolFootprint{};
}

int footprintSteps(float diameter, float cellSize)
{
    // Zero, negative and NaN sizes are rejected here, since a negated comparison is true for NaN.
    if (!(cellSize > 0.0f) || !(diameter > 0.0f)) {
        return 0;
    }
    const float quotient = diameter / cellSize;
    // Quotients at or past 1e9, and infinity, are rejected so that the cast to int stays in range.
    if (!(quotient < 1.0e9f)) {
        return 0;
    }
    auto n = static_cast<int>(quotient);
    // Rounds up, then makes the count even: diameter 10 at cell 0.3 gives 33.3, so 34; at cell 2
    // it gives exactly 5, so 6.
    if (static_cast<float>(n) < quotient) {
        ++n;
    }
    if (n % 2 != 0) {
        ++n;
    }
    return n;
}

float footprintCellSize(float diameter, float cellSize)
{
    const int n = footprintSteps(diameter, cellSize);
    // With the 34 steps above, the cell becomes 10 / 34, about 0.294, never more than the cell
    // asked for.
    return n > 0 ? diameter / static_cast<float>(n) : 0.0f;
}

std::size_t footprintBytes(int n)
{
    if (n <= 0) {
        return 0;
    }
    const auto size = static_cast<std::size_t>(n) + 1;
    return size * size * sizeof(float) + 2 * size * sizeof(int) + size * sizeof(float*);
}

void buildFlatStamp(ToolFootprint& f, const ToolShape& tool, float outside)
{
    const float r = tool.radius();
    f.profileRadius = 0.0f;
    fillFootprint(f, outside, [r](float d) { return r >= d; }, [](float) { return 0.0f; });
}

void buildBallStamp(ToolFootprint& f, const ToolShape& tool, float outside)
{
    const float r = tool.radius();
    f.profileRadius = r;
    fillFootprint(f, outside, [r](float d) { return r >= d; },
                  [r](float d) {
                      // For a ball of radius 5, a cell 3 from the axis gets 5 - 4 = 1; a negative
                      // s is clamped to the rim height r.
                      const float s = r * r - d * d;
                      return s < 0.0f ? r : r - std::sqrt(s);
                  });
}

void buildBullNoseStamp(ToolFootprint& f, const ToolShape& tool, float outside)
{
    const float r = tool.radius();
    const float rc = tool.dims[1];
    const float flat = std::max(r - rc, 0.0f);
    f.profileRadius = rc;
    fillFootprint(f, outside, [r](float d) { return d <= r; },
                  [r, rc, flat](float d) {
                      if (d * d >= r * r) {
                          return rc;
                      }
                      // Inside r - rc the bottom is flat, and beyond it a corner of radius rc
                      // rises: r 5, rc 2 and d 4 give 2 - sqrt(3), about 0.27.
                      if (d * d <= flat * flat) {
                          return 0.0f;
                      }
                      const float s = rc * rc - (d - flat) * (d - flat);
                      return s < 0.0f ? rc : rc - std::sqrt(s);
                  });
}

void buildTaperStamp(ToolFootprint& f, const ToolShape& tool, float outside)
{
    const float r = tool.radius();
    const float top = tool.dims[1] / 2.0f;
    const float t = std::tan(tool.dims[2] * kPi / 180.0f);
    f.topRadius = top;
    f.angleTangent = t;
    // Flat out to r, then rising along the flank to the top radius: r 2, a 45-degree angle (t 1)
    // and d 4 give 2. A zero tangent covers no cell.
    fillFootprint(f, outside, [top, t](float d) { return d <= top && t != 0.0f; },
                  [r, t](float d) { return d <= r ? 0.0f : (d - r) / t; });
}

void buildChamferStamp(ToolFootprint& f, const ToolShape& tool, float outside)
{
    const float r = tool.radius();
    const float t = std::tan(tool.dims[2] * kPi / 180.0f);
    f.angleTangent = t;
    fillFootprint(f, outside, [r, t](float d) { return d <= r && t != 0.0f; },
                  [t](float d) { return d / t; });
}

namespace {

// The footprint of n steps of the given cell; false (footprint empty) when memory ran out.
bool fillToolFootprint(const ToolShape& tool, int n, float cell, ToolFootprint& footprint)
{
    const auto size = static_cast<std::size_t>(n) + 1;
    try {
        // On a failed allocation the footprint is cleared, so the caller sees it empty.
        footprint.offsets.resize(size * size);
        footprint.rows.resize(size);
        footprint.rowStarts.assign(size, -1);
        footprint.rowEnds.assign(size, -1);
    } catch (const std::bad_alloc&) {
        footprint.clear();
        return false;
    }
    for (std::size_t i = 0; i < size; ++i) {
        footprint.rows[i] = footprint.offsets.data() + i * size;
    }
    footprint.n = n;
    footprint.h = n / 2;
    footprint.cellSize = cell;
    footprint.toolRadius = tool.radius();
    // A height 10 above the tool's length marks the cells the tool does not cover.
    const float outside = tool.length() + 10.0f;
    switch (tool.kind) {
    case kFlatTool: buildFlatStamp(footprint, tool, outside); break;
    case kBallTool: buildBallStamp(footprint, tool, outside); break;
    case kBullNoseTool: buildBullNoseStamp(footprint, tool, outside); break;
    case kTaperTool: buildTaperStamp(footprint, tool, outside); break;
    // Any in-range kind that is none of the four above is built as a chamfer.
    default: buildChamferStamp(footprint, tool, outside); break;
    }
    return true;
}

}  // namespace

bool buildToolFootprint(const ToolShape& tool, float& cellSize, ToolFootprint& footprint)
{
    // Clearing first means every false return leaves an empty footprint.
    footprint.clear();
    if (tool.kind < kFlatTool || tool.kind > kChamferTool) {
        return false;
    }
    const float diameter = tool.footprintDiameter();
    const int n = footprintSteps(diameter, cellSize);
    if (n <= 0) {
        return false;
    }
    const float newCell = footprintCellSize(diameter, cellSize);
    if (!fillToolFootprint(tool, n, newCell, footprint)) {
        return false;
    }
    // The cell size is written back only after the tables are filled, so on failure the caller's
    // value stands.
    cellSize = newCell;
    return true;
}

bool buildToolFootprintAtCell(const ToolShape& tool, float cellSize, ToolFootprint& footprint)
{
    footprint.clear();
    if (tool.kind < kFlatTool || tool.kind > kChamferTool) {
        return false;
    }
    const int n = footprintSteps(tool.footprintDiameter(), cellSize);
    return n > 0 && fillToolFootprint(tool, n, cellSize, footprint);
}

}  // namespace zmap
