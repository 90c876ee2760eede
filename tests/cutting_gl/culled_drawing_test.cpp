// The culled drawing, recorded: the block projectors, which blocks a view skips, the faces
// it turns to the viewer, and the strips of block tops and walls.
#include "tests/cutting_gl/stock_fixture.h"

#include "controls/gl/view_state.h"
#include "cutting/gl/block_projectors.h"
#include "cutting/gl/stock_painter.h"
#include "zmap/stock_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

using controls::StandardView;
using controls::ViewState;
using cuttinggl::CStockPainter;
using cuttinggl::RecordedStrip;
using cuttinggl::StripRecorder;
using cuttingtest::Vec3;

namespace {

const cuttinggl::Rgb kStock{1.0f, 0.0f, 0.0f};
const cuttinggl::Rgb kCut{0.0f, 1.0f, 0.0f};

TEST(BlockProjectors, TwoCornersGiveTheExtremesOfAllEight)
{
    std::mt19937 random(20261213);
    std::uniform_real_distribution<float> entry(-3.0f, 3.0f);
    std::uniform_real_distribution<float> coordinate(-500.0f, 500.0f);
    std::uniform_real_distribution<float> size(0.0f, 200.0f);
    std::bernoulli_distribution zero(0.2);
    for (int trial = 0; trial < 2000; ++trial) {
        float m[16] = {};
        for (float& v : m) {
            v = zero(random) ? 0.0f : entry(random);
        }
        cuttinggl::BlockBox box{};
        box.x0 = coordinate(random);
        box.x1 = box.x0 + size(random);
        box.y0 = coordinate(random);
        box.y1 = box.y0 + size(random);
        box.zBottom = coordinate(random);
        box.zTop = box.zBottom + size(random);
        for (int axis = 0; axis < 2; ++axis) {
            float most = -1e30f, least = 1e30f;
            for (const float x : {box.x0, box.x1}) {
                for (const float y : {box.y0, box.y1}) {
                    for (const float z : {box.zBottom, box.zTop}) {
                        const float eye = m[axis] * x + m[4 + axis] * y + m[8 + axis] * z + m[12 + axis];
                        most = std::max(most, eye);
                        least = std::min(least, eye);
                    }
                }
            }
            float outMax = 0.0f, outMin = 0.0f;
            const cuttinggl::BlockProjector project = axis == 0 ? cuttinggl::eyeXProjector(m) : cuttinggl::eyeYProjector(m);
            project(m, box, outMax, outMin);
            EXPECT_FLOAT_EQ(outMax, most) << "trial " << trial << " axis " << axis;
            EXPECT_FLOAT_EQ(outMin, least) << "trial " << trial << " axis " << axis;
        }
        // A zero entry is chosen as a positive one would be.
        float positive[16];
        std::transform(std::begin(m), std::end(m), std::begin(positive), [](float v) { return v == 0.0f ? 1.0f : v; });
        EXPECT_EQ(cuttinggl::eyeXProjector(m), cuttinggl::eyeXProjector(positive));
        EXPECT_EQ(cuttinggl::eyeYProjector(m), cuttinggl::eyeYProjector(positive));
    }
}

struct Stock {
    zmap::CStockGrid grid;
    CStockPainter painter{grid};
    StripRecorder recording;

    Stock(int cols, int rows, const cuttingtest::Margins& margin = {})
    {
        cuttingtest::makeStock(grid, cols, rows, 1.0f, 0.0f, -20.0f, margin);
        painter.SetColours(kStock, kCut);
    }
    // The grid's blocks as the view builds them after a cut.
    void cut()
    {
        painter.StockChanged();
        painter.BuildCullBlocks();
    }
    const std::vector<RecordedStrip>& draw(const ViewState& view)
    {
        recording.clear();
        painter.DrawCulled(recording, view);
        EXPECT_EQ(recording.misuses(), 0);
        EXPECT_FALSE(recording.stripOpen());
        return recording.strips();
    }
};

ViewState fittedView(StandardView standard, const zmap::CStockGrid& g, int width = 400, int height = 300)
{
    ViewState view;
    view.initialise(width, height);
    view.setSceneBox(g.m_BlankMinX, g.m_BlankMaxX, g.m_BlankMinY, g.m_BlankMaxY, g.m_BlankMinZ, g.m_BlankMaxZ);
    view.setStandardView(standard);
    view.zoomToFit();
    return view;
}

std::set<std::string> facesDrawn(const std::vector<RecordedStrip>& strips)
{
    std::set<std::string> faces;
    for (const RecordedStrip& s : strips) {
        const Vec3& n = s.vertices.front().normal;
        if (n[0] != 0.0f && n[1] == 0.0f && n[2] == 0.0f) {
            faces.insert(n[0] > 0 ? "+x" : "-x");
        } else if (n[1] != 0.0f && n[0] == 0.0f && n[2] == 0.0f) {
            faces.insert(n[1] > 0 ? "+y" : "-y");
        } else {
            faces.insert(n[2] < 0.0f ? "bottom" : "top");
        }
    }
    return faces;
}

TEST(CulledDrawing, BlockOffTheWindowIsSkippedAndOnePartlyInsideDrawnWhole)
{
    Stock stock(301, 101);
    stock.grid.m_BlankMaxZ = 0.0f;
    // A pocket in each block so none is one flat quad.
    cuttingtest::cutBox(stock.grid, 40, 45, 40, 45, -5.0f);
    cuttingtest::cutBox(stock.grid, 140, 145, 40, 45, -5.0f);
    cuttingtest::cutBox(stock.grid, 240, 245, 40, 45, -5.0f);
    stock.cut();
    // From above at one pixel per cell in a 400-pixel window, moved so that its right edge
    // lies at x = 99: block 1 (x 100 to 200) lies wholly right of it, though the one cell
    // of lead-in it draws before x = 100 would show.
    ViewState view;
    view.initialise(400, 300);
    view.setStandardView(StandardView::Top);
    view.pan(101, -50);
    float x = 100.0f, y = 0.0f, z = 0.0f;
    view.modelToEye(x, y, z);
    ASSERT_FLOAT_EQ(x, 201.0f);
    const auto& strips = stock.draw(view);
    float leftmost = 1e9f, rightmost = -1e9f;
    for (const RecordedStrip& s : strips) {
        if (!cuttingtest::isTop(s)) {
            continue;
        }
        for (const auto& v : s.vertices) {
            leftmost = std::min(leftmost, v.position[0]);
            rightmost = std::max(rightmost, v.position[0]);
        }
    }
    // Block 0 shows from x = 0 to 99 only, yet is drawn whole, up to its end at 100; nothing
    // of blocks 1 and 2.
    EXPECT_FLOAT_EQ(rightmost, 100.0f);
    EXPECT_FLOAT_EQ(leftmost, 0.0f);
}

struct ViewCase {
    const char* name;
    StandardView view;
    std::set<std::string> faces;
};

TEST(CulledDrawing, DrawsTheTopAndOnlyTheFacesTurnedToTheViewer)
{
    const ViewCase cases[] = {
        {"top", StandardView::Top, {"top"}},
        {"front", StandardView::Front, {"top", "-y"}},  // m2 = 0: neither x wall
        {"right", StandardView::Right, {"top", "+x"}},  // m6 = 0: neither y wall
        {"bottom", StandardView::Bottom, {"top", "bottom"}},
        {"iso", StandardView::Iso, {"top", "-y", "+x"}},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        Stock stock(150, 120);
        cuttingtest::cutBox(stock.grid, 0, 30, 0, 30, -5.0f);
        stock.cut();
        EXPECT_EQ(facesDrawn(stock.draw(fittedView(c.view, stock.grid))), c.faces);
    }
}

TEST(CulledDrawing, FromBelowWithoutThroughCutTheBottomIsTheBlankQuad)
{
    Stock stock(150, 120, {3.0f, 3.0f, 3.0f, 3.0f});
    cuttingtest::cutBox(stock.grid, 10, 60, 10, 60, -19.0f);
    stock.cut();
    const auto& strips = stock.draw(fittedView(StandardView::Bottom, stock.grid));
    std::vector<const RecordedStrip*> bottom;
    for (const RecordedStrip& s : strips) {
        if (cuttingtest::isBottom(s)) {
            bottom.push_back(&s);
        }
    }
    ASSERT_EQ(bottom.size(), 1u);
    ASSERT_EQ(bottom[0]->vertices.size(), 4u);
    EXPECT_TRUE(cuttingtest::sameVec(bottom[0]->vertices[0].position, {-3.0f, -3.0f, -20.0f}));
    EXPECT_TRUE(cuttingtest::sameVec(bottom[0]->vertices[3].position, {152.0f, 122.0f, -20.0f}));
}

TEST(CulledDrawing, StepBeyondTheGridDrawsOnlyTheBlank)
{
    Stock stock(150, 4);
    stock.cut();
    ViewState view = fittedView(StandardView::Iso, stock.grid);
    for (int i = 0; i < 80; ++i) {
        view.wheelZoom(0.0f, 0.0f, -1.0f);
    }
    ASSERT_GT(2.0f / view.zoom(), 4.0f);
    const auto& strips = stock.draw(view);
    EXPECT_TRUE(strips.empty());
    EXPECT_EQ(stock.recording.listCalls().size(), 1u);
}

TEST(CulledDrawing, WithoutBlocksOnlyMarginsAndWholeFacesAreDrawn)
{
    Stock stock(2, 50, {2.0f, 2.0f, 2.0f, 0.0f});
    stock.cut();
    EXPECT_FALSE(stock.painter.CullBlocks().has_value());
    const auto& strips = stock.draw(fittedView(StandardView::Iso, stock.grid));
    ASSERT_FALSE(strips.empty());
    for (const RecordedStrip& s : strips) {
        EXPECT_EQ(s.vertices.size(), 4u);  // margin strips and whole-face quads only
    }
    // The y-min face (with its own margin) is one whole quad; the x-max face (with none)
    // has no grid wall, only its margin pieces.
    EXPECT_EQ(facesDrawn(strips), (std::set<std::string>{"top", "-y", "+x"}));
}

// The strips as plain numbers, to compare two drawings.
std::vector<float> flattened(const std::vector<RecordedStrip>& strips)
{
    std::vector<float> out;
    for (const RecordedStrip& s : strips) {
        out.push_back(static_cast<float>(s.vertices.size()));
        for (const auto& v : s.vertices) {
            out.insert(out.end(), v.position.begin(), v.position.end());
            out.insert(out.end(), v.normal.begin(), v.normal.end());
            out.insert(out.end(), v.colour.begin(), v.colour.end());
        }
    }
    return out;
}

// A cut over part of the stock: its end fills again only the blocks its extent reaches
// (the tool's centre, the tool reaching 3 cells beyond it), and the culled drawing is the
// one a new build gives. A stale block would show as one flat quad at its old height. A
// tool change during the cut builds them all, also where no extent was reported.
TEST(CulledDrawing, AfterACutOverPartOfTheStockTheDrawingIsThatOfANewBuild)
{
    struct Case {
        const char* name;
        int c0, c1, r0, r1;  // the cells cut
        bool toolChange;
    };
    const Case cases[] = {
        {"a pocket inside a block", 230, 240, 140, 150, false},
        {"a pocket across four blocks", 95, 104, 296, 305, false},
        {"a slot along the grid's last row", 0, 449, 443, 449, false},
        {"a tool change, nothing reported", 230, 240, 140, 150, true},
    };
    constexpr int kReach = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stock stock(450, 450);
        stock.grid.m_HalfFootprint = kReach;
        cuttingtest::cutBox(stock.grid, 10, 20, 10, 20, -2.0f);  // an earlier cut
        stock.painter.SetSpaceSaving(true);
        stock.painter.RebuildStockList();
        ASSERT_TRUE(stock.painter.CullBlocks().has_value());

        stock.painter.DropStockListForCut();
        EXPECT_FALSE(stock.painter.CullBlocks().has_value()) << "no blocks while the cut runs";
        cuttingtest::cutBox(stock.grid, c.c0, c.c1, c.r0, c.r1, -12.0f);
        if (c.toolChange) {
            stock.painter.CutToolChanged();
        } else {
            zmap::StockExtent extent;
            extent.minX = static_cast<float>(c.c0 + kReach);
            extent.maxX = static_cast<float>(c.c1 - kReach);
            extent.minY = static_cast<float>(c.r0 + kReach);
            extent.maxY = static_cast<float>(c.r1 - kReach);
            stock.painter.CutChanged(extent);
        }
        stock.painter.RebuildStockList();
        ASSERT_TRUE(stock.painter.CullBlocks().has_value());

        CStockPainter built(stock.grid);
        built.SetColours(kStock, kCut);
        built.SetSpaceSaving(true);
        built.RebuildStockList();
        for (const StandardView standard : {StandardView::Top, StandardView::Iso}) {
            const ViewState view = fittedView(standard, stock.grid);
            const std::vector<float> drawn = flattened(stock.draw(view));
            StripRecorder fresh;
            built.DrawCulled(fresh, view);
            EXPECT_EQ(drawn, flattened(fresh.strips()));
        }
    }
}

TEST(CulledDrawing, UntouchedBlockIsOneStockQuadAndPlanedBlockOneCutQuad)
{
    Stock stock(201, 101);
    cuttingtest::cutBox(stock.grid, 99, 200, 0, 100, -4.0f);  // block 1 planed, with its lead-in column
    stock.cut();
    const auto& strips = stock.draw(fittedView(StandardView::Top, stock.grid));
    // Block 1 is one level quad at its height in the cut colour, from one cell before it;
    // block 0, whose span reaches the planed column 99, is drawn cell by cell.
    std::vector<const RecordedStrip*> planed;
    for (const RecordedStrip& s : strips) {
        if (s.vertices.size() == 4 && s.vertices[0].position[2] == -4.0f && s.vertices[3].position[2] == -4.0f &&
            s.vertices[3].position[0] == 200.0f) {
            planed.push_back(&s);
        }
    }
    ASSERT_EQ(planed.size(), 1u);
    EXPECT_EQ(planed[0]->vertices[0].colour, kCut);
    EXPECT_FLOAT_EQ(planed[0]->vertices[0].position[0], 99.0f);

    Stock untouched(150, 150);
    untouched.cut();
    const auto& flat = untouched.draw(fittedView(StandardView::Top, untouched.grid));
    ASSERT_EQ(flat.size(), 4u);  // four blocks, a quad each
    for (const RecordedStrip& s : flat) {
        ASSERT_EQ(s.vertices.size(), 4u);
        EXPECT_EQ(s.vertices[0].colour, kStock);
    }
}

TEST(CulledDrawing, FlatWallRunIsOneQuadAndACutThroughSampleEndsTheStrip)
{
    Stock stock(60, 40);
    for (int c = 0; c < 60; ++c) {
        cuttingtest::setHeight(stock.grid, c, 0, (c % 2 == 0) ? -3.0f : -3.0009f);
    }
    cuttingtest::setHeight(stock.grid, 5, 5, -8.0f);  // the block is not flat
    stock.cut();
    StripRecorder walls;
    const float fromFront[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    stock.painter.DrawCulledWalls(walls, fromFront, 1);
    ASSERT_EQ(walls.strips().size(), 1u);
    const auto& v = walls.strips()[0].vertices;
    // Pairs at sample 0, the run's last inner sample 57, then 58 and 59.
    ASSERT_EQ(v.size(), 8u);
    EXPECT_FLOAT_EQ(v[0].position[0], 0.0f);
    EXPECT_FLOAT_EQ(v[2].position[0], 57.0f);
    EXPECT_FLOAT_EQ(v[4].position[0], 58.0f);
    EXPECT_FLOAT_EQ(v[6].position[0], 59.0f);

    cuttingtest::setHeight(stock.grid, 20, 0, -25.0f);
    stock.cut();
    walls.clear();
    stock.painter.DrawCulledWalls(walls, fromFront, 1);
    ASSERT_EQ(walls.strips().size(), 2u);
    EXPECT_TRUE(cuttingtest::sameVec(walls.strips()[0].vertices.back().position, {20.0f, 0.0f, -20.0f}));
    // The next strip rises from the floor at the cut-through sample, given twice.
    EXPECT_TRUE(cuttingtest::sameVec(walls.strips()[1].vertices[0].position, {20.0f, 0.0f, -20.0f}));
    EXPECT_TRUE(cuttingtest::sameVec(walls.strips()[1].vertices[1].position, {20.0f, 0.0f, -20.0f}));
    for (const RecordedStrip& s : walls.strips()) {
        for (const auto& t : cuttingtest::triangles(s)) {
            EXPECT_LT(cuttingtest::faceNormal(t)[1], 0.0f);  // counter-clockwise from outside
        }
    }
}

TEST(CulledDrawing, SteepCellIsSplitAlongTheOtherDiagonal)
{
    Stock stock(20, 20);
    cuttingtest::setHeight(stock.grid, 6, 6, -10.0f);  // N of the cell (5, 5): d1 - d2 = 10 cells
    stock.cut();
    StripRecorder steep;
    ViewState view = fittedView(StandardView::Top, stock.grid);
    stock.painter.DrawCulled(steep, view);
    bool found = false;
    for (const RecordedStrip& s : steep.strips()) {
        if (s.vertices.size() == 4 && cuttingtest::sameVec(s.vertices[0].position, {5.0f, 5.0f, 0.0f})) {
            found = true;  // K, L, M, N
            EXPECT_TRUE(cuttingtest::sameVec(s.vertices[1].position, {5.0f, 6.0f, 0.0f}));
            EXPECT_TRUE(cuttingtest::sameVec(s.vertices[2].position, {6.0f, 5.0f, 0.0f}));
            EXPECT_TRUE(cuttingtest::sameVec(s.vertices[3].position, {6.0f, 6.0f, -10.0f}));
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
