#pragma once

// The stock geometry that the area, volume and pick queries share: the grid's scalars
// copied once when a query starts, with the height rows and the culling blocks read live
// through pointers (the queries run while no cut runs, so both describe the same stock).
// The triangulation rules below are the stock drawing's, so the numbers agree with what
// is drawn.

#include "zmap/cull_blocks.h"
#include "zmap/stock_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zmap {

struct StockSnapshot {
    const CStockGrid* grid = nullptr;  // for its lock
    const CullBlockTable* blocks = nullptr;
    float* const* heights = nullptr;

    double cutMaxX = 0, cutMaxY = 0, cutMinX = 0, cutMinY = 0;
    double cellSize = 0;
    double blankTop = 0, blankBottom = 0;
    double blankMaxX = 0, blankMinX = 0, blankMaxY = 0, blankMinY = 0;
    double floorHeight = 0;  // what a height below the bottom counts as in the split rule
    double tolerance = 0;    // the grid's length epsilon
    int rows = 0, cols = 0;
    bool bandMinX = false, bandMaxX = false, bandMaxY = false, bandMinY = false;
    bool throughCut = false;
    int blockRows = 0, blockCols = 0;
    int blockStep = CullBlockTable::kBlockCells;
    double blockSize = 0;  // world side of a block: block step x cell size

    double height(int row, int col) const { return heights[row][col]; }
    double nodeX(int col) const
    {
        return col == cols - 1 ? cutMaxX : std::min(col * cellSize + cutMinX, cutMaxX);
    }
    double nodeY(int row) const
    {
        return row == rows - 1 ? cutMaxY : std::min(row * cellSize + cutMinY, cutMaxY);
    }
    double thickness() const { return blankTop - blankBottom; }
};

// The snapshot of grid and blocks (blocks may be null: the queries then fail).
StockSnapshot takeStockSnapshot(const CStockGrid& grid, const CullBlockTable* blocks);

// A quad LL (row i, column j), LR (i, j2), UL (i2, j), UR (i2, j2), its heights with those
// below the bottom replaced by the floor height. It is split along UL-LR instead of LL-UR
// when the height change along LL-UR exceeds the other's by 10 cells or more.
struct QuadHeights {
    double ll, lr, ul, ur;
};

inline constexpr double kSplitCells = 10.0;

inline bool splitsAlongUlLr(const QuadHeights& q, double cellSize)
{
    return std::abs(q.ur - q.ll) - std::abs(q.lr - q.ul) >= kSplitCells * cellSize;
}

inline QuadHeights floorQuad(const StockSnapshot& s, int i, int j, int i2, int j2)
{
    auto at = [&](int r, int c) {
        const double h = s.height(r, c);
        return h < s.blankBottom ? s.floorHeight : h;
    };
    return {at(i, j), at(i, j2), at(i2, j), at(i2, j2)};
}

}  // namespace zmap
