#pragma once

#include "zmap/tool_shape.h"

#include <cstddef>
#include <vector>

namespace zmap {

// The tool laid on the grid: a square of (n + 1) x (n + 1) cells around the tool axis,
// each the height of the tool's cutting surface above its tip at that cell, with the
// first and last cell of each row that belong to the tool (-1 for a row without any).
// Cell (row i, column j) lies (j - h) cells along x and (i - h) along y from the axis.
struct ToolFootprint {
    int n = 0;  // even; h = n / 2
    int h = 0;
    float cellSize = 0.0f;
    std::vector<float> offsets;       // row by row, (n + 1) x (n + 1)
    std::vector<const float*> rows;   // n + 1 pointers into offsets
    std::vector<int> rowStarts;       // n + 1
    std::vector<int> rowEnds;         // n + 1
    float toolRadius = 0.0f;
    float profileRadius = 0.0f;  // corner radius of the profile: 0 flat, R ball, rc bull-nose
    float topRadius = 0.0f;      // taper only
    float angleTangent = 0.0f;   // taper and chamfer

    bool empty() const { return n <= 0 || offsets.empty(); }
    float at(int row, int column) const { return rows[static_cast<std::size_t>(row)][column]; }
    void clear();
};

// Footprint steps n for a tool spanning diameter at the given cell size: the cell count
// rounded up, then made even. 0 when there is no such footprint.
int footprintSteps(float diameter, float cellSize);

// The cell size a tool spanning diameter lays its footprint at when the grid asks for
// cellSize: diameter / footprintSteps, so the rim falls on the outermost cells. It is never
// larger than cellSize, nor than half the diameter (a footprint has two steps at least),
// whatever the tolerance. 0 when there is no such footprint.
float footprintCellSize(float diameter, float cellSize);

// Memory the footprint of n steps needs (offsets and both row tables).
std::size_t footprintBytes(int n);

// The footprint tables get their own limit, apart from the grid's: a wide tool at a fine
// tolerance would otherwise ask for hundreds of megabytes for one tool.
inline constexpr std::size_t kFootprintByteLimit = std::size_t{16} << 20;

// Fills footprint for tool at the grid's cell size. cellSize is adjusted (never made
// larger) so that the footprint's outermost cells lie exactly on the tool's rim. False
// for a non-positive footprint size, an unknown kind or when memory runs out; the cell
// size is then left as it was.
bool buildToolFootprint(const ToolShape& tool, float& cellSize, ToolFootprint& footprint);
// The same on a raster whose cell size is fixed (a tool change in the middle of a check):
// the rim may fall inside the footprint's outermost cells.
bool buildToolFootprintAtCell(const ToolShape& tool, float cellSize, ToolFootprint& footprint);

// The five shape builders; footprint n, h, cellSize and the tables' sizes are set.
void buildFlatStamp(ToolFootprint& footprint, const ToolShape& tool, float outside);
void buildBallStamp(ToolFootprint& footprint, const ToolShape& tool, float outside);
void buildBullNoseStamp(ToolFootprint& footprint, const ToolShape& tool, float outside);
void buildTaperStamp(ToolFootprint& footprint, const ToolShape& tool, float outside);
void buildChamferStamp(ToolFootprint& footprint, const ToolShape& tool, float outside);

}  // namespace zmap
