/*
 * Draws the cut stock from the height grid in three ways, each under the grid's shared lock. The
 * first is display lists compiled piece by piece over several frames. The second is a
 * level-of-detail drawing at every step-th sample, shown while no list exists. The third is a
 * culled drawing that walks the cull blocks and skips those outside the window. RebuildStockList
 * plans a build, and Paint compiles pieces within a time budget before drawing. A piece whose plan
 * no longer matches the grid ends the build. Dropped lists wait in m_droppedLists until the next
 * frame frees them, and the blank-box list stands in wherever a face cannot be drawn.
 */
#include "cutting/gl/stock_painter.h"

#include "cutting/gl/block_walk.h"
#include "zmap/stock_display.h"
#include "zmap/stock_grid.h"

#include <GL/gl.h>

#include <algorithm>
#include <mutex>
#include <shared_mutex>

namespace cuttinggl {

namespace {

// About 50 ms of list compilation on software GL (bench_cutting BM_StockListRebuild).
constexpr int kDefaultBandCells = 30'000;
// With the level-of-detail frame beside it, a frame of the rebuild stays near 100 ms.
constexpr std::chrono::milliseconds kDefaultFrameCompileBudget{40};

// Lighting for the stock: light 0 with the colour as the front diffuse colour, flat
// shading; the lighting state is given back afterwards.
class LitStock {
public:
    explicit LitStock(const Rgb& stock)
    {
        glShadeModel(GL_FLAT);
        // Saving the lighting bits here lets the destructor's pop undo the enables of lighting,
        // light 0 and colour material that follow.
        glPushAttrib(GL_LIGHTING_BIT);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        // With colour material on, every colour the emitter sends sets the front diffuse colour,
        // so stock and cut colours shade under light 0.
        glColorMaterial(GL_FRONT, GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        // Strips that emit no colour of their own take this stock colour.
        glColor3fv(stock.data());
    }
    ~LitStock()
    {
        glDisable(GL_COLOR_MATERIAL);
        glPopAttrib();
    }
    LitStock(const LitStock&) = delete;
    LitStock& operator=(const LitStock&) = delete;
};

}  // namespace

CStockPainter::CStockPainter(const zmap::CStockGrid& grid)
    : m_grid(grid), m_bandCells(kDefaultBandCells), m_frameCompileBudget(kDefaultFrameCompileBudget)
{
}

void CStockPainter::SetColours(const settings::CuttingSettings& values)
{
    m_colours = stockColours(values);
}

void CStockPainter::SetColours(const Rgb& stock, const Rgb& cut)
{
    m_colours = {stock, cut};
}

void CStockPainter::SetBandCells(int cells)
{
    // A zero or negative count is raised to 1, so SetBandCells(0) stores 1.
    m_bandCells = std::max(cells, 1);
}

// The grid's own through-cut flag is trusted first. Only when it is clear and the heights are
// complete is every sample scanned for a height below the blank bottom, stopping at the first row
// that has one.
void CStockPainter::StockChanged()
{
    std::shared_lock lock(m_grid.gridMutex());
    bool through = m_grid.m_HasThroughCut != 0;
    if (!through && m_grid.hasGrid() && m_grid.m_Heights.complete()) {
        const float bottom = m_grid.m_BlankMinZ;
        for (int r = 0; r < m_grid.m_Rows && !through; ++r) {
            const float* row = m_grid.m_Heights.row(r);
            through = std::any_of(row, row + m_grid.m_Cols, [bottom](float h) { return h < bottom; });
        }
    }
    m_throughCut = through;
}

// The && chain stops at the first side that fails, so later sides are not drawn and the caller
// sees false.
bool CStockPainter::DrawSides(StockFaces& faces, int sampleCols, int sampleRows, int step, WallWinding winding)
{
    return faces.sideFace(StockSide::MinY, sampleCols, sampleRows, step, winding) &&
           faces.sideFace(StockSide::MaxY, sampleCols, sampleRows, step, winding) &&
           faces.sideFace(StockSide::MinX, sampleCols, sampleRows, step, winding) &&
           faces.sideFace(StockSide::MaxX, sampleCols, sampleRows, step, winding);
}

// The whole stock at full resolution in one pass. When any face fails, the strips already emitted
// stay in out and the blank list is called after them.
void CStockPainter::DrawStockList(IStripEmitter& out)
{
    std::shared_lock lock(m_grid.gridMutex());
    if (!m_grid.hasGrid()) {
        return;
    }
    StockFaces faces(m_grid, m_colours, m_throughCut, out);
    const bool drawn = faces.topFace(1) && faces.bottomFace(1) &&
                       DrawSides(faces, m_grid.m_Cols, m_grid.m_Rows, 1, WallWinding::TopFirst);
    if (!drawn) {
        out.callList(m_blankList);
    }
}

// Snapshots the grid's shape and row table so a later piece can tell whether the grid changed. For
// example, 101 rows give 100 row pairs, and 30 pairs per band give (100 + 29) / 30 = 4 top bands
// of 30, 30, 30 and 10 pairs. Bottom bands exist only with a through cut.
StockListPlan CStockPainter::PlanStockList(int rowPairsPerBand) const
{
    std::shared_lock lock(m_grid.gridMutex());
    StockListPlan plan;
    if (!m_grid.hasGrid()) {
        return plan;
    }
    plan.cols = m_grid.m_Cols;
    plan.rows = m_grid.m_Rows;
    plan.cellSize = m_grid.m_CellSize;
    plan.heights = m_grid.m_Heights.rows();
    plan.throughCut = m_throughCut;
    plan.rowPairsPerBand = std::max(rowPairsPerBand, 1);
    const int pairs = std::max(plan.rows - 1, 0);
    const int bands = (pairs + plan.rowPairsPerBand - 1) / plan.rowPairsPerBand;
    plan.topBands = bands;
    plan.bottomBands = plan.throughCut ? bands : 0;
    return plan;
}

bool CStockPainter::DrawStockListPiece(IStripEmitter& out, const StockListPlan& plan, int piece)
{
    std::shared_lock lock(m_grid.gridMutex());
    // Any change in counts, cell size or row table since planning makes the plan stale. Returning
    // false makes CompileNextPiece discard the piece and the whole build.
    if (!m_grid.hasGrid() || m_grid.m_Cols != plan.cols || m_grid.m_Rows != plan.rows ||
        m_grid.m_CellSize != plan.cellSize || m_grid.m_Heights.rows() != plan.heights) {
        return false;
    }
    if (!plan.usable()) {
        out.callList(m_blankList);
        return true;
    }
    StockFaces faces(m_grid, m_colours, plan.throughCut, out);
    const int band = plan.rowPairsPerBand;
    // Pieces run as top bands, then one top-margin piece, then the bottom bands, then the last
    // piece. With 4 top and 4 bottom bands, pieces 0 to 3 are top, 4 is margins, 5 to 8 are bottom
    // and 9 is bottom face or margins plus sides.
    const int bottomStart = plan.topBands + 1;
    if (piece < plan.topBands) {
        // Only the first band sets the colour. Later bands rely on the GL colour carried over from
        // the lists called before them, which PaintLists restores across separate calls.
        if (piece == 0) {
            out.colour(m_colours.stock);
        }
        if (plan.mergePlanes) {
            faces.gridTopMerged(piece * band, (piece + 1) * band);
        } else {
            faces.gridTop(1, piece * band, (piece + 1) * band);
        }
    } else if (piece == plan.topBands) {
        faces.topMargins();
    } else if (piece < bottomStart + plan.bottomBands) {
        const int k = piece - bottomStart;
        // The first bottom band sets the stock colour and the downward normal once for every
        // bottom band after it.
        if (k == 0) {
            out.colour(m_colours.stock);
            out.normal(0.0f, 0.0f, -1.0f);
        }
        if (plan.mergePlanes) {
            faces.gridBottomMerged(k * band, (k + 1) * band);
        } else {
            faces.gridBottom(1, k * band, (k + 1) * band);
        }
    } else {
        // With a through cut, the bottom bands already drew the gridded bottom, so only the
        // margins remain. Without one, the bottom is the whole flat face.
        if (plan.throughCut) {
            faces.bottomMargins();
        } else {
            faces.bottomFace(1);
        }
        if (!DrawSides(faces, plan.cols, plan.rows, 1, WallWinding::TopFirst)) {
            out.callList(m_blankList);
        }
    }
    return true;
}

void CStockPainter::DrawLod(IStripEmitter& out, const controls::ViewState& view)
{
    // Zoom and model-view are stored before the grid check, so they stay current even when nothing
    // is drawn.
    m_Zoom = view.zoom();
    std::copy(view.modelView().begin(), view.modelView().end(), m_ModelView.begin());
    std::shared_lock lock(m_grid.gridMutex());
    if (!m_grid.hasGrid() || m_Zoom <= 0.0f) {
        return;
    }
    m_lod = lodSampling(m_grid.m_Cols, m_grid.m_Rows, m_grid.m_CellSize, m_Zoom);
    const float* m = m_ModelView.data();
    const int step = m_lod.step;
    StockFaces faces(m_grid, m_colours, m_throughCut, out);
    const auto side = [&](StockSide s) { return faces.sideFace(s, m_lod.cols, m_lod.rows, step, WallWinding::Outward); };
    // m[2], m[6], m[10]: how far the model's x, y and z axes point at the viewer.
    const bool drawn = faces.topFace(step) && (m[10] >= 0.0f || faces.bottomFace(step)) &&
                       (m[6] <= 0.0f || side(StockSide::MaxY)) && (m[6] >= 0.0f || side(StockSide::MinY)) &&
                       (m[2] <= 0.0f || side(StockSide::MaxX)) && (m[2] >= 0.0f || side(StockSide::MinX));
    if (!drawn) {
        out.callList(m_blankList);
    }
}

// The walls and bottom of the level-of-detail drawing without its top. Fewer than 3 samples either
// way, or a step below 1, draws nothing and returns false.
bool CStockPainter::DrawLodWalls(IStripEmitter& out, const float modelView[16], int lodCols, int lodRows, int step)
{
    if (step < 1 || lodCols <= 2 || lodRows <= 2) {
        return false;
    }
    std::shared_lock lock(m_grid.gridMutex());
    if (!m_grid.hasGrid()) {
        return false;
    }
    StockFaces faces(m_grid, m_colours, m_throughCut, out);
    const auto side = [&](StockSide s) { return faces.sideFace(s, lodCols, lodRows, step, WallWinding::Outward); };
    const float* m = modelView;
    return (m[10] >= 0.0f || faces.bottomFace(step)) && ForFacingWalls(m[6], m[2], side);
}

// The opposite walls from DrawLodWalls and never the bottom, found by negating the two model-view
// terms.
bool CStockPainter::DrawLodBackWalls(IStripEmitter& out, const float modelView[16], int lodCols, int lodRows,
                                     int step)
{
    if (step < 1 || lodCols <= 2 || lodRows <= 2) {
        return false;
    }
    std::shared_lock lock(m_grid.gridMutex());
    if (!m_grid.hasGrid()) {
        return false;
    }
    StockFaces faces(m_grid, m_colours, m_throughCut, out);
    const auto side = [&](StockSide s) { return faces.sideFace(s, lodCols, lodRows, step, WallWinding::Outward); };
    const float* m = modelView;
    // The walls a viewer on the other side would face.
    return ForFacingWalls(-m[6], -m[2], side);
}

// Lists are not deleted here but moved to m_droppedLists, and FreeDroppedLists deletes them at the
// start of a later frame or in Release. The cull blocks, kept blocks, build and progress counts
// are all cleared.
void CStockPainter::DropStockList()
{
    FreeCullBlocks();
    m_keptBlocks.reset();
    m_droppedLists.insert(m_droppedLists.end(), m_lists.begin(), m_lists.end());
    m_lists.clear();
    m_build.reset();
    m_drawnCells = 0;
    m_totalCells = 0;
}

// The current cull blocks survive the drop only if they still match the grid, and they are kept
// with the plan they were made for so RebuildStockList can refresh them. Clearing the cut extent
// makes CutChanged collect only this cut's area.
void CStockPainter::DropStockListForCut()
{
    std::optional<zmap::CullBlockTable> kept;
    StockListPlan keptFor;
    {
        std::shared_lock lock(m_grid.gridMutex());
        if (CurrentBlocks() != nullptr) {
            kept = std::move(m_cullBlocks);
            keptFor = m_blocksMadeFor;
        }
    }
    DropStockList();
    m_keptBlocks = std::move(kept);
    m_keptMadeFor = keptFor;
    m_cutExtent = {};
}

void CStockPainter::CutChanged(const zmap::StockExtent& extent)
{
    m_cutExtent.grow(extent.minX, extent.maxX, extent.minY, extent.maxY);
}

// The kept blocks are consumed on every path. They become current only when the grid still has the
// shape they were made for and refreshing the cells inside the cut extent succeeds.
bool CStockPainter::RefreshKeptBlocks()
{
    std::optional<zmap::CullBlockTable> kept = std::move(m_keptBlocks);
    m_keptBlocks.reset();
    if (!kept) {
        return false;
    }
    zmap::CellWindow changed;
    {
        std::shared_lock lock(m_grid.gridMutex());
        const StockListPlan& made = m_keptMadeFor;
        if (m_grid.m_Cols != made.cols || m_grid.m_Rows != made.rows || m_grid.m_CellSize != made.cellSize ||
            m_grid.m_Heights.rows() != made.heights) {
            return false;
        }
        // The changed cells are derived from the accumulated cut extent and the grid's half
        // footprint while the lock is held. The refresh itself runs after the lock is released.
        changed = changedCells(m_cutExtent, m_grid.m_CellSize, m_grid.m_HalfFootprint, m_grid.m_Rows, m_grid.m_Cols);
    }
    if (!zmap::refreshCullBlocks(*kept, m_grid, changed)) {
        return false;
    }
    m_cullBlocks = std::move(kept);
    m_blocksMadeFor = m_keptMadeFor;
    return true;
}

void CStockPainter::RebuildStockList()
{
    // The refresh must come first, since it moves the kept blocks into m_cullBlocks. Those blocks
    // are then held aside because DropStockList frees the current blocks.
    const bool refreshed = RefreshKeptBlocks();
    std::optional<zmap::CullBlockTable> blocks = std::move(m_cullBlocks);
    DropStockList();
    m_cullBlocks = std::move(blocks);
    // A build is attempted only when no refreshed blocks are available.
    if (refreshed || BuildCullBlocks()) {
        // The blocks' build has looked at every sample: no second scan of the grid.
        std::shared_lock lock(m_grid.gridMutex());
        // The through-cut flag is the grid's own flag, or any block with a sample below the floor.
        m_throughCut = m_grid.m_HasThroughCut != 0 || m_cullBlocks->hasSampleBelowFloor();
    } else {
        // Without blocks, the through-cut flag falls back to the scan of every sample.
        StockChanged();
    }
    // In space-saving mode no lists are built, and Paint uses the culled drawing instead.
    if (m_spaceSaving) {
        return;
    }
    std::int64_t cols = 0;
    {
        std::shared_lock lock(m_grid.gridMutex());
        if (!m_grid.hasGrid()) {
            return;
        }
        cols = std::max(m_grid.m_Cols, 1);
        m_totalCells = static_cast<std::int64_t>(m_grid.m_Cols) * m_grid.m_Rows;
    }
    // Rows per band come from the cell budget divided by the column count. For example, 30000
    // cells over 1000 columns give 30 pairs, and 50000 columns give 0, which is raised to 1.
    const int pairsPerBand = static_cast<int>(std::max<std::int64_t>(m_bandCells / cols, 1));
    m_build = Build{PlanStockList(pairsPerBand), 0};
    // The merged-plane drawing is used only by the planned build, not by DrawStockList.
    m_build->plan.mergePlanes = true;
}

// Returns true while pieces remain. A failed list name or a stale plan drops the whole build,
// leaving the level-of-detail drawing in its place.
bool CStockPainter::CompileNextPiece()
{
    if (!m_build) {
        return false;
    }
    // Made first because a piece may call the blank list when a face cannot be drawn.
    MakeBlankList();
    const StockListPlan& plan = m_build->plan;
    const unsigned list = glGenLists(1);
    if (list == 0) {
        // No list can be had: the level-of-detail drawing goes on standing in.
        DropStockList();
        return false;
    }
    glNewList(list, GL_COMPILE);
    GlStripEmitter gl;
    const bool drawn = DrawStockListPiece(GlEmitter(gl), plan, m_build->next);
    glEndList();
    if (!drawn) {
        // The grid changed under the plan (a new cut began): nothing of it is worth keeping.
        glDeleteLists(list, 1);
        DropStockList();
        return false;
    }
    m_lists.push_back(list);
    // Only top bands count toward progress. For example, with 101 rows and 30 pairs per band,
    // piece 3 adds min(30, 100 - 90) = 10 pairs times the column count.
    if (m_build->next < plan.topBands) {
        const std::int64_t pairs = std::min(plan.rowPairsPerBand, plan.rows - 1 - m_build->next * plan.rowPairsPerBand);
        m_drawnCells = std::min(m_totalCells, m_drawnCells + pairs * plan.cols);
    }
    // After the last piece the build ends and progress is set to complete.
    if (++m_build->next >= plan.pieceCount()) {
        m_build.reset();
        m_drawnCells = m_totalCells;
        return false;
    }
    return true;
}

// At least one piece is compiled per call even when the budget is already spent, and the clock is
// checked only between pieces, so one piece may overrun it.
bool CStockPainter::CompileFramePieces()
{
    const auto start = std::chrono::steady_clock::now();
    bool more = CompileNextPiece();
    while (more && std::chrono::steady_clock::now() - start < m_frameCompileBudget) {
        more = CompileNextPiece();
    }
    return more;
}

void CStockPainter::FreeDroppedLists()
{
    for (const unsigned list : m_droppedLists) {
        glDeleteLists(list, 1);
    }
    m_droppedLists.clear();
}

// The blank list is recompiled only when the blank's bounds or the stock colour changed, and it
// reuses its one list name. If no name can be had, m_blankList stays 0 and the next call tries
// again.
void CStockPainter::MakeBlankList()
{
    const zmap::CStockGrid& g = m_grid;
    std::shared_lock lock(g.gridMutex());
    const std::array<float, 9> wanted = {g.m_BlankMinX,    g.m_BlankMaxX,    g.m_BlankMinY,
                                         g.m_BlankMaxY,    g.m_BlankMinZ,    g.m_BlankMaxZ,
                                         m_colours.stock[0], m_colours.stock[1], m_colours.stock[2]};
    if (m_blankList != 0 && wanted == m_blankMadeFor) {
        return;
    }
    if (m_blankList == 0) {
        m_blankList = glGenLists(1);
        if (m_blankList == 0) {
            return;
        }
    }
    m_blankMadeFor = wanted;
    glNewList(m_blankList, GL_COMPILE);
    GlStripEmitter gl;
    // Drawn without a through cut, because the blank box has no holes.
    StockFaces(g, m_colours, false, gl).blankBox();
    glEndList();
}

bool CStockPainter::Paint(const controls::ViewState& view, bool viewMoving)
{
    // Freeing dropped lists and compiling this frame's pieces come before drawing, so a list
    // dropped earlier is never called.
    FreeDroppedLists();
    MakeBlankList();
    CompileFramePieces();
    LitStock lit(m_colours.stock);
    // The compiled lists are drawn once they exist. Otherwise the culled drawing is used in
    // space-saving mode while the view is still and no list is being drawn, and the
    // level-of-detail drawing is used in every other case.
    if (HasStockList()) {
        for (const unsigned list : m_lists) {
            glCallList(list);
        }
    } else if (m_spaceSaving && !viewMoving && !IsDrawing()) {
        GlStripEmitter gl;
        DrawCulled(GlEmitter(gl), view);
    } else {
        GlStripEmitter gl;
        DrawLod(GlEmitter(gl), view);
    }
    return IsDrawing();
}

// Draws lists [first, last), clamped to the list count.
void CStockPainter::PaintLists(std::size_t first, std::size_t last)
{
    if (!HasStockList()) {
        return;
    }
    last = std::min(last, m_lists.size());
    LitStock lit(m_colours.stock);
    // When this range starts where the last call stopped, the colour and normal the earlier lists
    // left are restored, since pieces set them only at the start of their runs. For example, calls
    // over [0, 3) and then [3, 10) continue as one pass.
    if (first > 0 && first == m_carriedFrom) {
        glColor4fv(m_carriedColour.data());
        glNormal3fv(m_carriedNormal.data());
    }
    for (std::size_t i = first; i < last; ++i) {
        glCallList(m_lists[i]);
    }
    // The GL state is read after the range for the next call to continue from.
    glGetFloatv(GL_CURRENT_COLOR, m_carriedColour.data());
    glGetFloatv(GL_CURRENT_NORMAL, m_carriedNormal.data());
    m_carriedFrom = last;
}

void CStockPainter::PrepareFrame()
{
    FreeDroppedLists();
    MakeBlankList();
}

void CStockPainter::PaintCulled(const controls::ViewState& view)
{
    PrepareFrame();
    LitStock lit(m_colours.stock);
    GlStripEmitter gl;
    DrawCulled(GlEmitter(gl), view);
}

void CStockPainter::PaintLod(const controls::ViewState& view)
{
    PrepareFrame();
    LitStock lit(m_colours.stock);
    GlStripEmitter gl;
    DrawLod(GlEmitter(gl), view);
}

void CStockPainter::Release()
{
    DropStockList();
    FreeDroppedLists();
    if (m_blankList != 0) {
        glDeleteLists(m_blankList, 1);
        m_blankList = 0;
    }
}

// The blocks are recorded with the grid shape they were made for, and only the shape fields of
// this plan are compared later. The version rises on every build, including a failed one.
bool CStockPainter::BuildCullBlocks(zmap::ICullBlockSource& source)
{
    m_cullBlocks = zmap::buildCullBlocks(m_grid, source);
    ++m_blocksVersion;
    m_blocksMadeFor = m_cullBlocks ? PlanStockList(1) : StockListPlan{};
    return m_cullBlocks.has_value();
}

// Reads grid fields, so the caller holds the grid lock. Blocks made for another grid shape or row
// table count as absent.
const zmap::CullBlockTable* CStockPainter::CurrentBlocks() const
{
    const StockListPlan& made = m_blocksMadeFor;
    if (!m_cullBlocks || m_grid.m_Cols != made.cols || m_grid.m_Rows != made.rows ||
        m_grid.m_CellSize != made.cellSize || m_grid.m_Heights.rows() != made.heights) {
        return nullptr;
    }
    return &*m_cullBlocks;
}

bool CStockPainter::CulledThroughCut() const
{
    return m_throughCut || (m_cullBlocks && m_cullBlocks->hasThroughCut());
}

void CStockPainter::SetModelView(const float modelView[16])
{
    std::copy(modelView, modelView + 16, m_ModelView.begin());
}

void CStockPainter::SelectBlockProjectors()
{
    // Either projector may be null. ProjectBlock then leaves that axis's bounds as given, and
    // Culled's zeros keep the block inside the window on that axis.
    m_ProjectX = eyeXProjector(m_ModelView.data());
    m_ProjectY = eyeYProjector(m_ModelView.data());
}

void CStockPainter::ProjectBlock(float x, float y, float zTop, float zBottom, float* xMax, float* xMin, float* yMax,
                                 float* yMin) const
{
    const float extent = static_cast<float>(zmap::CullBlockTable::kBlockCells) * m_grid.m_CellSize;
    // A block's box is clipped to the grid's far edges, so the last block in a row or column may
    // be narrower than kBlockCells cells.
    const BlockBox box{x, std::min(x + extent, m_grid.m_GridMaxX), y, std::min(y + extent, m_grid.m_GridMaxY), zTop,
                       zBottom};
    if (m_ProjectX != nullptr) {
        m_ProjectX(m_ModelView.data(), box, *xMax, *xMin);
    }
    if (m_ProjectY != nullptr) {
        m_ProjectY(m_ModelView.data(), box, *yMax, *yMin);
    }
}

// Whether the block box lies wholly outside the window (eye space is pixels from its centre).
bool CStockPainter::Culled(float x, float y, float zTop, float zBottom) const
{
    float xMax = 0.0f, xMin = 0.0f, yMax = 0.0f, yMin = 0.0f;
    ProjectBlock(x, y, zTop, zBottom, &xMax, &xMin, &yMax, &yMin);
    const float halfW = m_ViewWidth * 0.5f;
    const float halfH = m_ViewHeight * 0.5f;
    // For example, an 800-pixel-wide view gives halfW = 400, so a box whose smallest x is 410 is
    // culled.
    return xMin > halfW || xMax < -halfW || yMin > halfH || yMax < -halfH;
}

void CStockPainter::DrawTopBlocks(StockFaces& faces, int step)
{
    const zmap::CullBlockTable* blocks = CurrentBlocks();
    if (blocks == nullptr) {
        return;
    }
    const zmap::CStockGrid& g = m_grid;
    const float e = blocks->extent();
    const int size = blocks->blockSize();
    // An uneven block draws its patch of samples. A level block above the blank bottom draws one
    // quad, coloured as stock if it sits at the blank top and as cut otherwise. A level block at
    // or below the bottom draws nothing and leaves a hole.
    forEachBlock(*blocks, g, [&](float x, float y, const zmap::CullBlock& b) {
        if (Culled(x, y, b.MaxZ, b.MinZ)) {
            return;
        }
        if (b.MaxZ != b.MinZ) {
            // One sample before the block's first row and column joins it to its neighbours.
            const int rowEnd = std::min(b.firstRow + size, g.m_Rows - 1);
            const int colEnd = std::min(b.firstCol + size, g.m_Cols - 1);
            faces.gridTopPatch(step, std::max(b.firstRow - 1, 0), rowEnd, std::max(b.firstCol - 1, 0), colEnd);
        } else if (b.MaxZ > g.m_BlankMinZ) {
            // The quad starts one cell before the block, clamped to the grid, to match the patch's
            // extra sample beside it.
            faces.levelQuad(std::max(x - g.m_CellSize, g.m_GridMinX), std::min(x + e, g.m_GridMaxX),
                            std::max(y - g.m_CellSize, g.m_GridMinY), std::min(y + e, g.m_GridMaxY), b.MaxZ,
                            b.MaxZ >= g.m_BlankMaxZ ? m_colours.stock : m_colours.cut);
        }
    });
}

void CStockPainter::DrawBottomBlocks(StockFaces& faces, int step)
{
    const zmap::CullBlockTable* blocks = CurrentBlocks();
    if (blocks == nullptr) {
        return;
    }
    const zmap::CStockGrid& g = m_grid;
    const float e = blocks->extent();
    const int size = blocks->blockSize();
    const float floor = g.m_BlankMinZ;
    // A block with no sample below the floor is flat bottom. A block partly below the floor draws
    // its patch, and a block wholly below it draws nothing and becomes a hole.
    forEachBlock(*blocks, g, [&](float x, float y, const zmap::CullBlock& b) {
        if (Culled(x, y, floor, floor)) {
            return;
        }
        if (!b.BelowFloor) {
            faces.bottomRectangle(x, std::min(x + e, g.m_GridMaxX), y, std::min(y + e, g.m_GridMaxY));
        } else if (b.MaxZ > floor) {
            faces.gridBottomPatch(step, b.firstRow, std::min(b.firstRow + size, g.m_Rows - 1), b.firstCol,
                                  std::min(b.firstCol + size, g.m_Cols - 1));
        }
    });
}

void CStockPainter::DrawCulledBottom(StockFaces& faces, int step)
{
    const zmap::CStockGrid& g = m_grid;
    faces.normal(0.0f, 0.0f, -1.0f);
    // Without any through cut, the bottom is one rectangle over the whole blank.
    if (!CulledThroughCut()) {
        faces.bottomRectangle(g.m_BlankMinX, g.m_BlankMaxX, g.m_BlankMinY, g.m_BlankMaxY);
        return;
    }
    DrawBottomBlocks(faces, step);
    faces.bottomMargins();
}

void CStockPainter::DrawCulledWall(StockFaces& faces, StockSide side, int step)
{
    const zmap::CStockGrid& g = m_grid;
    faces.colour(m_colours.stock);
    // When the blank reaches past the grid on this side, the wall is the blank's flat side and the
    // grid plays no part.
    if (faces.ownMargin(side)) {
        faces.wholeSide(side);
        return;
    }
    faces.sideNormal(side);
    if (const zmap::CullBlockTable* blocks = CurrentBlocks()) {
        const float e = blocks->extent();
        const int size = blocks->blockSize();
        const bool alongX = side == StockSide::MinY || side == StockSide::MaxY;
        const int count = alongX ? blocks->blockCols() : blocks->blockRows();
        // The line of blocks along the side.
        const int across = side == StockSide::MaxY ? blocks->blockRows() - 1
                           : side == StockSide::MaxX ? blocks->blockCols() - 1
                                                     : 0;
        const float acrossAt = alongX ? std::min(g.m_GridMinY + static_cast<float>(across) * e, g.m_GridMaxY)
                                      : std::min(g.m_GridMinX + static_cast<float>(across) * e, g.m_GridMaxX);
        const float end = alongX ? g.m_GridMaxX : g.m_GridMaxY;
        const int last = (alongX ? g.m_Cols : g.m_Rows) - 1;
        for (int i = 0; i < count; ++i) {
            const float at = std::min((alongX ? g.m_GridMinX : g.m_GridMinY) + static_cast<float>(i) * e, end);
            const zmap::CullBlock& b = alongX ? blocks->block(across, i) : blocks->block(i, across);
            if (Culled(alongX ? at : acrossAt, alongX ? acrossAt : at, b.MaxZ, g.m_BlankMinZ)) {
                continue;
            }
            // Uneven blocks trace the wall's upper edge through their samples. Level blocks above
            // the floor become one flat piece, and blocks at or below the floor add nothing there.
            if (b.MaxZ != b.MinZ) {
                const int first = alongX ? b.firstCol : b.firstRow;
                // A block starting at the last sample has no span left to trace.
                if (first < last) {
                    faces.wallProfile(side, first, std::min(first + size, last), at, step);
                }
            } else if (b.MaxZ > g.m_BlankMinZ) {
                faces.wallPiece(side, at, std::min(at + e, end), b.MaxZ);
            }
        }
    }
    // The full-height pieces over the margins at the side's ends are drawn whether or not any
    // blocks exist.
    faces.crossMargins(side);
}

void CStockPainter::SetView(const controls::ViewState& view)
{
    m_Zoom = view.zoom();
    const controls::ViewSize size = view.viewSize();
    m_ViewWidth = static_cast<float>(size.width);
    m_ViewHeight = static_cast<float>(size.height);
    std::copy(view.modelView().begin(), view.modelView().end(), m_ModelView.begin());
    // Projectors are chosen after the model-view is copied, since they are chosen from it.
    SelectBlockProjectors();
}

void CStockPainter::DrawCulled(IStripEmitter& out, const controls::ViewState& view)
{
    SetView(view);
    std::shared_lock lock(m_grid.gridMutex());
    if (!m_grid.hasGrid() || m_Zoom <= 0.0f) {
        return;
    }
    const int step = lodSampling(m_grid.m_Cols, m_grid.m_Rows, m_grid.m_CellSize, m_Zoom, false).step;
    // When one step covers more than the whole grid, the blank box stands in for the stock.
    if (step > m_grid.m_Cols || step > m_grid.m_Rows) {
        out.callList(m_blankList);
        return;
    }
    const float* m = m_ModelView.data();
    StockFaces faces(m_grid, m_colours, CulledThroughCut(), out);
    faces.colour(m_colours.stock);
    DrawTopBlocks(faces, step);
    faces.topMargins();
    // The bottom is drawn only when m[10] is negative, as in the level-of-detail drawing.
    if (m[10] < 0.0f) {
        DrawCulledBottom(faces, step);
    }
    DrawFacingWalls(faces, m[6], m[2], step);
}

void CStockPainter::DrawCulledTopShape(IStripEmitter& out, int step)
{
    std::shared_lock lock(m_grid.gridMutex());
    if (!m_grid.hasGrid() || step < 1) {
        return;
    }
    StockFaces faces(m_grid, m_colours, CulledThroughCut(), out);
    // Shape only, with no colour or normal, for the section view's stencil.
    faces.setShapeOnly(true);
    DrawTopBlocks(faces, step);
    faces.topMargins();
}

void CStockPainter::DrawCulledBottomShape(IStripEmitter& out, int step)
{
    std::shared_lock lock(m_grid.gridMutex());
    if (!m_grid.hasGrid() || step < 1) {
        return;
    }
    StockFaces faces(m_grid, m_colours, CulledThroughCut(), out);
    faces.setShapeOnly(true);
    DrawCulledBottom(faces, step);
}

bool CStockPainter::DrawLodTopShape(IStripEmitter& out, int step)
{
    std::shared_lock lock(m_grid.gridMutex());
    if (!m_grid.hasGrid()) {
        return false;
    }
    StockFaces faces(m_grid, m_colours, m_throughCut, out);
    faces.setShapeOnly(true);
    return faces.topFace(step);
}

bool CStockPainter::DrawLodBottomShape(IStripEmitter& out, int step)
{
    std::shared_lock lock(m_grid.gridMutex());
    if (!m_grid.hasGrid()) {
        return false;
    }
    StockFaces faces(m_grid, m_colours, m_throughCut, out);
    faces.setShapeOnly(true);
    return faces.bottomFace(step);
}

void CStockPainter::DrawCulledWalls(IStripEmitter& out, const float modelView[16], int step)
{
    DrawCulledSides(out, modelView, step, Facing::Viewer);
}

void CStockPainter::DrawCulledBackWalls(IStripEmitter& out, const float modelView[16], int step)
{
    DrawCulledSides(out, modelView, step, Facing::Away);
}

void CStockPainter::DrawCulledSides(IStripEmitter& out, const float modelView[16], int step, Facing facing)
{
    if (step < 1) {
        return;
    }
    std::shared_lock lock(m_grid.gridMutex());
    if (!m_grid.hasGrid()) {
        return;
    }
    StockFaces faces(m_grid, m_colours, CulledThroughCut(), out);
    const float* m = modelView;
    // Only the viewer-facing pass adds the bottom, so drawing both passes emits it once.
    if (facing == Facing::Viewer && m[10] < 0.0f) {
        DrawCulledBottom(faces, step);
    }
    // Facing away, the walls are those a viewer on the other side would face.
    const float toward = facing == Facing::Viewer ? 1.0f : -1.0f;
    DrawFacingWalls(faces, toward * m[6], toward * m[2], step);
}

void CStockPainter::DrawFacingWalls(StockFaces& faces, float towardMaxY, float towardMaxX, int step)
{
    // Each wall the signs pick is drawn from the cull blocks, and the lambda always returns true.
    ForFacingWalls(towardMaxY, towardMaxX, [&](StockSide side) {
        DrawCulledWall(faces, side, step);
        return true;
    });
}

}  // namespace cuttinggl
