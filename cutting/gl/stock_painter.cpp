#include "cutting/gl/stock_painter.h"

#include "settings/cutting_settings.h"
#include "zmap/stock_grid.h"

#include <GL/gl.h>

#include <algorithm>
#include <mutex>
#include <shared_mutex>

namespace cuttinggl {

namespace {

// About 50 ms of list compilation on software GL (bench_cutting BM_StockListRebuild).
constexpr int kDefaultBandCells = 30'000;
constexpr float kColourScale = 255.0f;

Rgb toRgb(const settings::Colour& c)
{
    return {static_cast<float>(c.red) / kColourScale, static_cast<float>(c.green) / kColourScale,
            static_cast<float>(c.blue) / kColourScale};
}

// Lighting for the stock: light 0 with the colour as the front diffuse colour, flat
// shading; the lighting state is given back afterwards.
class LitStock {
public:
    explicit LitStock(const Rgb& stock)
    {
        glShadeModel(GL_FLAT);
        glPushAttrib(GL_LIGHTING_BIT);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glColorMaterial(GL_FRONT, GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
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

CStockPainter::CStockPainter(const zmap::CStockGrid& grid) : m_grid(grid), m_bandCells(kDefaultBandCells) {}

void CStockPainter::SetColours(const settings::CuttingSettings& values)
{
    SetColours(toRgb(values.stockColour), toRgb(values.modelColour));
}

void CStockPainter::SetColours(const Rgb& stock, const Rgb& cut)
{
    m_colours = {stock, cut};
}

void CStockPainter::SetBandCells(int cells)
{
    m_bandCells = std::max(cells, 1);
}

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

bool CStockPainter::DrawSides(StockFaces& faces, int sampleCols, int sampleRows, int step, WallWinding winding)
{
    return faces.sideFace(StockSide::MinY, sampleCols, sampleRows, step, winding) &&
           faces.sideFace(StockSide::MaxY, sampleCols, sampleRows, step, winding) &&
           faces.sideFace(StockSide::MinX, sampleCols, sampleRows, step, winding) &&
           faces.sideFace(StockSide::MaxX, sampleCols, sampleRows, step, winding);
}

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
    const int bottomStart = plan.topBands + 1;
    if (piece < plan.topBands) {
        if (piece == 0) {
            out.colour(m_colours.stock);
        }
        faces.gridTop(1, piece * band, (piece + 1) * band);
    } else if (piece == plan.topBands) {
        faces.topMargins();
    } else if (piece < bottomStart + plan.bottomBands) {
        const int k = piece - bottomStart;
        if (k == 0) {
            out.colour(m_colours.stock);
            out.normal(0.0f, 0.0f, -1.0f);
        }
        faces.gridBottom(1, k * band, (k + 1) * band);
    } else {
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
    return (m[10] >= 0.0f || faces.bottomFace(step)) && (m[6] <= 0.0f || side(StockSide::MaxY)) &&
           (m[6] >= 0.0f || side(StockSide::MinY)) && (m[2] <= 0.0f || side(StockSide::MaxX)) &&
           (m[2] >= 0.0f || side(StockSide::MinX));
}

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
    return (m[6] >= 0.0f || side(StockSide::MaxY)) && (m[6] <= 0.0f || side(StockSide::MinY)) &&
           (m[2] >= 0.0f || side(StockSide::MaxX)) && (m[2] <= 0.0f || side(StockSide::MinX));
}

void CStockPainter::DropStockList()
{
    m_droppedLists.insert(m_droppedLists.end(), m_lists.begin(), m_lists.end());
    m_lists.clear();
    m_build.reset();
    m_drawnCells = 0;
    m_totalCells = 0;
}

void CStockPainter::RebuildStockList()
{
    DropStockList();
    StockChanged();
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
    const int pairsPerBand = static_cast<int>(std::max<std::int64_t>(m_bandCells / cols, 1));
    m_build = Build{PlanStockList(pairsPerBand), 0};
}

bool CStockPainter::CompileNextPiece()
{
    if (!m_build) {
        return false;
    }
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
    if (m_build->next < plan.topBands) {
        const std::int64_t pairs = std::min(plan.rowPairsPerBand, plan.rows - 1 - m_build->next * plan.rowPairsPerBand);
        m_drawnCells = std::min(m_totalCells, m_drawnCells + pairs * plan.cols);
    }
    if (++m_build->next >= plan.pieceCount()) {
        m_build.reset();
        m_drawnCells = m_totalCells;
        return false;
    }
    return true;
}

void CStockPainter::FreeDroppedLists()
{
    for (const unsigned list : m_droppedLists) {
        glDeleteLists(list, 1);
    }
    m_droppedLists.clear();
}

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
    StockFaces(g, m_colours, false, gl).blankBox();
    glEndList();
}

bool CStockPainter::Paint(const controls::ViewState& view)
{
    FreeDroppedLists();
    MakeBlankList();
    CompileNextPiece();
    LitStock lit(m_colours.stock);
    if (HasStockList()) {
        for (const unsigned list : m_lists) {
            glCallList(list);
        }
    } else {
        GlStripEmitter gl;
        DrawLod(GlEmitter(gl), view);
    }
    return IsDrawing();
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

}  // namespace cuttinggl
