// The level-of-detail drawing: its sampling, the faces a view turns to the viewer, the
// fallback to the blank and the outward winding of its walls.
#include "tests/cutting_gl/stock_fixture.h"

#include "controls/gl/view_state.h"
#include "cutting/gl/lod_sampling.h"
#include "cutting/gl/stock_painter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using controls::StandardView;
using controls::ViewState;
using cuttinggl::CStockPainter;
using cuttinggl::RecordedStrip;
using cuttinggl::StripRecorder;
using cuttingtest::Vec3;

namespace {

struct SamplingCase {
    int cols, rows;
    float cell, zoom;
    int step, lodCols, lodRows;
};

TEST(LodSampling, AboutOneSamplePerTwoPixelsAndAtMostAboutThreeHundredAlongTheGrid)
{
    const SamplingCase cases[] = {
        {2000, 500, 1.0f, 2.0f, 6, 334, 84},  // step 1 by the pixels, 6 by the bound
        {599, 10, 1.0f, 2.0f, 1, 599, 10},    // 599 / 1 passes 300 but 599 / 300 is 1
        {600, 10, 1.0f, 2.0f, 2, 300, 5},
        {100, 80, 0.5f, 4.0f, 1, 100, 80},    // a cell of exactly two pixels
        {100, 80, 0.5f, 1.0f, 4, 25, 20},     // half a pixel per cell
        {100, 80, 0.5f, 1e-9f, 101, 1, 1},    // zoomed far out: one past the grid, no overflow
    };
    for (const SamplingCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
        const cuttinggl::LodSampling lod = cuttinggl::lodSampling(c.cols, c.rows, c.cell, c.zoom);
        EXPECT_EQ(lod.step, c.step);
        EXPECT_EQ(lod.cols, c.lodCols);
        EXPECT_EQ(lod.rows, c.lodRows);
    }
}

TEST(SpacedStep, TheFewestCellsThatKeepSamplesThatFarApartOnTheScreen)
{
    struct Case {
        int longer;
        float cell, zoom, pixels;
        int step;
    };
    const Case cases[] = {
        {5000, 0.3f, 1.0f, 2.0f, 7},      // 6.7 cells: rounded up, where lodSampling gives 6
        {5000, 0.5f, 4.0f, 2.0f, 1},      // a cell of exactly two pixels
        {5000, 0.5f, 3.0f, 2.0f, 2},      // a cell of 1.5 pixels: every other one
        {5000, 2.5f, 1.0f, 2.0f, 1},      // cells larger than the spacing: every one
        {5000, 0.3f, 1.0f, 1.0f, 4},      // 3.3 cells apart at one pixel
        {100, 0.5f, 1e-9f, 2.0f, 101},    // zoomed far out: one past the grid, no overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell) + " x " + std::to_string(c.zoom) + " at " + std::to_string(c.pixels));
        EXPECT_EQ(cuttinggl::spacedStep(c.longer, c.cell, c.zoom, c.pixels), c.step);
    }
}

ViewState fittedView(StandardView view, const zmap::CStockGrid& g, int width = 400, int height = 300)
{
    ViewState state;
    state.initialise(width, height);
    state.setSceneBox(g.m_BlankMinX, g.m_BlankMaxX, g.m_BlankMinY, g.m_BlankMaxY, g.m_BlankMinZ, g.m_BlankMaxZ);
    state.setStandardView(view);
    state.zoomToFit();
    return state;
}

struct Stock {
    zmap::CStockGrid grid;
    CStockPainter painter{grid};
    StripRecorder recording;

    Stock(int cols, int rows, float cell = 1.0f)
    {
        cuttingtest::makeStock(grid, cols, rows, cell, 0.0f, -20.0f);
        painter.SetColours({1, 0, 0}, {0, 1, 0});
    }
};

TEST(LodDrawing, LargeGridSeenCloseIsSampledBySix)
{
    Stock stock(2000, 500);
    ViewState view = fittedView(StandardView::Iso, stock.grid);
    view.wheelZoom(0.0f, 0.0f, 1.0f);  // fitted 2000 cells are well under two pixels each
    for (int i = 0; i < 60 && view.zoom() < 2.0f; ++i) {
        view.wheelZoom(0.0f, 0.0f, 1.0f);
    }
    ASSERT_GE(view.zoom(), 2.0f);
    stock.painter.DrawLod(stock.recording, view);
    EXPECT_EQ(stock.painter.Lod().step, 6);
    EXPECT_EQ(stock.painter.Zoom(), view.zoom());
}

TEST(LodDrawing, AtTwoPixelsPerCellTheTopIsTheFullResolutionTop)
{
    Stock stock(20, 15);
    cuttingtest::cutBox(stock.grid, 4, 9, 3, 7, -6.0f);
    cuttingtest::setHeight(stock.grid, 12, 10, -19.0f);
    const ViewState view = fittedView(StandardView::Top, stock.grid);
    ASSERT_GE(view.zoom() * stock.grid.m_CellSize, 2.0f);
    stock.painter.StockChanged();
    stock.painter.DrawLod(stock.recording, view);
    EXPECT_EQ(stock.painter.Lod().step, 1);
    StripRecorder full;
    stock.painter.DrawStockList(full);
    // Seen from straight above only the top is drawn: the full list's first strips.
    const auto& lod = stock.recording.strips();
    ASSERT_LE(lod.size(), full.strips().size());
    for (std::size_t s = 0; s < lod.size(); ++s) {
        ASSERT_EQ(lod[s].vertices.size(), full.strips()[s].vertices.size());
        for (std::size_t i = 0; i < lod[s].vertices.size(); ++i) {
            EXPECT_EQ(lod[s].vertices[i].position, full.strips()[s].vertices[i].position);
            EXPECT_EQ(lod[s].vertices[i].normal, full.strips()[s].vertices[i].normal);
            EXPECT_EQ(lod[s].vertices[i].colour, full.strips()[s].vertices[i].colour);
        }
    }
    EXPECT_EQ(full.strips()[lod.size()].vertices.front().normal, (Vec3{0, 0, -1}));
}

// The faces of a drawing, named by their normals' directions.
std::set<std::string> facesDrawn(const std::vector<RecordedStrip>& strips)
{
    std::set<std::string> faces;
    for (const RecordedStrip& s : strips) {
        const Vec3& n = s.vertices.front().normal;
        if (n[0] != 0.0f && n[1] == 0.0f && n[2] == 0.0f) {
            faces.insert(n[0] > 0 ? "+x" : "-x");
        } else if (n[1] != 0.0f && n[0] == 0.0f && n[2] == 0.0f) {
            faces.insert(n[1] > 0 ? "+y" : "-y");
        } else if (n[2] < 0.0f) {
            faces.insert("bottom");
        } else {
            faces.insert("top");
        }
    }
    return faces;
}

struct ViewCase {
    const char* name;
    StandardView view;
    std::set<std::string> faces;
};

TEST(LodDrawing, DrawsOnlyTheFacesTurnedToTheViewer)
{
    const ViewCase cases[] = {
        {"top", StandardView::Top, {"top"}},
        {"front", StandardView::Front, {"top", "-y"}},  // m[2] = 0: neither x face
        {"right", StandardView::Right, {"top", "+x"}},  // m[6] = 0: neither y face
        {"bottom", StandardView::Bottom, {"top", "bottom"}},
        {"iso", StandardView::Iso, {"top", "-y", "+x"}},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        Stock stock(30, 20);
        stock.painter.DrawLod(stock.recording, fittedView(c.view, stock.grid));
        EXPECT_EQ(facesDrawn(stock.recording.strips()), c.faces);
        EXPECT_TRUE(stock.recording.listCalls().empty());
    }
}

TEST(LodDrawing, StepLeavingTwoSamplesOnASideKeepsTheTopAndAddsTheBlank)
{
    Stock stock(700, 3);
    const ViewState view = fittedView(StandardView::Iso, stock.grid);
    stock.painter.DrawLod(stock.recording, view);
    ASSERT_LE(stock.painter.Lod().rows, 2);
    EXPECT_EQ(facesDrawn(stock.recording.strips()), std::set<std::string>{"top"});
    ASSERT_EQ(stock.recording.listCalls().size(), 1u);
    EXPECT_EQ(stock.recording.listCalls()[0].stripsBefore, stock.recording.strips().size());

    StripRecorder walls;
    const float overAll[16] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    EXPECT_FALSE(stock.painter.DrawLodWalls(walls, overAll, 350, 2, 2));
    EXPECT_FALSE(stock.painter.DrawLodBackWalls(walls, overAll, 2, 5, 2));
    EXPECT_FALSE(stock.painter.DrawLodWalls(walls, overAll, 350, 5, 0));
    EXPECT_TRUE(walls.strips().empty());
}

TEST(LodDrawing, EveryWallIsCounterClockwiseSeenFromOutside)
{
    Stock stock(31, 23);
    // Cut-through samples on every edge (so strips start again past them), runs that merge
    // and steps between them.
    cuttingtest::cutBox(stock.grid, 5, 7, 0, 22, -25.0f);
    cuttingtest::cutBox(stock.grid, 0, 30, 9, 10, -25.0f);
    cuttingtest::cutBox(stock.grid, 14, 20, 0, 22, -4.0f);
    cuttingtest::cutBox(stock.grid, 0, 30, 15, 18, -11.0f);
    stock.painter.StockChanged();
    // Every face from each side: the front walls of one matrix and the back walls of it.
    const float frontish[16] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    for (const int step : {1, 3, 4}) {
        SCOPED_TRACE("step " + std::to_string(step));
        StripRecorder rec;
        const int lodCols = (31 + step - 1) / step;
        const int lodRows = (23 + step - 1) / step;
        ASSERT_TRUE(stock.painter.DrawLodWalls(rec, frontish, lodCols, lodRows, step));
        ASSERT_TRUE(stock.painter.DrawLodBackWalls(rec, frontish, lodCols, lodRows, step));
        EXPECT_EQ(facesDrawn(rec.strips()), (std::set<std::string>{"bottom", "+x", "-x", "+y", "-y"}));
        int checked = 0;
        for (const RecordedStrip& s : rec.strips()) {
            const Vec3& outward = s.vertices.front().normal;
            if (outward[2] != 0.0f) {
                continue;
            }
            for (const auto& t : cuttingtest::triangles(s)) {
                const Vec3 n = cuttingtest::faceNormal(t);
                EXPECT_GT(n[0] * outward[0] + n[1] * outward[1], 0.0f)
                    << "wall (" << outward[0] << ", " << outward[1] << ") at " << t.v[0]->position[0] << ", "
                    << t.v[0]->position[1];
                ++checked;
            }
        }
        EXPECT_GT(checked, 16);
    }
}

}  // namespace
