#pragma once

// The tiled renderer's plan of the stock for one cut, plain maths over the grid and the view
// saved at the cut's start: square tiles of 30 x LOD-step cells with their rectangles on
// the screen, which faces of the stock the view turns to the viewer, the view direction in
// model space with the way the visible walls are drawn, and the on-screen stretch of each
// grid edge. No GL: the renderer adds its GL objects around it.

#include "cutting/gl/block_projectors.h"
#include "zmap/cull_blocks.h"

#include <array>
#include <cfloat>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zmap {
class CStockGrid;
}

namespace cuttinggl {

// The view a cut is drawn in, saved at its start.
struct SavedView {
    std::array<float, 16> modelView{};
    float zoom = 0.0f;
    int width = 0;   // pixels
    int height = 0;
    double depth = 0.0;  // the projection's depth less 10
};

struct TileRecord {
    float originX = 0.0f, originY = 0.0f;  // model position of the tile's low corner
    float screenXMax = 0.0f, screenXMin = 0.0f, screenYMax = 0.0f, screenYMin = 0.0f;  // eye pixels
    bool reachesBottom = false;  // a sample of the tile is at or below the blank bottom
    bool onScreen = false;       // the tile's full-height box overlaps the window
};

// Where tile rows come from (tests put a failing source here).
class ITileSource {
public:
    virtual ~ITileSource() = default;
    // count records, or null when the memory is not there.
    virtual std::unique_ptr<TileRecord[]> allocateRow(std::size_t count) = 0;
};

ITileSource& defaultTileSource();

// Which faces the view shows: the top from above, the bottom from below, and of each pair of
// side walls the one turned to the viewer, where the grid reaches that side.
struct FaceVisibility {
    bool top = false, bottom = false;
    bool wallMaxY = false, wallMinY = false, wallMaxX = false, wallMinX = false;
};

FaceVisibility faceVisibility(const float modelView[16], const zmap::CStockGrid& grid);

// Model coordinate r of the eye point (ex, ey, ez) is row r: a ex + b ey + c ez + t. A
// singular matrix leaves FLT_MAX in the first element and zeros elsewhere.
using InverseView = std::array<float, 12>;
InverseView invertModelView(const float modelView[16]);
std::array<float, 3> eyeToModel(const InverseView& inverse, float ex, float ey, float ez);

// How a visible wall is drawn: which two corners of a screen rectangle, taken onto the
// wall's plane along the view, reach furthest along it.
enum class WallVariant { None, Diagonal, AntiDiagonal };

struct WallChoice {
    WallVariant minY = WallVariant::None, maxY = WallVariant::None;
    WallVariant minX = WallVariant::None, maxX = WallVariant::None;
    bool xWallTilt = false, yWallTilt = false;
    // Slopes of the view direction in model space; FLT_MAX where the divisor is 0.
    float xPerY, yPerX, zPerX, zPerY;
    WallChoice();
};

WallChoice selectWallProcs(const InverseView& inverse, const FaceVisibility& faces, const zmap::CStockGrid& grid);

// First and last grid index along an edge that on-screen tiles cover; last -1 for none.
struct EdgeRange {
    int first = 0;
    int last = -1;
};

// The highest and lowest height a tile's samples hold at the LOD step: rows and columns from
// the first to first + cells, held to the grid's last (read under the grid's lock). None
// when the tile starts on the last row or column or beyond.
struct HeightRange {
    float high, low;
};
std::optional<HeightRange> tileHeightRange(const zmap::CStockGrid& grid, int firstRow, int firstCol, int cells,
                                           int step);
// The same over rows indexed as the grid's (a copy holding at least those samples) with the
// grid's counts.
std::optional<HeightRange> tileHeightRange(const float* const* heights, int cols, int rows, int firstRow,
                                           int firstCol, int cells, int step);

// The area of the grid a cut changed since the last frame, grid-local (from the grid's low
// corner, model units). Empty as made.
struct ChangedExtent {
    float xMax = -FLT_MAX, xMin = FLT_MAX, yMax = -FLT_MAX, yMin = FLT_MAX;
    bool empty() const { return xMax <= -FLT_MAX || xMin >= FLT_MAX || yMax <= -FLT_MAX || yMin >= FLT_MAX; }
    // Takes in both x and both y values, in either order.
    void grow(float xa, float xb, float ya, float yb);
};

// Tile rows and columns, first to last; no tile when the last row is below 0.
struct TileRange {
    int firstRow = 0, lastRow = -1, firstCol = 0, lastCol = -1;
    bool empty() const { return lastRow < 0; }
    int count() const { return empty() ? 0 : (lastRow - firstRow + 1) * (lastCol - firstCol + 1); }
};

class TileLayout;

// The grid cells under a changed extent, widened by the tool's half footprint and 2 cells;
// empty for an empty extent or one off the grid.
zmap::CellWindow changedCells(const ChangedExtent& extent, float cellSize, int halfFootprint, int gridRows,
                              int gridCols);

// The tiles under a changed extent, widened by the tool's half footprint and 2 cells. The
// range is none (an incremental frame that redraws no tile) for an empty extent or one off
// the grid; tooMany (a full frame) when it holds more than 0.7 of all tiles.
struct TileSelection {
    TileRange range;
    bool tooMany = false;
};
TileSelection selectTileRange(const ChangedExtent& extent, float cellSize, int halfFootprint, int gridRows,
                              int gridCols, const TileLayout& layout);

class TileLayout {
public:
    // Lays the tiles over the grid (read under its lock by the caller) for the view. False,
    // with nothing laid, when the grid has two columns or rows or fewer, or a tile row cannot
    // be had.
    bool build(const zmap::CStockGrid& grid, const SavedView& view, int lodStep,
               ITileSource& source = defaultTileSource());
    void clear();
    bool empty() const { return m_rows.empty(); }

    int tileCols() const { return m_tileCols; }
    int tileRows() const { return m_tileRows; }
    int tileCells() const { return m_tileCells; }
    float tileSpan() const { return m_tileSpan; }
    const TileRecord& tile(int row, int col) const { return m_rows[static_cast<std::size_t>(row)][col]; }
    // The whole-stock drawing refreshes each on-screen tile's rectangle and bottom byte.
    TileRecord& tile(int row, int col) { return m_rows[static_cast<std::size_t>(row)][col]; }
    // 1 while the tile waits for its redraw in the current frame.
    std::uint8_t& dirty(int row, int col)
    {
        return m_dirty[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_tileCols) + static_cast<std::size_t>(col)];
    }
    // A tile redrawn beyond this many makes the frame redraw the whole stock.
    float fullRedrawTiles() const { return m_fullRedrawTiles; }
    bool throughCut() const { return m_throughCut; }
    const EdgeRange& edgeMaxY() const { return m_edgeMaxY; }
    const EdgeRange& edgeMinY() const { return m_edgeMinY; }
    const EdgeRange& edgeMaxX() const { return m_edgeMaxX; }
    const EdgeRange& edgeMinX() const { return m_edgeMinX; }
    // The eye extent of the box over a tile from zLow to zHigh, by the projectors chosen
    // for the view (two corners per axis).
    void project(const TileRecord& tile, float zHigh, float zLow, float& xMax, float& xMin, float& yMax,
                 float& yMin) const;

private:
    std::vector<std::unique_ptr<TileRecord[]>> m_rows;
    std::vector<std::uint8_t> m_dirty;
    int m_tileCols = 0, m_tileRows = 0, m_tileCells = 0;
    float m_tileSpan = 0.0f;
    float m_fullRedrawTiles = 0.0f;
    bool m_throughCut = false;
    EdgeRange m_edgeMaxY, m_edgeMinY, m_edgeMaxX, m_edgeMinX;
    std::array<float, 16> m_modelView{};
    float m_gridMaxX = 0.0f, m_gridMaxY = 0.0f;
    BlockProjector m_projectX = nullptr, m_projectY = nullptr;
};

}  // namespace cuttinggl
