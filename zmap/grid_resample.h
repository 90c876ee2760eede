#pragma once

#include "zmap/height_rows.h"

namespace zmap {

// The gridded region shared by an old and a new grid.
struct GridBox {
    float minX, maxX, minY, maxY;
};

// The name of the threads that share a resampling with the caller's.
inline constexpr char kResamplerName[] = "zmap-resample";

// Fills target, a grid over box at newCell, from source, a grid over the same box at
// oldCell. Each new node takes the plane through the old triangle around it, except
// across a step higher than ten new cells (a wall), where it takes the old node on its
// side that it lies nearer to. Every new row is made before anything is written; false
// (target left empty) when a row cannot be had. The rows are filled on the usable cores;
// the call returns when all are. A spare block (an earlier grid's) holds the new rows when
// it can be made to fit: its pages are in memory already, while first touching fresh ones
// costs more than filling them.
bool resampleHeights(const HeightRows& source, float oldCell, const GridBox& box, float newCell,
                     IRowAllocator& allocator, HeightRows& target, RowBlock spare = {});

// The same into the grid's own block, where it lies, when the block has room for the new
// grid and the new rows can be written without losing old ones still to be read (a finer
// grid: each new row, from the last down, lies past every old row it and the rows below
// it read; the few lowest rows are made aside and put in place last), on the usable cores
// as above. No fresh memory is touched but what the grid grows by, whose first touch costs
// more than the filling. The grid's readers must be kept out until it returns. False, the
// grid as it was, when it cannot be done so (the caller resamples into a new block then).
bool resampleHeightsInPlace(HeightRows& grid, float oldCell, const GridBox& box, float newCell);

}  // namespace zmap
