// The tiled renderer's frames during a cut: the changed tiles and walls redrawn over the
// last frame's tool-free image, or the whole stock, then the tool drawn over the result.
#include "cutting/gl/stock_renderer.h"

#include "cutting/gl/gl_strip_emitter.h"
#include "cutting/gl/tool_lists.h"
#include "zmap/stock_display.h"
#include "zmap/stock_grid.h"

#include <GL/gl.h>

#include <algorithm>
#include <mutex>
#include <shared_mutex>

namespace cuttinggl {

namespace {

// The stencil values set up for the cut that this file tests: 0 marks stock that can change, and 2
// marks the grid region's bottom. Pixels at 1 (the margins) never match these tests, so the erase
// leaves them alone.
enum Stencil : GLint { kChanging = 0, kGridBottom = 2 };
constexpr GLuint kAllBits = 0xFF;
// Inverted extremes: the first GrowScreenRect takes the tile's own bounds, since max(-FLT_MAX, x)
// is x and min(FLT_MAX, x) is x.
constexpr ScreenRect kNoRect{-FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX};

// True while any bound still sits at its sentinel. One GrowScreenRect with finite bounds moves all
// four.
bool emptyRect(const ScreenRect& r)
{
    return r.xMax <= -FLT_MAX || r.xMin >= FLT_MAX || r.yMax <= -FLT_MAX || r.yMin >= FLT_MAX;
}

// An inclusive overlap on both axes, so rectangles that only share an edge still touch. Against
// kNoRect no finite tile touches, because screenXMin <= -FLT_MAX fails.
bool touches(const TileRecord& t, const ScreenRect& r)
{
    return t.screenXMin <= r.xMax && t.screenXMax >= r.xMin && t.screenYMin <= r.yMax && t.screenYMax >= r.yMin;
}

}  // namespace

// Called once per batch, with no GL use: the extents only widen until SelectTileRange takes them.
// A hole is flagged only when the saved view shows the bottom; otherwise nothing through it can be
// seen.
void CStockRenderer::AddChangedExtent(const zmap::StockExtent& extent)
{
    m_changed.grow(extent.minX, extent.maxX, extent.minY, extent.maxY);
    // Seen from above a hole through the bottom shows as the cut surface at the hole height.
    if (extent.throughBottom && m_faces.bottom) {
        m_holePending = true;
    }
}

// Only the last position is kept, so several batches before one paint draw the tool once, where
// the last batch left it.
void CStockRenderer::ToolMoved(float x, float y, float z)
{
    m_toolAt = {x, y, z};
    m_hasToolPosition = true;
    m_frameDue = true;
}

// Exact float comparison of all model-view entries, the zoom and the size. Any rotation, zoom or
// resize makes the tiles' screen rectangles stale, and the answer is false. It is also false with
// no tiles.
bool CStockRenderer::DescribesView(const controls::ViewState& view) const
{
    const controls::ViewSize size = view.viewSize();
    return HasTiles() && std::equal(m_view.modelView.begin(), m_view.modelView.end(), view.modelView().begin()) &&
           m_view.zoom == view.zoom() && m_view.width == size.width && m_view.height == size.height;
}

// The pending extent is taken and cleared before the lock, so it is dropped even when the grid no
// longer fits. The grid's sizes are copied under the lock, and the selection is computed after it
// from those copies.
TileSelection CStockRenderer::SelectTileRange()
{
    const ChangedExtent extent = m_changed;
    m_changed = {};
    float cell = 0.0f;
    int half = 0, rows = 0, cols = 0;
    {
        std::shared_lock lock(m_grid.gridMutex());
        if (!TilesFitGrid()) {
            return {};
        }
        cell = m_grid.m_CellSize;
        half = m_grid.m_HalfFootprint;
        rows = m_grid.m_Rows;
        cols = m_grid.m_Cols;
    }
    return selectTileRange(extent, cell, half, rows, cols, m_layout);
}

FrameKind CStockRenderer::PaintFrame(const std::function<void()>& fullPaint, const std::function<void()>& axes)
{
    // Cleared on every paint, so a paint with no new batch since the last one becomes a full
    // frame.
    const bool due = m_frameDue;
    m_frameDue = false;
    if (m_tool != nullptr) {
        // A tool change shows from the frame after it.
        m_tool->Compile();
    }
    m_redrawn.clear();
    FrameKind kind = FrameKind::Full;
    // An incremental frame needs three things: a batch since the last paint, a kept image and
    // tiles. A first paint or one after Release always draws in full.
    if (due && m_store.hasImage() && HasTiles()) {
        // The tool goes with the image it was drawn over.
        m_store.restore();
        const TileSelection selection = SelectTileRange();
        // With too many changed tiles the restored image is simply painted over by fullPaint.
        if (!selection.tooMany) {
            kind = FrameKind::Incremental;
            m_frameRange = selection.range;
            IncrementalFrame();
            axes();
        }
    }
    if (kind == FrameKind::Full) {
        // The whole stock re-measures every on-screen tile and opens every hole.
        m_changed = {};
        m_holePending = false;
        m_screenRect = kNoRect;
        fullPaint();
    }
    // Saved before DrawTool, so the kept image has no tool in it. The next frame's restore
    // therefore removes the tool from its old position.
    m_store.save();
    DrawTool();
    m_lastFrame = kind;
    return kind;
}

void CStockRenderer::IncrementalFrame()
{
    // Set outside the attribute push, so flat shading stays in force after the pop; the
    // colour-material and lighting enables are given back.
    glShadeModel(GL_FLAT);
    glPushAttrib(GL_LIGHTING_BIT);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    if (EraseChangedArea()) {
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        GlStripEmitter gl;
        // The test emitter, when one is set, takes the geometry instead of immediate mode.
        RedrawTiles(m_emitter != nullptr ? *m_emitter : gl);
    }
    glDisable(GL_COLOR_MATERIAL);
    glPopAttrib();
}

bool CStockRenderer::EraseChangedArea()
{
    if (m_frameRange.empty()) {
        return false;
    }
    // Grows m_screenRect by each marked tile's old rectangle and then by its re-measured one. The
    // erase then covers both where the stock was and where it now is.
    MarkChangedTiles();
    if (emptyRect(m_screenRect)) {
        return false;
    }
    // The background where the stock changes (stencil 0), at the far depth: the margins and
    // the bottom outside the holes keep what they show.
    const ScreenRect& r = m_screenRect;
    // The quad is given with an identity model-view, so its rectangle is taken in eye coordinates
    // at the far depth z = -depth.
    const auto depth = static_cast<float>(m_view.depth);
    glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_STENCIL_TEST);
    // Only stencil-0 pixels are painted with the background. The margins (1), and the bottom at 2
    // outside newly opened holes, keep their old image.
    glStencilFunc(GL_EQUAL, kChanging, kAllBits);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // GL_ALWAYS lets the far quad cover the old stock even though the stock's depths are nearer.
    glDepthFunc(GL_ALWAYS);
    glPushMatrix();
    glLoadIdentity();
    glColor3f(m_background[0], m_background[1], m_background[2]);
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glVertex3f(r.xMin, r.yMin, -depth);
    glVertex3f(r.xMax, r.yMin, -depth);
    glVertex3f(r.xMax, r.yMax, -depth);
    glVertex3f(r.xMin, r.yMax, -depth);
    glEnd();
    glPopMatrix();
    glPopAttrib();
    return true;
}

void CStockRenderer::MarkChangedTiles()
{
    const bool holes = m_holePending;
    // Colour and depth are masked: tiles re-measured with holes write hole footprints into the
    // stencil only, turning 2 into 0.
    if (holes) {
        // The new holes' footprints turn the bottom's 2 into 0, so the erase opens them.
        glPushAttrib(GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
        glDepthMask(GL_FALSE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_EQUAL, kGridBottom, kAllBits);
        glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
        glEnable(GL_STENCIL_TEST);
        glDepthFunc(GL_ALWAYS);
    }
    const TileRange& range = m_frameRange;
    for (int i = range.firstRow; i <= range.lastRow; ++i) {
        for (int j = range.firstCol; j <= range.lastCol; ++j) {
            TileRecord& t = m_layout.tile(i, j);
            if (!t.onScreen) {
                continue;
            }
            // The tile is marked so RedrawTiles draws it even if its new rectangle no longer
            // touches the area.
            m_layout.dirty(i, j) = 1;
            GrowScreenRect(t.screenXMax, t.screenXMin, t.screenYMax, t.screenYMin);
            RemeasureTile(t, i, j, holes);
        }
    }
    if (holes) {
        glPopAttrib();
        // Cleared only after every tile in the range has laid its footprint, so the whole batch's
        // holes open in one frame.
        m_holePending = false;
    }
}

// With holes, StencilTileHoles measures the tile and also draws its footprint in immediate GL,
// never through the test emitter. Otherwise the height range is read under the grid lock. On
// failure the tile keeps its old rectangle, which has already been grown into the area.
void CStockRenderer::RemeasureTile(TileRecord& t, int i, int j, bool withHoles)
{
    const int cells = m_layout.tileCells();
    const float top = m_grid.m_BlankMaxZ, bottom = m_grid.m_BlankMinZ;
    float high = top, low = bottom;
    if (withHoles) {
        GlStripEmitter gl;
        if (!StencilTileHoles(gl, i * cells, j * cells, high, low, m_lodStep)) {
            return;
        }
    } else {
        std::shared_lock lock(m_grid.gridMutex());
        if (!TilesFitGrid()) {
            return;
        }
        const std::optional<HeightRange> range = tileHeightRange(m_grid, i * cells, j * cells, cells, m_lodStep);
        if (!range) {
            return;
        }
        high = range->high;
        low = range->low;
    }
    // Heights are held to the blank: a low of -0.2 over a bottom of 0 clamps to 0, so the tile
    // counts as reaching the bottom.
    high = std::clamp(high, bottom, top);
    low = std::clamp(low, bottom, top);
    t.reachesBottom = low <= bottom;
    // Never cleared here: once any tile reaches the bottom, the whole stock draws its bottom with
    // holes.
    m_throughCut = m_throughCut || t.reachesBottom;
    m_layout.project(t, high, low, t.screenXMax, t.screenXMin, t.screenYMax, t.screenYMin);
    GrowScreenRect(t.screenXMax, t.screenXMin, t.screenYMax, t.screenYMin);
}

// The parameter order (xMax, xMin, yMax, yMin) is the same order in which TileLayout::project
// writes its results.
void CStockRenderer::GrowScreenRect(float xMax, float xMin, float yMax, float yMin)
{
    m_screenRect.xMax = std::max(m_screenRect.xMax, xMax);
    m_screenRect.xMin = std::min(m_screenRect.xMin, xMin);
    m_screenRect.yMax = std::max(m_screenRect.yMax, yMax);
    m_screenRect.yMin = std::min(m_screenRect.yMin, yMin);
}

// Every tile is scanned, not just the frame's range. A tile outside the range whose rectangle
// overlaps the erased area was erased too and must be drawn again. Tiles are recorded row by row
// in m_redrawn.
void CStockRenderer::RedrawTiles(IStripEmitter& out)
{
    const int cells = m_layout.tileCells();
    out.colour(m_colours.stock);
    for (int i = 0; i < m_layout.tileRows(); ++i) {
        for (int j = 0; j < m_layout.tileCols(); ++j) {
            const TileRecord& t = m_layout.tile(i, j);
            if (!t.onScreen) {
                continue;
            }
            std::uint8_t& dirty = m_layout.dirty(i, j);
            if (dirty != 0 || touches(t, m_screenRect)) {
                dirty = 0;
                DrawTileTop(out, j * cells, i * cells, m_lodStep);
                m_redrawn.push_back({i, j});
            }
        }
    }
    DrawWallsUnder(out, m_screenRect);
    // Reset so the next frame's area starts again from the tiles it marks.
    m_screenRect = kNoRect;
}

void CStockRenderer::DrawTool()
{
    // Nothing is drawn before the first ToolMoved of the cut.
    if (!m_displayTool || m_tool == nullptr || !m_hasToolPosition) {
        return;
    }
    // The view the frames are drawn in: seen from below, the holder is nearest.
    m_tool->DrawAt(m_toolAt[0], m_toolAt[1], m_toolAt[2], m_toolTransparent, m_view.modelView[10]);
}

}  // namespace cuttinggl
