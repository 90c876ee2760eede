#pragma once

#include "zmap/grid_mutex.h"
#include "zmap/height_rows.h"

#include <cstdint>

namespace zmap {

// The stock of the cutting simulation: a Z-map, the top height of the blank at every
// node of a rectangular grid over the part of the blank the tools can reach, the cell
// size being the cutting tolerance, with the blank, the part heights and the lock that
// guards them. It holds what the stock is and nothing of how it is shown: the cutting
// model fills it, the kernels lower its cells, readers on other threads take the lock.
class CStockGrid {
public:
    CStockGrid() = default;
    virtual ~CStockGrid() = default;
    CStockGrid(const CStockGrid&) = delete;
    CStockGrid& operator=(const CStockGrid&) = delete;

    // The blank: x max, x min, y max, y min, top, bottom.
    float m_BlankMaxX = 0.0f, m_BlankMinX = 0.0f, m_BlankMaxY = 0.0f, m_BlankMinY = 0.0f;
    float m_BlankMaxZ = 0.0f, m_BlankMinZ = 0.0f;
    // Height of cells below the blank bottom: bottom - 0.1.
    float m_HoleZ = 0.0f;
    // The gridded region; column 0 samples x = m_GridMinX, row 0 samples y = m_GridMinY.
    float m_GridMaxX = 0.0f, m_GridMinX = 0.0f, m_GridMaxY = 0.0f, m_GridMinY = 0.0f;
    // Grid spacing in x and y; 0 means there is no grid.
    float m_CellSize = 0.0f;
    // 0.001 in millimetres, 0.001 / 25.4 in inches.
    float m_LengthEpsilon = 0.001f;
    // Length epsilon + model tolerance, for the allowance bands.
    float m_AllowanceTolerance = 0.0f;

    HeightRows m_Heights;
    HeightRows m_PartHeights;
    int m_Cols = 0;
    int m_Rows = 0;
    // Half the current tool footprint in cells; the footprint covers 2h + 1 cells.
    int m_HalfFootprint = 0;

    // 1 where an uncut strip of blank lies between the grid and the blank's face.
    std::uint8_t m_MarginMinX = 0, m_MarginMaxX = 0, m_MarginMaxY = 0, m_MarginMinY = 0;
    std::uint8_t m_HasThroughCut = 0;

    // Readers take it shared; the cut takes it exclusively around each chunk of moves'
    // writes and around every change of rows, counts or cell size.
    GridMutex& gridMutex() const { return m_gridMutex; }

    bool hasGrid() const { return m_CellSize > 0.0f && !m_Heights.empty(); }

private:
    mutable GridMutex m_gridMutex;
};

// Nodes along one side of a grid: trunc(extent / cell), plus one when a fraction remains.
int gridNodeCount(float extent, float cellSize);

// World position of node index along one axis: evenly spaced from the minimum, except
// that the last node stands exactly at the maximum.
inline float nodeToWorld(int index, int count, float minimum, float maximum, float cellSize)
{
    return index == count - 1 ? maximum : minimum + static_cast<float>(index) * cellSize;
}

}  // namespace zmap
