// The allowance map, recorded: which band an allowance falls in, the decimated sampling, the
// flat bands round the grid, which triangles a cut-through quad keeps, the split diagonal,
// the normals, the culled mode's blocks and build count, and what it draws without its data.
#include "tests/cutting_gl/stock_fixture.h"

#include "controls/gl/view_state.h"
#include "cutting/gl/allowance_renderer.h"
#include "cutting/gl/stock_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

using controls::StandardView;
using controls::ViewState;
using cuttinggl::CAllowanceRenderer;
using cuttinggl::CStockPainter;
using cuttinggl::RecordedStrip;
using cuttinggl::Rgb;
using cuttinggl::StripRecorder;
using cuttingtest::Vec3;

namespace {

const Rgb kStock{1.0f, 0.0f, 0.0f};
const Rgb kCut{0.0f, 1.0f, 0.0f};
// Bands, highest first: 0.5 and over, 0.2 and over, 0.0 and over (and the last for the rest).
const std::vector<Rgb> kBandColours{{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f}};
const std::vector<float> kBandValues{0.5f, 0.2f, 0.0f};

struct AllowanceStock {
    AllowanceStock(int cols, int rows, float cell = 1.0f, const cuttingtest::Margins& margin = {})
    {
        cuttingtest::makeStock(grid, cols, rows, cell, 0.0f, -20.0f, margin);
        grid.m_PartHeights.allocate(cols, rows, -1.0f, zmap::defaultRowAllocator());
        grid.m_AllowanceTolerance = 0.006f;
        painter.SetColours(kStock, kCut);
        allowance.SetLevels(kBandColours, kBandValues);
    }

    zmap::CStockGrid grid;
    CStockPainter painter{grid};
    CAllowanceRenderer allowance{grid, painter};
};

// One pixel per cell, seen from above.
ViewState topView(const zmap::CStockGrid& g, int width = 400, int height = 300)
{
    ViewState view;
    view.initialise(width, height);
    view.setSceneBox(g.m_BlankMinX, g.m_BlankMaxX, g.m_BlankMinY, g.m_BlankMaxY, g.m_BlankMinZ, g.m_BlankMaxZ);
    view.setStandardView(StandardView::Top);
    return view;
}

bool isBandColour(const Rgb& c)
{
    return std::find(kBandColours.begin(), kBandColours.end(), c) != kBandColours.end();
}

// The top surface's strips: coloured by band, unlike the painter's walls.
std::vector<RecordedStrip> topStrips(const StripRecorder& recording)
{
    std::vector<RecordedStrip> out;
    for (const RecordedStrip& s : recording.strips()) {
        if (!s.vertices.empty() && isBandColour(s.vertices.front().colour) && s.vertices.front().normal[2] > 0.0f) {
            out.push_back(s);
        }
    }
    return out;
}

TEST(AllowanceBands, AnAllowanceTakesTheFirstBandItReachesWithTheToleranceAdded)
{
    AllowanceStock stock(3, 3);
    struct Case {
        float allowance;
        int band;
    };
    for (const Case c : {Case{0.3f, 1}, Case{0.195f, 1}, Case{0.19f, 2}, Case{0.6f, 0}, Case{-0.1f, 2}}) {
        EXPECT_EQ(stock.allowance.BandOf(c.allowance), c.band) << c.allowance;
        StripRecorder recording;
        recording.beginStrip();
        stock.allowance.SetBandColour(recording, c.allowance);
        recording.vertex(0.0f, 0.0f, 0.0f);
        recording.endStrip();
        EXPECT_EQ(recording.strips().front().vertices.front().colour, kBandColours[static_cast<std::size_t>(c.band)]);
    }
}

TEST(AllowanceLod, ALargeGridIsDecimatedToAtMostThreeHundredSamplesAlongItsLongerSide)
{
    // One cell is a third of a pixel: one sample per pixel would be every 3rd cell, which
    // leaves 1666 along x; the bound takes every 16th.
    AllowanceStock stock(5000, 2000, 1.0f / 3.0f);
    StripRecorder recording;
    stock.allowance.DrawLod(recording, topView(stock.grid));
    EXPECT_EQ(stock.allowance.Lod().step, 16);
    EXPECT_EQ(stock.allowance.Lod().cols, 313);
    EXPECT_EQ(stock.allowance.Lod().rows, 125);
    const std::vector<RecordedStrip> top = topStrips(recording);
    EXPECT_EQ(top.size(), 125u);  // one flat strip per row pair
    std::set<float> ys;
    for (const RecordedStrip& s : top) {
        for (const auto& v : s.vertices) {
            ys.insert(v.position[1]);
        }
    }
    EXPECT_EQ(ys.size(), 126u);  // rows 0, 16, ... 1984 and the last
    EXPECT_EQ(recording.misuses(), 0);
}

TEST(AllowanceBands, EachUncutSideIsAStripAtTheBlankTopInTheFirstBandsColour)
{
    AllowanceStock stock(11, 9, 1.0f, {2.0f, 3.0f, 4.0f, 5.0f});
    const zmap::CStockGrid& g = stock.grid;
    StripRecorder recording;
    stock.allowance.DrawLod(recording, topView(g));
    using XY = std::array<float, 2>;
    const std::vector<std::array<XY, 4>> wanted = {
        {{{g.m_BlankMinX, g.m_GridMaxY}, {g.m_BlankMinX, g.m_GridMinY}, {g.m_GridMinX, g.m_GridMaxY}, {g.m_GridMinX, g.m_GridMinY}}},
        {{{g.m_GridMaxX, g.m_GridMaxY}, {g.m_GridMaxX, g.m_GridMinY}, {g.m_BlankMaxX, g.m_GridMaxY}, {g.m_BlankMaxX, g.m_GridMinY}}},
        {{{g.m_BlankMinX, g.m_BlankMaxY}, {g.m_BlankMinX, g.m_GridMaxY}, {g.m_BlankMaxX, g.m_BlankMaxY}, {g.m_BlankMaxX, g.m_GridMaxY}}},
        {{{g.m_BlankMinX, g.m_GridMinY}, {g.m_BlankMinX, g.m_BlankMinY}, {g.m_BlankMaxX, g.m_GridMinY}, {g.m_BlankMaxX, g.m_BlankMinY}}},
    };
    for (const auto& band : wanted) {
        const auto found = std::find_if(recording.strips().begin(), recording.strips().end(), [&](const RecordedStrip& s) {
            if (s.vertices.size() != 4) {
                return false;
            }
            for (std::size_t i = 0; i < 4; ++i) {
                if (!cuttingtest::sameVec(s.vertices[i].position, {band[i][0], band[i][1], g.m_BlankMaxZ})) {
                    return false;
                }
            }
            return true;
        });
        ASSERT_NE(found, recording.strips().end()) << band[0][0] << ", " << band[0][1];
        for (const auto& v : found->vertices) {
            EXPECT_EQ(v.colour, kBandColours.front());
            EXPECT_TRUE(cuttingtest::sameVec(v.normal, {0.0f, 0.0f, 1.0f}));
        }
    }

    AllowanceStock bare(11, 9);
    StripRecorder none;
    bare.allowance.DrawLod(none, topView(bare.grid));
    for (const RecordedStrip& s : none.strips()) {
        EXPECT_FALSE(s.vertices.size() == 4 && s.vertices.front().colour == kBandColours.front() &&
                     s.vertices.front().position[0] < 0.0f);
    }
}

TEST(AllowanceLod, AQuadWithOneSolidCornerDrawsOnlyTheTrianglesThatHoldIt)
{
    // Everything cut through but the middle node: each of its four quads keeps one triangle.
    AllowanceStock stock(3, 3);
    cuttingtest::cutBox(stock.grid, 0, 2, 0, 2, -30.0f);
    cuttingtest::setHeight(stock.grid, 1, 1, 0.0f);
    StripRecorder recording;
    stock.allowance.DrawLod(recording, topView(stock.grid));
    int drawn = 0;
    for (const RecordedStrip& s : topStrips(recording)) {
        for (const cuttingtest::Triangle& t : cuttingtest::triangles(s)) {
            ++drawn;
            int solid = 0;
            for (const auto* v : t.v) {
                if (cuttingtest::sameVec(v->position, {1.0f, 1.0f, 0.0f})) {
                    ++solid;
                } else {
                    EXPECT_FLOAT_EQ(v->position[2], stock.grid.m_BlankMinZ);  // raised to the bottom
                }
            }
            EXPECT_EQ(solid, 1);
        }
    }
    EXPECT_EQ(drawn, 4);
}

TEST(AllowanceLod, TheDiagonalTurnsAtExactlyTenCellsAndATurnEndsTheStrip)
{
    struct Case {
        float depth;  // of node (0, 0): the climb of its quad's diagonal
        bool turned;
    };
    for (const Case c : {Case{10.0f, true}, Case{9.99f, false}}) {
        AllowanceStock stock(3, 3);
        cuttingtest::setHeight(stock.grid, 0, 0, -c.depth);
        StripRecorder recording;
        stock.allowance.DrawLod(recording, topView(stock.grid));
        std::vector<RecordedStrip> firstPair;
        for (const RecordedStrip& s : topStrips(recording)) {
            const auto low = std::min_element(s.vertices.begin(), s.vertices.end(),
                                              [](const auto& a, const auto& b) { return a.position[1] < b.position[1]; });
            if (low->position[1] == 0.0f) {
                firstPair.push_back(s);
            }
        }
        ASSERT_FALSE(firstPair.empty());
        // Along (1, 0)-(0, 1) the strip opens at the lower node, else at the upper one.
        EXPECT_EQ(firstPair.front().vertices.front().position[1], c.turned ? 0.0f : 1.0f) << c.depth;
        EXPECT_EQ(firstPair.size(), c.turned ? 2u : 1u) << c.depth;
    }
}

TEST(AllowanceLod, EveryVertexCarriesTheNormalOfItsQuadsTriangleWithTwoCornersInItsRow)
{
    AllowanceStock stock(7, 6);
    std::mt19937 random(78);
    std::uniform_real_distribution<float> depth(-15.0f, 0.0f);  // some quads steep enough to turn
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 7; ++c) {
            cuttingtest::setHeight(stock.grid, c, r, depth(random));
        }
    }
    StripRecorder recording;
    stock.allowance.DrawLod(recording, topView(stock.grid));
    const auto top = topStrips(recording);
    ASSERT_FALSE(top.empty());
    for (const RecordedStrip& s : top) {
        const auto tris = cuttingtest::triangles(s);
        for (const auto& v : s.vertices) {
            const bool matches = std::any_of(tris.begin(), tris.end(), [&](const cuttingtest::Triangle& t) {
                int inRow = 0;
                bool holds = false;
                for (const auto* corner : t.v) {
                    inRow += corner->position[1] == v.position[1];
                    holds = holds || corner->position == v.position;
                }
                Vec3 n = cuttingtest::faceNormal(t);
                if (n[2] < 0.0f) {
                    n = {-n[0], -n[1], -n[2]};
                }
                return holds && inRow == 2 && cuttingtest::sameVec(n, v.normal, 1e-4f);
            });
            EXPECT_TRUE(matches) << v.position[0] << ", " << v.position[1];
            EXPECT_GT(v.normal[2], 0.0f);
        }
    }
}

// Records, at every vertex, whether the culled mode said it was drawing and how far.
class BuildSpy final : public StripRecorder {
public:
    explicit BuildSpy(const CAllowanceRenderer& renderer) : m_renderer(renderer) {}
    void vertex(float x, float y, float z) override
    {
        allDrawing = allDrawing && m_renderer.IsDrawing();
        mostCounted = std::max(mostCounted, m_renderer.BuildCount());
        StripRecorder::vertex(x, y, z);
    }
    bool allDrawing = true;
    int mostCounted = 0;

private:
    const CAllowanceRenderer& m_renderer;
};

TEST(AllowanceCulled, BlocksOffTheWindowAreSkippedAndEachRowPairDrawnIsCounted)
{
    // Three blocks along x (100 cells each, the last 50); the window, at one pixel per cell,
    // covers x up to 99 only.
    AllowanceStock stock(251, 61);
    cuttingtest::cutBox(stock.grid, 10, 20, 10, 20, -3.0f);
    cuttingtest::cutBox(stock.grid, 110, 120, 10, 20, -3.0f);
    cuttingtest::cutBox(stock.grid, 210, 220, 10, 20, -3.0f);
    stock.painter.StockChanged();
    ASSERT_TRUE(stock.painter.BuildCullBlocks());
    ViewState view;
    view.initialise(400, 300);
    view.setStandardView(StandardView::Top);
    view.pan(101, -30);
    BuildSpy spy(stock.allowance);
    stock.allowance.DrawCulled(spy, view);
    float rightmost = -1.0f;
    for (const RecordedStrip& s : topStrips(spy)) {
        for (const auto& v : s.vertices) {
            rightmost = std::max(rightmost, v.position[0]);
        }
    }
    EXPECT_EQ(rightmost, 100.0f);  // block 0 only: columns 0 to 100
    EXPECT_TRUE(spy.allDrawing);
    EXPECT_EQ(spy.mostCounted, 60);  // one block, rows 0 to 60
    EXPECT_FALSE(stock.allowance.IsDrawing());
    EXPECT_EQ(stock.allowance.BuildCount(), 0);
    EXPECT_EQ(spy.misuses(), 0);
}

TEST(AllowanceCulled, CellsSmallerThanAPixelAreSampledOnePerPixel)
{
    // A cell a quarter of a pixel: every 4th row and column, all three blocks in the window.
    AllowanceStock stock(251, 61, 0.25f);
    cuttingtest::cutBox(stock.grid, 10, 20, 10, 20, -3.0f);
    stock.painter.StockChanged();
    ASSERT_TRUE(stock.painter.BuildCullBlocks());
    BuildSpy spy(stock.allowance);
    stock.allowance.DrawCulled(spy, topView(stock.grid));
    EXPECT_EQ(stock.allowance.CulledStep(), 4);
    std::set<float> ys;
    for (const RecordedStrip& s : topStrips(spy)) {
        for (const auto& v : s.vertices) {
            ys.insert(v.position[1]);
        }
    }
    EXPECT_EQ(ys.size(), 16u);  // rows 0, 4, ... 60
    EXPECT_EQ(spy.mostCounted, 3 * 15);
}

TEST(AllowanceCulled, ARunOfLevelQuadsInOneBandIsOneQuad)
{
    // The first row pair: 15 level quads at two pixels per cell (every cell drawn); the part
    // rises under columns 6 to 15, whose allowance falls in the next band; column 8 of row 1
    // is cut a little, so the quads beside it are not level.
    AllowanceStock stock(16, 3, 2.0f);
    for (int r = 0; r < 3; ++r) {
        for (int c = 6; c <= 15; ++c) {
            stock.grid.m_PartHeights.row(r)[c] = -0.3f;  // allowance 0.3
        }
    }
    cuttingtest::cutBox(stock.grid, 8, 8, 1, 1, -0.1f);
    stock.painter.StockChanged();
    ASSERT_TRUE(stock.painter.BuildCullBlocks());
    StripRecorder recording;
    stock.allowance.DrawCulled(recording, topView(stock.grid));
    std::vector<RecordedStrip> firstPair;
    for (const RecordedStrip& s : topStrips(recording)) {
        if (std::all_of(s.vertices.begin(), s.vertices.end(), [](const auto& v) { return v.position[1] <= 2.0f; })) {
            firstPair.push_back(s);
        }
    }
    ASSERT_EQ(firstPair.size(), 1u);  // one split all along: one strip
    const RecordedStrip& strip = firstPair.front();
    std::vector<float> columns;
    for (const auto& v : strip.vertices) {
        columns.push_back(v.position[0] / 2.0f);
    }
    // Columns 0 to 5 in one band, 5 to 6 across two, 6 to 7 level, 7 to 8 and 8 to 9 with the
    // cut corner, then 9 to 10 level but alone (its left nodes carry the sloped quad's
    // normals), 10 to 15 as one: each quad's right column, upper node first.
    const std::vector<float> expected{0, 0, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 15, 15};
    EXPECT_EQ(columns, expected);
    EXPECT_EQ(strip.vertices.front().colour, kBandColours[0]);  // allowance 1
    EXPECT_EQ(strip.vertices.back().colour, kBandColours[1]);   // 0.3
    EXPECT_EQ(recording.misuses(), 0);
}

TEST(AllowanceDrawing, WithoutPartHeightsHeightsOrLevelsNeitherModeDraws)
{
    // PartHeightsOfAnotherGrid: the stock resampled at a tool change, the part heights not
    // (reading them by the new rows would run past their ends).
    enum class Missing { PartHeights, PartHeightsOfAnotherGrid, Heights, Levels };
    for (const Missing missing :
         {Missing::PartHeights, Missing::PartHeightsOfAnotherGrid, Missing::Heights, Missing::Levels}) {
        AllowanceStock stock(20, 20);
        stock.painter.BuildCullBlocks();
        switch (missing) {
        case Missing::PartHeights: stock.grid.m_PartHeights.clear(); break;
        case Missing::PartHeightsOfAnotherGrid:
            stock.grid.m_PartHeights.clear();
            stock.grid.m_PartHeights.allocate(10, 10, -1.0f, zmap::defaultRowAllocator());
            break;
        case Missing::Heights: stock.grid.m_Heights.clear(); break;
        case Missing::Levels: stock.allowance.SetLevels({}, {}); break;
        }
        StripRecorder culled, lod;
        stock.allowance.DrawCulled(culled, topView(stock.grid));
        stock.allowance.DrawLod(lod, topView(stock.grid));
        EXPECT_TRUE(culled.strips().empty() && culled.listCalls().empty()) << static_cast<int>(missing);
        EXPECT_TRUE(lod.strips().empty() && lod.listCalls().empty()) << static_cast<int>(missing);
        EXPECT_FALSE(stock.allowance.IsDrawing());
    }
}

TEST(AllowanceLod, AGridOfTwoColumnsFallsBackToTheBlankList)
{
    AllowanceStock stock(2, 10);
    StripRecorder recording;
    stock.allowance.DrawLod(recording, topView(stock.grid));
    EXPECT_TRUE(recording.strips().empty());
    ASSERT_EQ(recording.listCalls().size(), 1u);
    EXPECT_EQ(recording.listCalls().front().list, stock.painter.BlankList());
}

}  // namespace
