#pragma once

#include "zmap/height_rows.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace zmap {

// The stock of the cutting simulation: a Z-map, the top height of the blank at every
// node of a rectangular grid over the part of the blank the tools can reach, the cell
// size being the cutting tolerance. Besides the grid it holds what every reader and
// drawer of the stock shares. It has no behaviour of its own: the cutting model fills
// it, the kernels lower its cells, the stock drawings read it.
class CStockGrid {
public:
    CStockGrid() = default;
    virtual ~CStockGrid() = default;
    CStockGrid(const CStockGrid&) = delete;
    CStockGrid& operator=(const CStockGrid&) = delete;

    // World size of one culling block (100 cells), set by the stock drawing.
    float m_CullBlockExtent = 0.0f;
    // The blank: x max, x min, y max, y min, top, bottom.
    float m_BlankMaxX = 0.0f, m_BlankMinX = 0.0f, m_BlankMaxY = 0.0f, m_BlankMinY = 0.0f;
    float m_BlankMaxZ = 0.0f, m_BlankMinZ = 0.0f;
    // Height drawn for cells below the blank bottom: bottom - 0.1.
    float m_HoleZ = 0.0f;
    // The gridded region; column 0 samples x = m_GridMinX, row 0 samples y = m_GridMinY.
    float m_GridMaxX = 0.0f, m_GridMinX = 0.0f, m_GridMaxY = 0.0f, m_GridMinY = 0.0f;
    // Grid spacing in x and y; 0 means there is no grid.
    float m_CellSize = 0.0f;
    float m_Zoom = 1.0f;
    // 0.001 in millimetres, 0.001 / 25.4 in inches.
    float m_LengthEpsilon = 0.001f;
    // Length epsilon + model tolerance, for the allowance colouring.
    float m_AllowanceTolerance = 0.0f;

    HeightRows m_Heights;
    HeightRows m_PartHeights;
    int m_Cols = 0;
    int m_Rows = 0;
    // Half the current tool footprint in cells; the footprint covers 2h + 1 cells.
    int m_HalfFootprint = 0;

    std::array<float, 3> m_StockColor{};
    std::array<float, 3> m_CutColor{};
    std::array<float, 3> m_PartColor{};
    std::array<float, 3> m_BackColor{};

    // 1 where an uncut strip of blank lies between the grid and the blank's face.
    std::uint8_t m_MarginMinX = 0, m_MarginMaxX = 0, m_MarginMaxY = 0, m_MarginMinY = 0;
    std::uint8_t m_HasThroughCut = 0;

    // Display lists: part, blank, cut stock, tool, shank, holder; -1 = none.
    int m_PartList = -1, m_BlankList = -1, m_StockList = -1;
    int m_ToolList = -1, m_ShankList = -1, m_HolderList = -1;

    // Drawing progress, polled by other threads while a stock drawing runs.
    std::atomic<int> m_DrawnCellCount{0};
    std::atomic<std::uint8_t> m_Drawing{0};

    std::uint8_t m_DisplayTool = 0, m_ToolTransparent = 0, m_Accelerate = 0;

    int m_LodCols = 0, m_LodRows = 0, m_LodStep = 1;
    unsigned m_ViewWidth = 0;
    int m_ViewHeight = 0;
    double m_ViewDepth = 0.0;
    std::array<float, 16> m_ModelView{};

    std::uint8_t m_ShowShank = 0, m_ShowHolder = 0;
    float m_ToolLength = 0.0f;
    float m_ToolAndShankLength = 0.0f;

    bool hasGrid() const { return m_CellSize > 0.0f && !m_Heights.empty(); }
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
