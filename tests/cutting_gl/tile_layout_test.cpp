// The tiled renderer's plan of a cut, without GL: tiles, visible faces, the inverse view,
// the wall variants and the edge ranges; and the readback strategy table.
#include "tests/cutting_gl/stock_fixture.h"

#include "controls/gl/view_state.h"
#include "cutting/gl/readback_strategy.h"
#include "cutting/gl/tile_layout.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <random>
#include <string>

using controls::StandardView;
using controls::ViewState;
using cuttinggl::SavedView;
using cuttinggl::TileLayout;
using cuttinggl::WallVariant;

namespace {

SavedView savedView(const ViewState& view)
{
    SavedView saved;
    std::copy(view.modelView().begin(), view.modelView().end(), saved.modelView.begin());
    saved.zoom = view.zoom();
    saved.width = view.viewSize().width;
    saved.height = view.viewSize().height;
    return saved;
}

ViewState fitted(StandardView standard, const zmap::CStockGrid& g, int width = 400, int height = 300)
{
    ViewState view;
    view.initialise(width, height);
    view.setSceneBox(g.m_BlankMinX, g.m_BlankMaxX, g.m_BlankMinY, g.m_BlankMaxY, g.m_BlankMinZ, g.m_BlankMaxZ);
    view.setStandardView(standard);
    view.zoomToFit();
    return view;
}

struct TileCountCase {
    int cols, rows, lodStep;
    int tileCols, tileRows;
};

TEST(TileLayout, ThirtySamplesATileSharingBorders)
{
    const TileCountCase cases[] = {
        {3, 3, 1, 1, 1}, {61, 10, 1, 2, 1}, {62, 10, 1, 3, 1}, {121, 181, 2, 2, 3}, {122, 4, 2, 3, 1},
    };
    for (const TileCountCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows) + " step " + std::to_string(c.lodStep));
        zmap::CStockGrid grid;
        cuttingtest::makeStock(grid, c.cols, c.rows, 0.5f, 0.0f, -20.0f);
        TileLayout tiles;
        ASSERT_TRUE(tiles.build(grid, savedView(fitted(StandardView::Iso, grid)), c.lodStep));
        EXPECT_EQ(tiles.tileCols(), c.tileCols);
        EXPECT_EQ(tiles.tileRows(), c.tileRows);
        EXPECT_EQ(tiles.tileCells(), 30 * c.lodStep);
        // A tile starts at the column (and row) its left neighbour ends at.
        if (c.tileCols > 1) {
            EXPECT_FLOAT_EQ(tiles.tile(0, 1).originX, 0.5f * static_cast<float>(30 * c.lodStep));
        }
        EXPECT_FLOAT_EQ(tiles.fullRedrawTiles(), 0.7f * static_cast<float>(c.tileCols * c.tileRows));
    }
}

TEST(TileLayout, GridOfTwoColumnsLaysNone)
{
    zmap::CStockGrid grid;
    cuttingtest::makeStock(grid, 2, 50, 1.0f, 0.0f, -20.0f);
    TileLayout tiles;
    EXPECT_FALSE(tiles.build(grid, savedView(fitted(StandardView::Iso, grid)), 1));
    EXPECT_TRUE(tiles.empty());
}

// Gives out the first rows, then refuses.
class RationedTiles final : public cuttinggl::ITileSource {
public:
    explicit RationedTiles(int rows) : m_left(rows) {}
    std::unique_ptr<cuttinggl::TileRecord[]> allocateRow(std::size_t count) override
    {
        return m_left-- > 0 ? std::make_unique<cuttinggl::TileRecord[]>(count) : nullptr;
    }

private:
    int m_left;
};

TEST(TileLayout, TileRowThatCannotBeHadLeavesNone)
{
    zmap::CStockGrid grid;
    cuttingtest::makeStock(grid, 200, 200, 1.0f, 0.0f, -20.0f);
    RationedTiles source(3);
    TileLayout tiles;
    EXPECT_FALSE(tiles.build(grid, savedView(fitted(StandardView::Iso, grid)), 1, source));
    EXPECT_TRUE(tiles.empty());
}

TEST(TileLayout, ScreenRectanglesAreTheExtremesOfTheTileBoxes)
{
    zmap::CStockGrid grid;
    cuttingtest::makeStock(grid, 100, 70, 1.0f, 0.0f, -20.0f);
    cuttingtest::cutBox(grid, 10, 40, 5, 20, -7.0f);
    cuttingtest::cutBox(grid, 70, 80, 40, 60, -30.0f);
    ViewState view = fitted(StandardView::Iso, grid);
    view.rotate(37, -11);
    const SavedView saved = savedView(view);
    TileLayout tiles;
    ASSERT_TRUE(tiles.build(grid, saved, 1));
    const float* m = saved.modelView.data();
    for (int i = 0; i < tiles.tileRows(); ++i) {
        for (int j = 0; j < tiles.tileCols(); ++j) {
            const cuttinggl::TileRecord& t = tiles.tile(i, j);
            // The tile's heights: pocket floors and through-holes (held at the bottom).
            const bool pocket = i == 0 && j <= 1;
            const bool hole = j == 2 && (i == 1 || i == 2);
            const float high = 0.0f;
            const float low = hole ? -20.0f : pocket ? -7.0f : 0.0f;
            float xs[2] = {t.originX, std::min(t.originX + 30.0f, 99.0f)};
            float ys[2] = {t.originY, std::min(t.originY + 30.0f, 69.0f)};
            float most[2] = {-FLT_MAX, -FLT_MAX}, least[2] = {FLT_MAX, FLT_MAX};
            for (const float x : xs) {
                for (const float y : ys) {
                    for (const float z : {high, low}) {
                        for (int a = 0; a < 2; ++a) {
                            const float e = m[a] * x + m[4 + a] * y + m[8 + a] * z + m[12 + a];
                            most[a] = std::max(most[a], e);
                            least[a] = std::min(least[a], e);
                        }
                    }
                }
            }
            SCOPED_TRACE("tile " + std::to_string(i) + ", " + std::to_string(j));
            EXPECT_NEAR(t.screenXMax, most[0], 1e-3f);
            EXPECT_NEAR(t.screenXMin, least[0], 1e-3f);
            EXPECT_NEAR(t.screenYMax, most[1], 1e-3f);
            EXPECT_NEAR(t.screenYMin, least[1], 1e-3f);
            EXPECT_EQ(t.reachesBottom, hole);
        }
    }
    EXPECT_TRUE(tiles.throughCut());
}

TEST(TileLayout, EdgeRangesHoldOnlyTheTilesOnScreen)
{
    zmap::CStockGrid grid;
    cuttingtest::makeStock(grid, 301, 241, 1.0f, 0.0f, -20.0f);
    // From above at one pixel per cell, the window's middle over the grid's corner (0, 0):
    // the grid lies half (and more) off screen to the right and top.
    ViewState view;
    view.initialise(400, 300);
    view.setStandardView(StandardView::Top);
    TileLayout tiles;
    ASSERT_TRUE(tiles.build(grid, savedView(view), 1));
    // x up to 200 and y up to 150 show: tile columns 0..6 (to column 210), and tile rows
    // 0..5, the last only touching the window's edge at y = 150 (to row 180).
    EXPECT_EQ(tiles.edgeMinY().first, 0);
    EXPECT_EQ(tiles.edgeMinY().last, 210);
    EXPECT_EQ(tiles.edgeMinX().first, 0);
    EXPECT_EQ(tiles.edgeMinX().last, 180);
    // The far edges lie off screen altogether.
    EXPECT_EQ(tiles.edgeMaxY().last, -1);
    EXPECT_EQ(tiles.edgeMaxX().last, -1);
    EXPECT_EQ(tiles.edgeMaxY().first, 300);
}

TEST(FaceVisibility, FromAboveNoWallFromBelowTheBottomAndNeverAWallOnAMarginSide)
{
    zmap::CStockGrid grid;
    cuttingtest::makeStock(grid, 50, 40, 1.0f, 0.0f, -20.0f, {0.0f, 2.0f, 0.0f, 0.0f});
    const ViewState fromAbove = fitted(StandardView::Top, grid);
    const ViewState fromBelow = fitted(StandardView::Bottom, grid);
    const ViewState iso = fitted(StandardView::Iso, grid);
    const auto top = cuttinggl::faceVisibility(fromAbove.modelView().data(), grid);
    EXPECT_TRUE(top.top);
    EXPECT_FALSE(top.bottom || top.wallMaxY || top.wallMinY || top.wallMaxX || top.wallMinX);
    const auto below = cuttinggl::faceVisibility(fromBelow.modelView().data(), grid);
    EXPECT_TRUE(below.bottom);
    EXPECT_FALSE(below.top);
    // The iso view faces x max, where the blank has a margin: no wall there.
    const float* m = iso.modelView().data();
    ASSERT_GT(m[2], 0.0f);
    const auto faces = cuttinggl::faceVisibility(m, grid);
    EXPECT_FALSE(faces.wallMaxX);
    EXPECT_TRUE(faces.wallMinY);
    const cuttinggl::WallChoice walls = cuttinggl::selectWallProcs(cuttinggl::invertModelView(m), faces, grid);
    EXPECT_EQ(walls.maxX, WallVariant::None);
    EXPECT_EQ(walls.minX, WallVariant::None);
    EXPECT_NE(walls.minY, WallVariant::None);
}

TEST(InverseView, MatchesTheInverseMatrixAndMarksASingularOne)
{
    std::mt19937 random(76);
    std::uniform_real_distribution<float> entry(-2.0f, 2.0f);
    for (int trial = 0; trial < 200; ++trial) {
        float m[16] = {};
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 3; ++r) {
                m[c * 4 + r] = entry(random);
            }
        }
        m[15] = 1.0f;
        const cuttinggl::InverseView inv = cuttinggl::invertModelView(m);
        // Model to eye and back gives the model point again.
        const float p[3] = {entry(random) * 50.0f, entry(random) * 50.0f, entry(random) * 50.0f};
        float e[3];
        for (int r = 0; r < 3; ++r) {
            e[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
        }
        // Cofactor inverses of badly conditioned matrices lose digits: keep to sound ones.
        double det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
                     m[8] * (m[1] * m[6] - m[5] * m[2]);
        if (std::fabs(det) < 0.5) {
            continue;
        }
        for (int r = 0; r < 3; ++r) {
            const float back = inv[r * 4] * e[0] + inv[r * 4 + 1] * e[1] + inv[r * 4 + 2] * e[2] + inv[r * 4 + 3];
            EXPECT_NEAR(back, p[r], 1e-5f * 50.0f * 20.0f) << "trial " << trial;
        }
    }
    // The identity's inverse is itself, to 1e-5.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, -4, 5, 1};
    const cuttinggl::InverseView inv = cuttinggl::invertModelView(identity);
    const float expected[12] = {1, 0, 0, -3, 0, 1, 0, 4, 0, 0, 1, -5};
    for (int i = 0; i < 12; ++i) {
        EXPECT_NEAR(inv[i], expected[i], 1e-5f);
    }
    const float singular[16] = {1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(cuttinggl::invertModelView(singular)[0], FLT_MAX);
}

// Where the corners of a screen rectangle land on a wall's plane along the view, by a
// separate reckoning: the eye point plus t times the view direction meets the plane.
struct Landing {
    double along, z;
};

Landing land(const float m[16], bool yWall, float plane, double ex, double ey)
{
    // Model point of eye (ex, ey, ez): solve R p = e - t by Cramer's rule for two ez values.
    const auto model = [m](double x, double y, double z) {
        const double e[3] = {x - m[12], y - m[13], z - m[14]};
        const auto det3 = [](const double a[3][3]) {
            return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                   a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        };
        double r[3][3];
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                r[i][j] = m[j * 4 + i];
            }
        }
        const double d = det3(r);
        std::array<double, 3> p{};
        for (int k = 0; k < 3; ++k) {
            double s[3][3];
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    s[i][j] = j == k ? e[i] : r[i][j];
                }
            }
            p[static_cast<std::size_t>(k)] = det3(s) / d;
        }
        return p;
    };
    const auto a = model(ex, ey, 0.0);
    const auto b = model(ex, ey, 1.0);
    const int across = yWall ? 1 : 0;
    const double t = (plane - a[static_cast<std::size_t>(across)]) / (b[static_cast<std::size_t>(across)] - a[static_cast<std::size_t>(across)]);
    const int alongAxis = yWall ? 0 : 1;
    return {a[static_cast<std::size_t>(alongAxis)] + t * (b[static_cast<std::size_t>(alongAxis)] - a[static_cast<std::size_t>(alongAxis)]),
            a[2] + t * (b[2] - a[2])};
}

struct WallCase {
    const char* name;
    std::function<void(ViewState&)> turn;
};

TEST(SelectWallProcs, ChoosesTheCornersThatReachTheEndsOfTheWallAndTiltsByP1)
{
    const WallCase cases[] = {
        {"iso", [](ViewState&) {}},
        {"front left", [](ViewState& v) { v.rotate(60, 10); }},
        {"below", [](ViewState& v) { v.rotate(10, 140); }},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        zmap::CStockGrid grid;
        cuttingtest::makeStock(grid, 80, 60, 1.0f, 0.0f, -20.0f);
        ViewState view = fitted(StandardView::Iso, grid);
        c.turn(view);
        const float* m = view.modelView().data();
        const auto faces = cuttinggl::faceVisibility(m, grid);
        const auto walls = cuttinggl::selectWallProcs(cuttinggl::invertModelView(m), faces, grid);
        for (const bool yWall : {true, false}) {
            const bool visible = yWall ? (faces.wallMaxY || faces.wallMinY) : (faces.wallMaxX || faces.wallMinX);
            ASSERT_TRUE(visible);
            const float plane = yWall ? (faces.wallMaxY ? grid.m_BlankMaxY : grid.m_BlankMinY)
                                      : (faces.wallMaxX ? grid.m_BlankMaxX : grid.m_BlankMinX);
            // The rectangle's corners (x max, y max), (x min, y min), (x max, y min), (x min, y max).
            const Landing c1 = land(m, yWall, plane, 100, 100), c2 = land(m, yWall, plane, -100, -100);
            const Landing c3 = land(m, yWall, plane, 100, -100), c4 = land(m, yWall, plane, -100, 100);
            const double diagonalSpan = std::fabs(c1.along - c2.along);
            const double antiSpan = std::fabs(c3.along - c4.along);
            const WallVariant chosen = yWall ? (faces.wallMaxY ? walls.maxY : walls.minY)
                                             : (faces.wallMaxX ? walls.maxX : walls.minX);
            EXPECT_EQ(chosen, diagonalSpan >= antiSpan ? WallVariant::Diagonal : WallVariant::AntiDiagonal)
                << (yWall ? "y wall" : "x wall");
            // P1 = (100, 100), P2 = (100, -100), P3 = (-100, 100): the tilt when P1 is lowest or highest.
            const bool tilt = (c1.z < c3.z && c1.z <= c4.z) || (c1.z >= c3.z && c1.z >= c4.z);
            EXPECT_EQ(yWall ? walls.yWallTilt : walls.xWallTilt, tilt) << (yWall ? "y wall" : "x wall");
        }
    }
}

struct StrategyCase {
    const char* name;
    int aux;
    bool pixelBuffers;
    const char* vendor;
    bool accelerate;
    cuttinggl::ReadbackStrategy expected;
};

TEST(ReadbackStrategy, FirstMatchOfTheTable)
{
    using S = cuttinggl::ReadbackStrategy;
    const StrategyCase cases[] = {
        {"no acceleration, though aux buffers", 2, true, "Mesa", false, S::SystemMemory},
        {"no acceleration, though pixel buffers", 0, true, "Intel", false, S::SystemMemory},
        {"aux buffers", 1, true, "Intel", true, S::AuxBuffer},
        {"pixel buffers", 0, true, "Intel Open Source", true, S::PixelBuffer},
        {"intel in any case", 0, false, "Mesa/X.org iNtEl", true, S::Intel},
        {"upper case", 0, false, "INTEL", true, S::Intel},
        {"otherwise", 0, false, "Mesa", true, S::Plain},
    };
    for (const StrategyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cuttinggl::chooseReadbackStrategy({c.aux, c.pixelBuffers, c.vendor}, c.accelerate), c.expected);
    }
}

}  // namespace

namespace {

using cuttinggl::ChangedExtent;
using cuttinggl::TileRange;

// 301 x 31 samples at cell 1: ten tiles of 30 cells in one row.
struct TenTiles {
    TenTiles()
    {
        cuttingtest::makeStock(grid, 301, 31, 1.0f, 0.0f, -20.0f);
        grid.m_HalfFootprint = kHalf;
        built = tiles.build(grid, savedView(fitted(StandardView::Top, grid)), 1);
    }
    cuttinggl::TileSelection select(float xMin, float xMax, float yMin = 10.0f, float yMax = 12.0f) const
    {
        ChangedExtent e;
        e.grow(xMin, xMax, yMin, yMax);
        return cuttinggl::selectTileRange(e, grid.m_CellSize, kHalf, grid.m_Rows, grid.m_Cols, tiles);
    }
    static constexpr int kHalf = 4;
    zmap::CStockGrid grid;
    TileLayout tiles;
    bool built = false;
};

TEST(SelectTileRange, AnExtentJustOffTheLowEdgeStillReachesTheFirstColumn)
{
    TenTiles t;
    ASSERT_TRUE(t.built);
    ASSERT_EQ(t.tiles.tileCols(), 10);
    // The range reaches half the footprint and 2 cells beyond the extent, truncated toward 0.
    struct Case {
        float xMax;  // cells below the grid's low x edge, negative
        bool selects;
    };
    const float h = static_cast<float>(TenTiles::kHalf);
    const Case cases[] = {
        {-1.0f, true}, {-h, true}, {-(h + 1.0f), true}, {-(h + 1.5f), false}, {-(h + 2.0f), false},
        {-(h + 10.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xMax);
        const cuttinggl::TileSelection s = t.select(c.xMax - 3.0f, c.xMax);
        EXPECT_FALSE(s.tooMany);
        EXPECT_EQ(!s.range.empty(), c.selects);
        if (c.selects) {
            EXPECT_EQ(s.range.firstCol, 0);
            EXPECT_EQ(s.range.lastCol, 0);
        }
    }
}

TEST(SelectTileRange, SevenOfTenTilesIsIncrementalEightIsFull)
{
    TenTiles t;
    ASSERT_TRUE(t.built);
    EXPECT_FLOAT_EQ(t.tiles.fullRedrawTiles(), 7.0f);
    // Tiles 1..7 and 1..8: the extent held 6 cells (half footprint and 2) inside each end.
    const cuttinggl::TileSelection seven = t.select(36.0f, 233.0f);
    EXPECT_FALSE(seven.tooMany);
    EXPECT_EQ(seven.range.firstCol, 1);
    EXPECT_EQ(seven.range.lastCol, 7);
    EXPECT_EQ(seven.range.count(), 7);
    const cuttinggl::TileSelection eight = t.select(36.0f, 263.0f);
    EXPECT_TRUE(eight.tooMany);
}

TEST(SelectTileRange, NoExtentOrOneOffTheGridSelectsNothing)
{
    TenTiles t;
    ASSERT_TRUE(t.built);
    EXPECT_TRUE(cuttinggl::selectTileRange({}, 1.0f, 4, t.grid.m_Rows, t.grid.m_Cols, t.tiles).range.empty());
    EXPECT_TRUE(t.select(400.0f, 420.0f).range.empty());          // beyond the high x edge
    EXPECT_TRUE(t.select(10.0f, 20.0f, 60.0f, 70.0f).range.empty());  // beyond the high y edge
    // The whole tile row and its last tile column held to the grid.
    const cuttinggl::TileSelection last = t.select(290.0f, 350.0f);
    EXPECT_EQ(last.range.firstCol, 9);
    EXPECT_EQ(last.range.lastCol, 9);
    EXPECT_EQ(last.range.lastRow, 0);
}

}  // namespace
