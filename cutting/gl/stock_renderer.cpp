/*
 * Sets up and tears down the tiled drawing of the stock grid for one view. BuildTiles, under the
 * grid's shared lock, records the view and the grid's size, works out which faces show, and
 * chooses how pixels are read back; choosing also marks the stencil with the stock's unchanging
 * silhouette. It then lays out the tiles. Release undoes all of this, and DescribesGrid says
 * whether the tiles still match the grid's current size.
 */
#include "cutting/gl/stock_renderer.h"

#include "settings/cutting_settings.h"
#include "zmap/stock_grid.h"

#include <GL/gl.h>

#include <cfloat>
#include <mutex>
#include <shared_mutex>

namespace cuttinggl {

namespace {

// Taken off the view's depth in BuildTiles: a depth of 1000 is stored as 990.
constexpr double kDepthMargin = 10.0;

// The stencil is cleared to kChanging (0), so pixels no silhouette face covers keep 0. Blank
// margins and walls beyond the grid get kStatic, and the bottom under the grid gets kGridBottom.
enum Stencil : GLint { kChanging = 0, kStatic = 1, kGridBottom = 2 };

// A horizontal rectangle at height z, drawn as one two-triangle strip.
void levelQuad(float x0, float x1, float y0, float y1, float z)
{
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3f(x0, y0, z);
    glVertex3f(x1, y0, z);
    glVertex3f(x0, y1, z);
    glVertex3f(x1, y1, z);
    glEnd();
}

// A full-height piece of a side, at y = plane (alongX) or x = plane, between two positions.
void sidePiece(bool alongX, float plane, float from, float to, float bottom, float top)
{
    glBegin(GL_TRIANGLE_STRIP);
    if (alongX) {
        glVertex3f(from, plane, bottom);
        glVertex3f(to, plane, bottom);
        glVertex3f(from, plane, top);
        glVertex3f(to, plane, top);
    } else {
        glVertex3f(plane, from, bottom);
        glVertex3f(plane, to, bottom);
        glVertex3f(plane, from, top);
        glVertex3f(plane, to, top);
    }
    glEnd();
}

}  // namespace

CStockRenderer::CStockRenderer(const zmap::CStockGrid& grid) : m_grid(grid) {}

void CStockRenderer::SetOptions(const settings::CuttingSettings& values)
{
    SetOptions(values.displayTool, values.toolTransparent, values.accelerate);
}

void CStockRenderer::SetOptions(bool displayTool, bool toolTransparent, bool accelerate)
{
    m_displayTool = displayTool;
    m_toolTransparent = toolTransparent;
    m_accelerate = accelerate;
}

// Returns false, keeping the previous set-up, when the grid is missing, is 2 or fewer cells across
// either way, or lodStep is below 1. The lock is held through the whole set-up, so the grid keeps
// one shape while it is read.
bool CStockRenderer::BuildTiles(const controls::ViewState& view, int lodStep, bool pixelBuffers)
{
    std::shared_lock lock(m_grid.gridMutex());
    if (m_grid.m_Cols <= 2 || m_grid.m_Rows <= 2 || !m_grid.hasGrid() || lodStep < 1) {
        return false;
    }
    // A set-up replaces the last one whole.
    Release();
    std::copy(view.modelView().begin(), view.modelView().end(), m_view.modelView.begin());
    m_view.zoom = view.zoom();
    const controls::ViewSize size = view.viewSize();
    m_view.width = size.width;
    m_view.height = size.height;
    m_view.depth = size.depth - kDepthMargin;
    m_lodStep = lodStep;
    // Kept so TilesFitGrid can tell later whether the grid has changed shape since.
    m_builtCols = m_grid.m_Cols;
    m_builtRows = m_grid.m_Rows;
    m_builtCell = m_grid.m_CellSize;
    const float* m = m_view.modelView.data();
    m_faces = faceVisibility(m, m_grid);
    m_inverse = invertModelView(m);
    m_walls = selectWallProcs(m_inverse, m_faces, m_grid);
    // Must come after m_faces and m_view are set, because drawing the stencil reads both.
    ChooseReadbackMode(pixelBuffers);
    // A failed layout also drops the strategy and store just created, so a partial set-up is never
    // left in place.
    if (!m_layout.build(m_grid, m_view, lodStep, m_tileSource != nullptr ? *m_tileSource : defaultTileSource())) {
        Release();
        return false;
    }
    m_throughCut = m_layout.throughCut();
    // The frames start again from a whole picture.
    m_changed = {};
    m_holePending = false;
    m_frameRange = {};
    // Starts as the whole plane, so nothing is clipped yet.
    m_screenRect = {-FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX};
    return true;
}

void CStockRenderer::ChooseReadbackMode(bool pixelBuffers)
{
    // The blend function is set only when the tool is both shown and transparent.
    if (m_displayTool && m_toolTransparent) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    BuildSilhouetteStencil();
    const ReadbackProbe probe = m_probe ? m_probe() : probeCurrentContext(pixelBuffers);
    m_strategy = chooseReadbackStrategy(probe, m_accelerate);
    // The framebuffer's own pixels, which may be more than the view's.
    GLint viewport[4] = {0, 0, m_view.width, m_view.height};
    glGetIntegerv(GL_VIEWPORT, viewport);
    m_store.create(*m_strategy, viewport[2], viewport[3]);
}

void CStockRenderer::BuildSilhouetteStencil()
{
    const zmap::CStockGrid& g = m_grid;
    const float* m = m_view.modelView.data();
    // Colour and depth writes are off and the depth test always passes, so each face drawn
    // replaces the stencil value whatever its depth. The end of this method restores LEQUAL and
    // the masks.
    glDepthMask(GL_FALSE);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilFunc(GL_ALWAYS, kStatic, 0xFF);
    glEnable(GL_STENCIL_TEST);
    glDepthFunc(GL_ALWAYS);
    const auto margins = [&](float z) {
        if (g.m_MarginMinX) {
            levelQuad(g.m_BlankMinX, g.m_GridMinX, g.m_GridMinY, g.m_GridMaxY, z);
        }
        if (g.m_MarginMaxX) {
            levelQuad(g.m_GridMaxX, g.m_BlankMaxX, g.m_GridMinY, g.m_GridMaxY, z);
        }
        if (g.m_MarginMaxY) {
            levelQuad(g.m_BlankMinX, g.m_BlankMaxX, g.m_GridMaxY, g.m_BlankMaxY, z);
        }
        if (g.m_MarginMinY) {
            levelQuad(g.m_BlankMinX, g.m_BlankMaxX, g.m_BlankMinY, g.m_GridMinY, z);
        }
    };
    // The top margins are drawn after the bottom, so where the two overlap on screen the top's
    // kStatic replaces kGridBottom.
    if (m_faces.bottom) {
        margins(g.m_BlankMinZ);
        glStencilFunc(GL_ALWAYS, kGridBottom, 0xFF);
        levelQuad(g.m_GridMinX, g.m_GridMaxX, g.m_GridMinY, g.m_GridMaxY, g.m_BlankMinZ);
    }
    glStencilFunc(GL_ALWAYS, kStatic, 0xFF);
    if (m_faces.top) {
        margins(g.m_BlankMaxZ);
    }
    // The side faces the view shows: whole where the blank passes the grid on that side,
    // else only their parts beyond the grid.
    const float bottom = g.m_BlankMinZ, top = g.m_BlankMaxZ;
    // ownMargin draws the side across the blank's full width. Otherwise only the stretches past
    // the grid's edges are drawn, and only on sides that have a margin.
    const auto side = [&](bool alongX, float plane, bool ownMargin) {
        if (ownMargin) {
            sidePiece(alongX, plane, alongX ? g.m_BlankMinX : g.m_BlankMinY, alongX ? g.m_BlankMaxX : g.m_BlankMaxY,
                      bottom, top);
            return;
        }
        if (alongX ? g.m_MarginMinX : g.m_MarginMinY) {
            sidePiece(alongX, plane, alongX ? g.m_BlankMinX : g.m_BlankMinY, alongX ? g.m_GridMinX : g.m_GridMinY,
                      bottom, top);
        }
        if (alongX ? g.m_MarginMaxX : g.m_MarginMaxY) {
            sidePiece(alongX, plane, alongX ? g.m_GridMaxX : g.m_GridMaxY, alongX ? g.m_BlankMaxX : g.m_BlankMaxY,
                      bottom, top);
        }
    };
    // The sign of m[6] picks the max-Y or the min-Y wall; when it is zero, neither is drawn. m[2]
    // does the same for the X walls.
    if (m[6] > 0.0f) {
        side(true, g.m_BlankMaxY, g.m_MarginMaxY != 0);
    } else if (m[6] < 0.0f) {
        side(true, g.m_BlankMinY, g.m_MarginMinY != 0);
    }
    if (m[2] > 0.0f) {
        side(false, g.m_BlankMaxX, g.m_MarginMaxX != 0);
    } else if (m[2] < 0.0f) {
        side(false, g.m_BlankMinX, g.m_MarginMinX != 0);
    }
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
}

bool CStockRenderer::DescribesGrid() const
{
    std::shared_lock lock(m_grid.gridMutex());
    return HasTiles() && TilesFitGrid();
}

// Takes no lock itself; callers must hold the grid's lock, as DescribesGrid does.
bool CStockRenderer::TilesFitGrid() const
{
    return m_grid.hasGrid() && m_grid.m_Cols == m_builtCols && m_grid.m_Rows == m_builtRows &&
           m_grid.m_CellSize == m_builtCell;
}

void CStockRenderer::Release()
{
    // Everything, whether or not tiles were laid: a set-up that failed after the strategy was
    // chosen leaves its GL objects here.
    m_layout.clear();
    m_store.release();
    m_strategy.reset();
    // Cleared as well, so ThroughCut reads false until the next successful set-up.
    m_throughCut = false;
}

}  // namespace cuttinggl
