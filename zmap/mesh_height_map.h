#pragma once

#include "platform/user_prompt.h"
#include "zmap/height_rows.h"
#include "zmap/row_allocator.h"

class QLTriangles;

namespace zmap {

class CStockGrid;

// x rounded half away from zero to n decimals. The integer step is 64 bits wide so that
// coordinates far beyond the grid's range stay defined; values too large to carry any
// decimals come back unchanged.
float RoundToDecimals(float x, int n);

// Lays a part mesh on the cells of a stock raster: every cell gets the highest z at which
// a triangle lies above its sample point (the cell's corner towards the region minimum),
// the most negative float where none does. The gouge check builds its part grid with it,
// the cutting model its allowance map. Made, rasterised once, dropped; it may run on a
// worker, so its one message goes through the prompt.
class CMeshHeightMap {
public:
    CMeshHeightMap(int columns, int rows, float cellSize, float maxX, float minX, float maxY, float minY,
                   QLTriangles* triangles, platform::IUserPrompt& prompt,
                   IRowAllocator& allocator = defaultRowAllocator());
    // The raster of a stock grid (its region, counts and cell size) with the given part.
    CMeshHeightMap(const CStockGrid& grid, QLTriangles* part, platform::IUserPrompt& prompt,
                   IRowAllocator& allocator = defaultRowAllocator());
    virtual ~CMeshHeightMap() = default;

    CMeshHeightMap(const CMeshHeightMap&) = delete;
    CMeshHeightMap& operator=(const CMeshHeightMap&) = delete;

    // The height rows, or an empty result for an empty raster or part, or when memory
    // ran out (a row that cannot be had is told to the user).
    HeightRows Rasterize();

private:
    struct Vertex {
        float x;
        float y;
        float z;
    };

    void RasterizeTriangle(const Vertex& v1, const Vertex& v2, const Vertex& v3);
    bool IsCounterClockwise(const Vertex& v1, const Vertex& v2, const Vertex& v3) const;
    bool InsideCcw(const Vertex& v1, const Vertex& v2, const Vertex& v3, float x, float y) const;
    bool InsideCw(const Vertex& v1, const Vertex& v2, const Vertex& v3, float x, float y) const;
    // Fills m_Grid with empty heights by copying one prepared row; false (m_Grid empty)
    // when memory ran out.
    bool AllocateGrid();

    QLTriangles* m_pTriangles;
    HeightRows m_Grid;
    int m_Cols;
    int m_Rows;
    float m_CellSize;
    float m_EdgeTolerance;
    float m_MaxX;
    float m_MinX;
    float m_MaxY;
    float m_MinY;
    platform::IUserPrompt& m_prompt;
    IRowAllocator& m_allocator;
};

}  // namespace zmap
