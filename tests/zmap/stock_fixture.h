#pragma once

// Stock grids built by hand for the area, volume and pick queries: a blank, the cut box
// inside it (a margin on each side whose band flag is set) and the heights node by node.

#include "zmap/cull_blocks.h"
#include "zmap/stock_grid.h"

#include <algorithm>
#include <functional>

namespace zmaptest {

struct StockShape {
    int cols = 3, rows = 3;
    float cell = 1.0f;
    float originX = 0.0f, originY = 0.0f;  // the cut box's x min and y min
    float top = 10.0f, bottom = 0.0f;
    // Bands: the blank reaches this far beyond the cut box on a side (0: no band).
    float marginMinX = 0.0f, marginMaxX = 0.0f, marginMaxY = 0.0f, marginMinY = 0.0f;
};

// The grid of the shape, every node at the blank top.
inline void makeStock(zmap::CStockGrid& g, const StockShape& s)
{
    g.m_CellSize = s.cell;
    g.m_Cols = s.cols;
    g.m_Rows = s.rows;
    g.m_GridMinX = s.originX;
    g.m_GridMinY = s.originY;
    g.m_GridMaxX = s.originX + static_cast<float>(s.cols - 1) * s.cell;
    g.m_GridMaxY = s.originY + static_cast<float>(s.rows - 1) * s.cell;
    g.m_BlankMinX = g.m_GridMinX - s.marginMinX;
    g.m_BlankMaxX = g.m_GridMaxX + s.marginMaxX;
    g.m_BlankMinY = g.m_GridMinY - s.marginMinY;
    g.m_BlankMaxY = g.m_GridMaxY + s.marginMaxY;
    g.m_BlankMaxZ = s.top;
    g.m_BlankMinZ = s.bottom;
    g.m_HoleZ = s.bottom - 0.1f;
    g.m_MarginMinX = s.marginMinX > 0 ? 1 : 0;
    g.m_MarginMaxX = s.marginMaxX > 0 ? 1 : 0;
    g.m_MarginMaxY = s.marginMaxY > 0 ? 1 : 0;
    g.m_MarginMinY = s.marginMinY > 0 ? 1 : 0;
    g.m_Heights.allocate(s.cols, s.rows, s.top, zmap::defaultRowAllocator());
}

// Sets every node from height(row, col) and the through-cut flag from the result.
inline void setHeights(zmap::CStockGrid& g, const std::function<float(int, int)>& height)
{
    g.m_HasThroughCut = 0;
    for (int r = 0; r < g.m_Rows; ++r) {
        for (int c = 0; c < g.m_Cols; ++c) {
            const float h = height(r, c);
            g.m_Heights.row(r)[c] = h;
            if (h < g.m_BlankMinZ) {
                g.m_HasThroughCut = 1;
            }
        }
    }
}

}  // namespace zmaptest
