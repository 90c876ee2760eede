// The tiled renderer's surface drawing: tile tops, hole footprints, walls and the whole
// stock, read from the grid one tile or wall run at a time.
#include "cutting/gl/stock_renderer.h"

#include "cutting/gl/gl_strip_emitter.h"
#include "zmap/stock_grid.h"

#include <GL/gl.h>

#include <algorithm>
#include <mutex>
#include <shared_mutex>

namespace cuttinggl {

namespace {

// The bottom is drawn where the stencil is not kHole. Footprints that zero the 2 therefore leave
// the bottom open under them.
enum Stencil : GLint { kHole = 0, kGridBottom = 2 };
constexpr GLuint kAllBits = 0xFF;

// The order in which DrawWallsUnder visits the sides; each side's span is found and drawn on its
// own.
constexpr StockSide kSides[] = {StockSide::MinY, StockSide::MaxY, StockSide::MaxX, StockSide::MinX};

// The MinY and MaxY walls lie along X, so they are indexed by column; the other two are indexed by
// row.
bool runsAlongX(StockSide side)
{
    return side == StockSide::MinY || side == StockSide::MaxY;
}

}  // namespace

void CStockRenderer::SetColours(const settings::CuttingSettings& values)
{
    m_colours = stockColours(values);
}

void CStockRenderer::SetColours(const Rgb& stock, const Rgb& cut)
{
    m_colours = {stock, cut};
}

// MinX, and any value the switch does not name, gets the MinX edge.
const EdgeRange& CStockRenderer::EdgeOf(StockSide side) const
{
    switch (side) {
    case StockSide::MinY: return m_layout.edgeMinY();
    case StockSide::MaxY: return m_layout.edgeMaxY();
    case StockSide::MaxX: return m_layout.edgeMaxX();
    case StockSide::MinX: break;
    }
    return m_layout.edgeMinX();
}

void CStockRenderer::DrawTileTop(IStripEmitter& out, int firstCol, int firstRow, int step)
{
    {
        // The lock covers only the copy of the tile's rows. Building and emitting the strips
        // happen after it, so the cut's writes wait for one copy at most.
        std::shared_lock lock(m_grid.gridMutex());
        if (!HasTiles() || !TilesFitGrid() || !CopyTilePatch(firstCol, firstRow, step)) {
            return;
        }
    }
    DrawCopiedTileTop(out, m_patchRows.rows(), step);
}

bool CStockRenderer::CopyTilePatch(int firstCol, int firstRow, int step)
{
    // A patch needs at least one cell row and one cell column after its start, so a start on the
    // last row or column is refused.
    if (step < 1 || firstRow < 0 || firstCol < 0 || firstRow >= m_grid.m_Rows - 1 || firstCol >= m_grid.m_Cols - 1) {
        return false;
    }
    const int cells = m_layout.tileCells();
    // The end is clamped to the last sample: with 16 cells per tile and 40 rows, a tile starting
    // at row 32 ends at min(48, 39) = 39.
    m_patch = {firstRow, std::min(firstRow + cells, m_grid.m_Rows - 1), firstCol,
               std::min(firstCol + cells, m_grid.m_Cols - 1)};
    m_patchRows.copy(m_grid, step, m_patch.rowBegin, m_patch.rowEnd, m_patch.colBegin, m_patch.colEnd);
    return true;
}

void CStockRenderer::DrawCopiedTileTop(IStripEmitter& out, const GridRows& copied, int step)
{
    StockFaces faces(m_grid, copied, m_colours, false, out);
    faces.setHoleFloor(m_grid.m_HoleZ);
    faces.gridTopPatch(step, m_patch.rowBegin, m_patch.rowEnd, m_patch.colBegin, m_patch.colEnd);
}

// The height range is taken from the copied rows rather than the grid, so no second lock is
// needed.
bool CStockRenderer::DrawTileTopMeasured(IStripEmitter& out, int firstCol, int firstRow, float& high, float& low)
{
    {
        std::shared_lock lock(m_grid.gridMutex());
        // A tile the copy refuses has no height range either.
        if (!HasTiles() || !TilesFitGrid() || !CopyTilePatch(firstCol, firstRow, m_lodStep)) {
            return false;
        }
    }
    // The range's samples are among the patch's: taken from the copy, off the lock.
    const GridRows copied = m_patchRows.rows();
    const std::optional<HeightRange> range = tileHeightRange(copied.heights, copied.cols, copied.rows, firstRow,
                                                             firstCol, m_layout.tileCells(), m_lodStep);
    if (!range) {
        return false;
    }
    high = range->high;
    low = range->low;
    DrawCopiedTileTop(out, copied, m_lodStep);
    return true;
}

bool CStockRenderer::StencilTileHoles(IStripEmitter& out, int firstRow, int firstCol, float& high, float& low, int step)
{
    // Cleared first, so a refused call replays nothing left over from a previous wall run.
    m_held.clear();
    {
        std::shared_lock lock(m_grid.gridMutex());
        if (!HasTiles() || !TilesFitGrid() || step < 1) {
            return false;
        }
        // Measured from the grid under the lock, unlike DrawTileTopMeasured, which measures from
        // its copy.
        const std::optional<HeightRange> range = tileHeightRange(m_grid, firstRow, firstCol, m_layout.tileCells(), step);
        if (!range) {
            return false;
        }
        high = range->high;
        low = range->low;
        const int cells = m_layout.tileCells();
        StockFaces faces(m_grid, m_colours, true, m_held);
        // Pushed out on the grid's edges so that a hole there opens the bottom to its rim.
        faces.holePatch(step, firstRow, std::min(firstRow + cells, m_grid.m_Rows - 1), firstCol,
                        std::min(firstCol + cells, m_grid.m_Cols - 1), m_view.zoom + 1.0f);
    }
    // The footprint strips built under the lock reach the emitter only after it is released.
    m_held.replay(out);
    return true;
}

bool CStockRenderer::StencilBottomHoles(IStripEmitter& out, int firstRow, int firstCol)
{
    float high = 0.0f, low = 0.0f;
    // Only the footprint is wanted here; the measured heights are discarded.
    return StencilTileHoles(out, firstRow, firstCol, high, low, m_lodStep);
}

void CStockRenderer::DrawWallsUnder(IStripEmitter& out, const ScreenRect& rect)
{
    for (const StockSide side : kSides) {
        DrawWallUnder(out, side, rect);
    }
}

void CStockRenderer::DrawWallUnder(IStripEmitter& out, StockSide side, const ScreenRect& rect)
{
    if (!HasTiles()) {
        return;
    }
    std::optional<EdgeRange> span;
    {
        std::shared_lock lock(m_grid.gridMutex());
        if (!TilesFitGrid()) {
            return;
        }
        // The span comes from the saved inverse view and the chosen walls; without a span this
        // side has nothing under the rectangle. DrawWall takes the lock again for the samples.
        span = wallSpan(side, rect, m_inverse, m_walls, EdgeOf(side), m_grid);
    }
    if (span) {
        DrawWall(out, side, span->first, span->last, m_lodStep);
    }
}

void CStockRenderer::DrawWall(IStripEmitter& out, StockSide side, int first, int last, int step)
{
    m_held.clear();
    {
        std::shared_lock lock(m_grid.gridMutex());
        if (!HasTiles() || !TilesFitGrid()) {
            return;
        }
        StockFaces faces(m_grid, m_colours, false, m_held);
        DrawWallLocked(faces, side, first, last, step);
    }
    m_held.replay(out);
}

void CStockRenderer::DrawWallLocked(StockFaces& faces, StockSide side, int first, int last, int step)
{
    // A wall needs a start below the last index; then both ends are clamped. With 50 columns, a
    // request from -3 to 60 becomes 0 to 49.
    const int count = runsAlongX(side) ? m_grid.m_Cols : m_grid.m_Rows;
    if (first >= count - 1 || step < 1) {
        return;
    }
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    if (last <= first) {
        return;
    }
    // The first drawn sample's position along the side: with GridMinX 10, cell 0.5 and first 4,
    // the wall starts at 12.
    const float origin = runsAlongX(side) ? m_grid.m_GridMinX : m_grid.m_GridMinY;
    faces.wallProfile(side, first, last, origin + static_cast<float>(first) * m_grid.m_CellSize, step);
}

bool CStockRenderer::CopyWallRun(StockSide side, int first, int last, int step)
{
    const bool alongX = runsAlongX(side);
    const int count = alongX ? m_grid.m_Cols : m_grid.m_Rows;
    if (first >= count - 1 || step < 1) {
        return false;
    }
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    if (last <= first) {
        return false;
    }
    // Only the side's edge row or column is copied: row 0 for MinY, the last row for MaxY, column
    // 0 for MinX and the last column for MaxX.
    m_wallRun = {first, last, (alongX ? m_grid.m_GridMinX : m_grid.m_GridMinY) + static_cast<float>(first) * m_grid.m_CellSize};
    switch (side) {
    case StockSide::MinY: m_wallRows.copy(m_grid, step, 0, 0, first, last); break;
    case StockSide::MaxY: m_wallRows.copy(m_grid, step, m_grid.m_Rows - 1, m_grid.m_Rows - 1, first, last); break;
    case StockSide::MinX: m_wallRows.copy(m_grid, step, first, last, 0, 0); break;
    case StockSide::MaxX: m_wallRows.copy(m_grid, step, first, last, m_grid.m_Cols - 1, m_grid.m_Cols - 1); break;
    }
    return true;
}

void CStockRenderer::DrawFace(IStripEmitter& out, StockSide side)
{
    bool wall = false;
    {
        // Only the wall's samples are read under the lock; its strips are built after.
        std::shared_lock lock(m_grid.gridMutex());
        if (!HasTiles() || !TilesFitGrid()) {
            return;
        }
        const EdgeRange& edge = EdgeOf(side);
        // A side whose edge has no range past index 0 copies no wall; its margins' faces are still
        // drawn.
        wall = edge.last > 0 && CopyWallRun(side, edge.first, edge.last, m_lodStep);
    }
    StockFaces faces(m_grid, m_wallRows.rows(), m_colours, false, out);
    // A side with its own margin is one flat face, drawn without the grid wall.
    if (faces.ownMargin(side)) {
        faces.wholeSide(side);
        return;
    }
    if (wall) {
        faces.wallProfile(side, m_wallRun.first, m_wallRun.last, m_wallRun.origin, m_lodStep);
    }
    faces.crossMargins(side);
}

// Refreshes every on-screen tile's screen rectangle and its reaching of the bottom from the
// freshly drawn copy. A tile that cannot be measured keeps its old record.
void CStockRenderer::DrawAllTiles(IStripEmitter& out)
{
    const float top = m_grid.m_BlankMaxZ, bottom = m_grid.m_BlankMinZ;
    const int cells = m_layout.tileCells();
    for (int i = 0; i < m_layout.tileRows(); ++i) {
        for (int j = 0; j < m_layout.tileCols(); ++j) {
            TileRecord& t = m_layout.tile(i, j);
            if (!t.onScreen) {
                continue;
            }
            float high = top, low = bottom;
            if (!DrawTileTopMeasured(out, j * cells, i * cells, high, low)) {
                continue;
            }
            high = std::clamp(high, bottom, top);
            low = std::clamp(low, bottom, top);
            t.reachesBottom = low <= bottom;
            m_throughCut = m_throughCut || t.reachesBottom;
            m_layout.project(t, high, low, t.screenXMax, t.screenXMin, t.screenYMax, t.screenYMin);
        }
    }
}

void CStockRenderer::DrawTopSurface(IStripEmitter& out)
{
    out.colour(m_colours.stock);
    DrawAllTiles(out);
    // The lock is held until the function returns, for the margins' faces only.
    std::shared_lock lock(m_grid.gridMutex());
    StockFaces faces(m_grid, m_colours, false, out);
    faces.topMargins();
}

void CStockRenderer::DrawBottomWithHoles(IStripEmitter& out)
{
    // First pass, stencil only: where the bottom is still 2, the footprints of tiles that reach it
    // set 0. The zeroed pixels stay 0 afterwards, so a later erase treats them as changing stock.
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_EQUAL, kGridBottom, kAllBits);
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
    glEnable(GL_STENCIL_TEST);
    glDepthFunc(GL_ALWAYS);
    const int cells = m_layout.tileCells();
    for (int i = 0; i < m_layout.tileRows(); ++i) {
        for (int j = 0; j < m_layout.tileCols(); ++j) {
            const TileRecord& t = m_layout.tile(i, j);
            if (t.reachesBottom && t.onScreen) {
                StencilBottomHoles(out, i * cells, j * cells);
            }
        }
    }
    glDepthFunc(GL_LEQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // Second pass: the bottom is drawn with colour and depth everywhere the stencil is not 0,
    // leaving the holes open.
    glStencilFunc(GL_NOTEQUAL, kHole, kAllBits);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    DrawBlankBottom(out);
    glDisable(GL_STENCIL_TEST);
}

void CStockRenderer::DrawStockFull(IStripEmitter& out)
{
    if (!HasTiles()) {
        return;
    }
    DrawTopSurface(out);
    // In GL's column-major order, m[6] and m[2] are the eye-space z of the model's Y and X axes. A
    // positive value means that axis points at the viewer, so its max face shows. In a straight
    // top view both are 0, and no side face is drawn.
    const float* m = m_view.modelView.data();
    if (m[6] > 0.0f) {
        DrawFace(out, StockSide::MaxY);
    } else if (m[6] < 0.0f) {
        DrawFace(out, StockSide::MinY);
    }
    if (m[2] > 0.0f) {
        DrawFace(out, StockSide::MaxX);
    } else if (m[2] < 0.0f) {
        DrawFace(out, StockSide::MinX);
    }
    if (!m_faces.bottom) {
        return;
    }
    // Holes are stencilled only once some tile has reached the bottom; before that, the plain
    // rectangle is enough.
    if (m_throughCut) {
        DrawBottomWithHoles(out);
    } else {
        DrawBlankBottom(out);
    }
}

void CStockRenderer::DrawBlankBottom(IStripEmitter& out)
{
    std::shared_lock lock(m_grid.gridMutex());
    StockFaces faces(m_grid, m_colours, false, out);
    // The whole blank's rectangle, margins included.
    faces.bottomRectangle(m_grid.m_BlankMinX, m_grid.m_BlankMaxX, m_grid.m_BlankMinY, m_grid.m_BlankMaxY);
}

void CStockRenderer::DrawWalls()
{
    if (!HasTiles()) {
        return;
    }
    glShadeModel(GL_FLAT);
    // Colour material and its mode inside the bracket: the lighting state is given back.
    glPushAttrib(GL_LIGHTING_BIT);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    GlStripEmitter gl;
    DrawStockFull(m_emitter != nullptr ? *m_emitter : gl);
    glDisable(GL_COLOR_MATERIAL);
    glPopAttrib();
}

}  // namespace cuttinggl
