/*
 * Copies the grid's scalars into a snapshot as doubles and bools, while the height rows and the
 * culling blocks stay borrowed through pointers.
 */
#include "zmap/stock_snapshot.h"

namespace zmap {

StockSnapshot takeStockSnapshot(const CStockGrid& grid, const CullBlockTable* blocks)
{
    StockSnapshot s;
    s.grid = &grid;
    s.blocks = blocks;
    // A grid without rows gives null heights, and stockVolume fails on them.
    s.heights = grid.m_Heights.empty() ? nullptr : grid.m_Heights.rows();
    s.cutMaxX = grid.m_GridMaxX;
    s.cutMaxY = grid.m_GridMaxY;
    s.cutMinX = grid.m_GridMinX;
    s.cutMinY = grid.m_GridMinY;
    s.cellSize = grid.m_CellSize;
    s.blankTop = grid.m_BlankMaxZ;
    s.blankBottom = grid.m_BlankMinZ;
    s.blankMaxX = grid.m_BlankMaxX;
    s.blankMinX = grid.m_BlankMinX;
    s.blankMaxY = grid.m_BlankMaxY;
    s.blankMinY = grid.m_BlankMinY;
    s.floorHeight = grid.m_HoleZ;
    s.tolerance = grid.m_LengthEpsilon;
    s.rows = grid.m_Rows;
    s.cols = grid.m_Cols;
    s.bandMinX = grid.m_MarginMinX != 0;
    s.bandMaxX = grid.m_MarginMaxX != 0;
    s.bandMaxY = grid.m_MarginMaxY != 0;
    s.bandMinY = grid.m_MarginMinY != 0;
    s.throughCut = grid.m_HasThroughCut != 0;
    // Without a table, blockRows and blockCols stay 0 and blockStep keeps its default.
    if (blocks != nullptr) {
        s.blockRows = blocks->blockRows();
        s.blockCols = blocks->blockCols();
        s.blockStep = blocks->blockSize();
    }
    // Computed after the table's step is known; for example, a step of 8 with a cell of 0.5 gives
    // a block side of 4.
    s.blockSize = s.blockStep * s.cellSize;
    return s;
}

}  // namespace zmap
