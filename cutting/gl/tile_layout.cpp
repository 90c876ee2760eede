/*
 * Plans the tiled stock drawing for one cut from the grid and a saved view. build sizes square
 * tiles from the LOD step and takes tile rows from a source one at a time. For each tile it
 * samples the height range, projects the tile's box to eye pixels, and notes whether the tile
 * reaches the blank bottom or overlaps the window; then it finds each grid edge's on-screen
 * stretch. The view helpers invert the model-view and slide probe points along the view onto
 * visible walls to pick each wall's diagonal and tilt. Changed extents map to cell windows and
 * then to tile ranges.
 */
#include "cutting/gl/tile_layout.h"

#include "zmap/stock_grid.h"

#include <algorithm>
#include <cfloat>
#include <new>

namespace cuttinggl {

namespace {

// A tile is this many cells times the LOD step, so each tile keeps 30 sampled intervals per edge;
// at step 2 a tile is 60 cells.
constexpr int kTileSamples = 30;          // samples along a tile's edge at any LOD step
constexpr float kFullRedrawShare = 0.7f;  // of all tiles
constexpr float kEyeProbe = 100.0f;       // eye points taken onto the walls' planes
constexpr float kRangeSpareCells = 2.0f;

// Turns an allocation failure into null, so build can clear and return false instead of throwing.
class HeapTileSource final : public ITileSource {
public:
    std::unique_ptr<TileRecord[]> allocateRow(std::size_t count) override
    {
        try {
            return std::make_unique<TileRecord[]>(count);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
};

// Rounds up for positive values: ceilDiv(100, 30) is 3 plus 1 for the remainder, so 4.
int ceilDiv(int value, int divisor)
{
    return value / divisor + (value % divisor != 0 ? 1 : 0);
}

struct Point {
    float x, y, z;
};

Point toModel(const InverseView& inv, float ex, float ey, float ez)
{
    const std::array<float, 3> p = eyeToModel(inv, ex, ey, ez);
    return {p[0], p[1], p[2]};
}

// The diagonal variant when P1 lies at an end along the wall (with P2 and P3 on its one
// side); the tilt when P1 is lowest or highest on it.
WallVariant variantOf(float a1, float a2, float a3)
{
    // With a = (0, 5, 3), P1 is lowest and the result is Diagonal; with (3, 0, 5), P1 sits between
    // and the result is AntiDiagonal.
    return ((a1 <= a3 && a1 <= a2) || (a1 > a3 && a1 >= a2)) ? WallVariant::Diagonal : WallVariant::AntiDiagonal;
}

bool tiltOf(float z1, float z2, float z3)
{
    // True when z1 is strictly below z2 and not above z3, or not below either; (2, 2, 1) takes the
    // second clause.
    return (z1 < z2 && z1 <= z3) || (z1 >= z2 && z1 >= z3);
}

}  // namespace

ITileSource& defaultTileSource()
{
    static HeapTileSource source;
    return source;
}

std::array<float, 3> eyeToModel(const InverseView& inv, float ex, float ey, float ez)
{
    return {inv[0] * ex + inv[1] * ey + inv[2] * ez + inv[3], inv[4] * ex + inv[5] * ey + inv[6] * ez + inv[7],
            inv[8] * ex + inv[9] * ey + inv[10] * ez + inv[11]};
}

std::optional<HeightRange> tileHeightRange(const zmap::CStockGrid& g, int row0, int col0, int cells, int step)
{
    if (g.m_Heights.empty()) {
        return std::nullopt;
    }
    return tileHeightRange(g.m_Heights.rows(), g.m_Cols, g.m_Rows, row0, col0, cells, step);
}

std::optional<HeightRange> tileHeightRange(const float* const* rows, int gridCols, int gridRows, int row0, int col0,
                                           int cells, int step)
{
    // Rejects a start on the last row or column or beyond, since a tile needs a sample after its
    // first, and a step below 1, which would never advance.
    if (row0 >= gridRows - 1 || col0 >= gridCols - 1 || row0 < 0 || col0 < 0 || step < 1) {
        return std::nullopt;
    }
    HeightRange range{-FLT_MAX, FLT_MAX};
    // The end is inclusive and held to the last index, so a tile shares its boundary row and
    // column with the next tile.
    const int rowEnd = std::min(row0 + cells, gridRows - 1);
    const int colEnd = std::min(col0 + cells, gridCols - 1);
    // Steps by step and clamps to the end, so the end row is always sampled: row0 0, step 2,
    // rowEnd 49 visits 0, 2, ..., 48, 49.
    for (int r = row0;; r = std::min(r + step, rowEnd)) {
        const float* heights = rows[r];
        for (int c = col0;; c = std::min(c + step, colEnd)) {
            range.high = std::max(range.high, heights[c]);
            range.low = std::min(range.low, heights[c]);
            if (c == colEnd) {
                break;
            }
        }
        if (r == rowEnd) {
            break;
        }
    }
    return range;
}

WallChoice::WallChoice() : xPerY(FLT_MAX), yPerX(FLT_MAX), zPerX(FLT_MAX), zPerY(FLT_MAX) {}

FaceVisibility faceVisibility(const float m[16], const zmap::CStockGrid& g)
{
    FaceVisibility v;
    // m[10] is the eye z of the model z axis; positive means the top faces the viewer, and zero
    // shows neither top nor bottom.
    v.top = m[10] > 0.0f;
    v.bottom = m[10] < 0.0f;
    // A side with a margin is a flat face of the blank, never a wall of the grid.
    v.wallMaxY = !g.m_MarginMaxY && m[6] > 0.0f;
    v.wallMinY = !g.m_MarginMinY && m[6] < 0.0f;
    v.wallMaxX = !g.m_MarginMaxX && m[2] > 0.0f;
    v.wallMinX = !g.m_MarginMinX && m[2] < 0.0f;
    return v;
}

InverseView invertModelView(const float m[16])
{
    // r(row, col) of the upper-left block, column-major as GL keeps it.
    const auto r = [m](int row, int col) { return m[col * 4 + row]; };
    // These cofactors of row 0 also give the determinant by expansion along that row.
    const float c00 = r(1, 1) * r(2, 2) - r(1, 2) * r(2, 1);
    const float c01 = r(1, 2) * r(2, 0) - r(1, 0) * r(2, 2);
    const float c02 = r(1, 0) * r(2, 1) - r(1, 1) * r(2, 0);
    const float det = r(0, 0) * c00 + r(0, 1) * c01 + r(0, 2) * c02;
    InverseView inv{};
    if (det == 0.0f) {
        inv[0] = FLT_MAX;
        return inv;
    }
    const float a[3][3] = {
        {c00 / det, (r(0, 2) * r(2, 1) - r(0, 1) * r(2, 2)) / det, (r(0, 1) * r(1, 2) - r(0, 2) * r(1, 1)) / det},
        {c01 / det, (r(0, 0) * r(2, 2) - r(0, 2) * r(2, 0)) / det, (r(0, 2) * r(1, 0) - r(0, 0) * r(1, 2)) / det},
        {c02 / det, (r(0, 1) * r(2, 0) - r(0, 0) * r(2, 1)) / det, (r(0, 0) * r(1, 1) - r(0, 1) * r(1, 0)) / det},
    };
    for (int row = 0; row < 3; ++row) {
        inv[static_cast<std::size_t>(row * 4)] = a[row][0];
        inv[static_cast<std::size_t>(row * 4 + 1)] = a[row][1];
        inv[static_cast<std::size_t>(row * 4 + 2)] = a[row][2];
        // The inverse translation is minus the inverse block times m[12..14]; an identity block
        // with translation (0, 0, -5) gives (0, 0, 5).
        inv[static_cast<std::size_t>(row * 4 + 3)] = -(a[row][0] * m[12] + a[row][1] * m[13] + a[row][2] * m[14]);
    }
    return inv;
}

WallChoice selectWallProcs(const InverseView& inv, const FaceVisibility& faces, const zmap::CStockGrid& g)
{
    WallChoice choice;
    // The view direction: the model image of eye (0, 0, 1) less that of the eye origin.
    const Point v{inv[2], inv[6], inv[10]};
    // Each slope is set only for a nonzero divisor; a view parallel to a wall's plane leaves that
    // wall at None.
    if (v.y != 0.0f) {
        choice.xPerY = v.x / v.y;
        choice.zPerY = v.z / v.y;
    }
    if (v.x != 0.0f) {
        choice.yPerX = v.y / v.x;
        choice.zPerX = v.z / v.x;
    }
    // Three eye-plane points at ±100 pixels, taken into model space; P1 is the corner shared by
    // the other two.
    const Point p[3] = {toModel(inv, kEyeProbe, kEyeProbe, 0.0f), toModel(inv, kEyeProbe, -kEyeProbe, 0.0f),
                        toModel(inv, -kEyeProbe, kEyeProbe, 0.0f)};
    if ((faces.wallMaxY || faces.wallMinY) && v.y != 0.0f) {
        const float plane = faces.wallMaxY ? g.m_BlankMaxY : g.m_BlankMinY;
        float x[3], z[3];
        for (int i = 0; i < 3; ++i) {
            // Slides each probe along the view direction until its y reaches the wall's plane,
            // keeping x along the wall and z for the tilt.
            x[i] = p[i].x + (plane - p[i].y) * choice.xPerY;
            z[i] = p[i].z + (plane - p[i].y) * choice.zPerY;
        }
        (faces.wallMaxY ? choice.maxY : choice.minY) = variantOf(x[0], x[1], x[2]);
        choice.yWallTilt = tiltOf(z[0], z[1], z[2]);
    }
    if ((faces.wallMaxX || faces.wallMinX) && v.x != 0.0f) {
        const float plane = faces.wallMaxX ? g.m_BlankMaxX : g.m_BlankMinX;
        float y[3], z[3];
        for (int i = 0; i < 3; ++i) {
            y[i] = p[i].y + (plane - p[i].x) * choice.yPerX;
            z[i] = p[i].z + (plane - p[i].x) * choice.zPerX;
        }
        (faces.wallMaxX ? choice.maxX : choice.minX) = variantOf(y[0], y[1], y[2]);
        choice.xWallTilt = tiltOf(z[0], z[1], z[2]);
    }
    return choice;
}

void ChangedExtent::grow(float xa, float xb, float ya, float yb)
{
    xMax = std::max({xMax, xa, xb});
    xMin = std::min({xMin, xa, xb});
    yMax = std::max({yMax, ya, yb});
    yMin = std::min({yMin, ya, yb});
}

zmap::CellWindow changedCells(const ChangedExtent& e, float cell, int halfFootprint, int gridRows, int gridCols)
{
    if (e.empty() || cell <= 0.0f) {
        return {};
    }
    // The tool reaches its half footprint beyond the moves' ends; two cells more for the
    // triangles that share the cut cells' corners.
    const float margin = static_cast<float>(halfFootprint) + kRangeSpareCells;
    // Truncation toward zero, so an extent just below the grid's low edge still reaches row
    // or column 0.
    int row0 = static_cast<int>(e.yMin / cell - margin);
    // For example, cell 0.5 and half footprint 4 give a margin of 6; yMin 3 gives row 0 and yMax
    // 10 gives row 26.
    int row1 = static_cast<int>(e.yMax / cell + margin);
    int col0 = static_cast<int>(e.xMin / cell - margin);
    int col1 = static_cast<int>(e.xMax / cell + margin);
    if (row0 >= gridRows - 1 || row1 <= 0 || col0 >= gridCols - 1 || col1 <= 0) {
        return {};
    }
    return {std::max(row0, 0), std::min(row1, gridRows - 1), std::max(col0, 0), std::min(col1, gridCols - 1)};
}

TileSelection selectTileRange(const ChangedExtent& e, float cell, int halfFootprint, int gridRows, int gridCols,
                              const TileLayout& layout)
{
    TileSelection none;
    if (layout.empty()) {
        return none;
    }
    const zmap::CellWindow changed = changedCells(e, cell, halfFootprint, gridRows, gridCols);
    if (changed.empty()) {
        return none;
    }
    const int cells = layout.tileCells();
    // The last tile index is clamped because the shared last sample can fall one past: 61 rows in
    // 30-cell tiles make 2 tile rows, yet row 60 divides to 2.
    TileRange range{changed.firstRow / cells, std::min(changed.lastRow / cells, layout.tileRows() - 1),
                    changed.firstCol / cells, std::min(changed.lastCol / cells, layout.tileCols() - 1)};
    if (range.firstRow >= layout.tileRows() || range.firstCol >= layout.tileCols()) {
        return none;
    }
    // With 10 x 10 tiles the limit is 70, so an 8 x 9 range of 72 asks for a full frame and
    // carries no range.
    if (static_cast<float>(range.count()) > layout.fullRedrawTiles()) {
        return {{}, true};
    }
    return {range, false};
}

void TileLayout::clear()
{
    m_rows.clear();
    m_dirty.clear();
    m_tileCols = m_tileRows = 0;
    m_projectX = m_projectY = nullptr;
}

void TileLayout::project(const TileRecord& t, float zHigh, float zLow, float& xMax, float& xMin, float& yMax,
                         float& yMin) const
{
    const BlockBox box{t.originX, std::min(t.originX + m_tileSpan, m_gridMaxX), t.originY,
                       std::min(t.originY + m_tileSpan, m_gridMaxY), zHigh, zLow};
    // Needs a built layout, since the projectors are chosen in build and set to null by clear. The
    // box's far edges are held to the grid maximum, so the last, partial tile ends at the grid.
    m_projectX(m_modelView.data(), box, xMax, xMin);
    m_projectY(m_modelView.data(), box, yMax, yMin);
}

bool TileLayout::build(const zmap::CStockGrid& g, const SavedView& view, int lodStep, ITileSource& source)
{
    if (g.m_Cols <= 2 || g.m_Rows <= 2 || lodStep < 1) {
        return false;
    }
    clear();
    m_modelView = view.modelView;
    m_gridMaxX = g.m_GridMaxX;
    m_gridMaxY = g.m_GridMaxY;
    m_tileCells = kTileSamples * lodStep;
    m_tileSpan = static_cast<float>(m_tileCells) * g.m_CellSize;
    // There is one cell fewer than samples: 181 columns make 180 cells, so 3 tiles of 60; 182
    // columns make 4, the last one cell wide.
    const int tileCols = ceilDiv(g.m_Cols - 1, m_tileCells);
    const int tileRows = ceilDiv(g.m_Rows - 1, m_tileCells);
    if (tileCols < 1 || tileRows < 1) {
        return false;
    }
    for (int i = 0; i < tileRows; ++i) {
        std::unique_ptr<TileRecord[]> row = source.allocateRow(static_cast<std::size_t>(tileCols));
        // A failed row drops every row taken so far, so no part-built layout remains.
        if (!row) {
            clear();
            return false;
        }
        m_rows.push_back(std::move(row));
    }
    m_tileCols = tileCols;
    m_tileRows = tileRows;
    m_dirty.assign(static_cast<std::size_t>(tileCols) * static_cast<std::size_t>(tileRows), 0);
    m_fullRedrawTiles = kFullRedrawShare * static_cast<float>(tileRows * tileCols);
    m_projectX = eyeXProjector(m_modelView.data());
    m_projectY = eyeYProjector(m_modelView.data());
    m_throughCut = false;

    const float top = g.m_BlankMaxZ, bottom = g.m_BlankMinZ;
    const float halfW = static_cast<float>(view.width) * 0.5f;
    const float halfH = static_cast<float>(view.height) * 0.5f;
    for (int i = 0; i < tileRows; ++i) {
        const int row0 = std::min(i * m_tileCells, g.m_Rows - 1);
        const float y = std::min(g.m_GridMinY + static_cast<float>(i) * m_tileSpan, g.m_GridMaxY);
        for (int j = 0; j < tileCols; ++j) {
            const int col0 = std::min(j * m_tileCells, g.m_Cols - 1);
            TileRecord& t = m_rows[static_cast<std::size_t>(i)][j];
            t.originX = std::min(g.m_GridMinX + static_cast<float>(j) * m_tileSpan, g.m_GridMaxX);
            t.originY = y;
            // The tile's heights at the LOD step, held within the blank.
            float high = top, low = bottom;
            // With no range (a tile starting on the last row or column, or no heights), the full
            // blank height is used.
            if (const std::optional<HeightRange> range = tileHeightRange(g, row0, col0, m_tileCells, lodStep)) {
                high = std::clamp(range->high, bottom, top);
                low = std::clamp(range->low, bottom, top);
            }
            project(t, high, low, t.screenXMax, t.screenXMin, t.screenYMax, t.screenYMin);
            // The comparison is made after clamping, so any sample at or below the blank bottom
            // marks the tile, and one such tile marks the layout as cut through.
            t.reachesBottom = low <= bottom;
            m_throughCut = m_throughCut || t.reachesBottom;
            float xMax = 0.0f, xMin = 0.0f, yMax = 0.0f, yMin = 0.0f;
            project(t, top, bottom, xMax, xMin, yMax, yMin);
            // Visibility uses the full blank height, not the sampled one, against a window of
            // ±half its size around the eye origin.
            t.onScreen = !(xMax < -halfW || xMin > halfW || yMax < -halfH || yMin > halfH);
        }
    }

    // The stretch of each grid edge that on-screen tiles cover.
    const auto range = [&](bool alongX, int line) {
        // first starts past every index and last at -1; because k rises, last ends at the far end
        // of the furthest on-screen tile.
        EdgeRange e{alongX ? g.m_Cols : g.m_Rows, -1};
        const int count = alongX ? tileCols : tileRows;
        const int samples = alongX ? g.m_Cols : g.m_Rows;
        for (int k = 0; k < count; ++k) {
            const TileRecord& t = alongX ? tile(line, k) : tile(k, line);
            if (!t.onScreen) {
                continue;
            }
            const int start = std::min(k * m_tileCells, samples - 1);
            e.first = std::min(e.first, start);
            // With 30-cell tiles and 100 columns, tiles 1 and 2 on screen give first 30 and last
            // 90; tile 3 would make last 99.
            e.last = std::min(start + m_tileCells, samples - 1);
        }
        // With no tile on screen, first becomes the last index while last stays -1.
        e.first = std::min(e.first, samples - 1);
        e.last = std::min(e.last, samples - 1);
        return e;
    };
    m_edgeMaxY = range(true, tileRows - 1);
    m_edgeMinY = range(true, 0);
    m_edgeMaxX = range(false, tileCols - 1);
    m_edgeMinX = range(false, 0);
    return true;
}

}  // namespace cuttinggl
