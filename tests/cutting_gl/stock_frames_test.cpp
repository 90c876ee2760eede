// The tiled renderer's frames under Xvfb: what an incremental frame redraws, that it shows
// what a full redraw shows for every way of keeping the image, the tool drawn over it and
// taken away, holes seen from below, and the tool's lists.
#include "tests/controls/viewport_fixture.h"
#include "tests/cutting_gl/frame_window.h"
#include "tests/cutting_gl/stock_fixture.h"

#include "zmap/stock_display.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <gtest/gtest.h>

#include <set>

using cuttinggl::FrameKind;
using cuttinggl::ReadbackProbe;
using cuttingtest::FrameWindow;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
const QColor kBackground(0, 0, 51);

// Pixels of a that the same place of b, or a neighbour of it, does not show: what differs
// beyond the triangles' edges.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) {
        return a.width() * a.height();
    }
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y) && !controlstest::colourNear(b, x, y, a.pixelColor(x, y), 1)) {
                ++count;
            }
        }
    }
    return count;
}

zmap::StockExtent extent(float x0, float x1, float y0, float y1, bool through = false)
{
    return {x0, x1, y0, y1, through};
}

// A ball mill of diameter 10, length 30, with a shank and a holder, each in its colour.
zmap::ToolShape ballWithShankAndHolder(std::uint8_t mode = 1)
{
    zmap::ToolShape tool;
    tool.kind = zmap::kBallTool;
    tool.dims = {10.0f, 0.0f, 0.0f, 30.0f};
    tool.displayMode = mode;
    tool.colour = 0x0000FF;  // red
    tool.shank = {true, mode, 0x00FF00, {16.0f, 10.0f, 5.0f, 20.0f}};
    tool.holder = {true, mode, 0xFF0000, {40.0f, 30.0f, 5.0f, 25.0f}};
    return tool;
}

struct Stock {
    explicit Stock(int cols = 151, int rows = 121)
    {
        cuttingtest::makeStock(grid, cols, rows, 1.0f, 0.0f, -30.0f);
        grid.m_HalfFootprint = 5;
    }
    // Cuts a pocket of the given depth, as a kernel would, and reports its extent.
    void cut(FrameWindow& w, int c0, int c1, int r0, int r1, float h)
    {
        {
            std::unique_lock lock(grid.gridMutex());
            cuttingtest::cutBox(grid, c0, c1, r0, r1, h);
        }
        w.renderer.AddChangedExtent(extent(static_cast<float>(c0), static_cast<float>(c1), static_cast<float>(r0),
                                           static_cast<float>(r1), h <= grid.m_BlankMinZ));
    }
    zmap::CStockGrid grid;
};

void fit(FrameWindow& w, const zmap::CStockGrid& g, void (controls::COpenGLViewport::*view)())
{
    w.viewport.SetSceneBox(g.m_BlankMinX, g.m_BlankMaxX, g.m_BlankMinY, g.m_BlankMaxY, g.m_BlankMinZ, 40.0f);
    (w.viewport.*view)();
    w.viewport.ZoomToFit();
}

struct StrategyCase {
    const char* name;
    bool accelerate;
    ReadbackProbe probe;
    cuttinggl::ReadbackStrategy expected;
};

TEST(StockFrames, ThreeIncrementalFramesShowWhatAFullRedrawShowsForEveryStrategy)
{
    using enum cuttinggl::ReadbackStrategy;
    const StrategyCase cases[] = {
        {"memory", false, {0, true, "Mesa"}, SystemMemory},
        {"pixel-pack buffer", true, {0, true, "Mesa"}, PixelBuffer},
        {"second framebuffer (aux)", true, {1, false, "Mesa"}, AuxBuffer},
        {"second framebuffer (intel)", true, {0, false, "Intel"}, Intel},
        {"second framebuffer (plain)", true, {0, false, "Mesa"}, Plain},
    };
    for (const StrategyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Stock stock;
        FrameWindow w(stock.grid, kWidth, kHeight);
        w.renderer.SetOptions(true, false, c.accelerate);
        const ReadbackProbe probe = c.probe;
        w.renderer.SetProbe([probe] { return probe; });
        w.tool.SetTool(ballWithShankAndHolder());
        fit(w, stock.grid, &controls::COpenGLViewport::ViewIso);
        w.renderer.ToolMoved(20.0f, 20.0f, 0.0f);
        const QImage first = w.paintOnce();
        ASSERT_EQ(w.renderer.Strategy(), c.expected);
        ASSERT_EQ(w.lastKind, FrameKind::Full);
        // Three batches, each a pocket under the tool, each its own frame.
        const int pockets[3][4] = {{20, 35, 20, 30}, {60, 80, 40, 55}, {100, 120, 80, 100}};
        const float depths[3] = {-5.0f, -12.0f, -8.0f};
        for (int i = 0; i < 3; ++i) {
            stock.cut(w, pockets[i][0], pockets[i][1], pockets[i][2], pockets[i][3], depths[i]);
            w.renderer.ToolMoved(static_cast<float>(pockets[i][1]), static_cast<float>(pockets[i][3]), depths[i]);
            w.paintOnce();
            EXPECT_EQ(w.lastKind, FrameKind::Incremental) << i;
            EXPECT_FALSE(w.renderer.RedrawnTiles().empty()) << i;
        }
        const QImage incremental = w.last;
        const QImage full = w.paintOnce();  // no frame due: the whole stock, the tool where it was
        EXPECT_EQ(w.lastKind, FrameKind::Full);
        EXPECT_NE(first, incremental);  // the pockets and the tool's move show
        EXPECT_LT(differingPixels(incremental, full), 20);
        EXPECT_LT(differingPixels(full, incremental), 20);
    }
}

TEST(StockFrames, ABatchAboveTheBlankMovesOnlyTheToolAndLeavesNoTrace)
{
    Stock stock;
    FrameWindow w(stock.grid, kWidth, kHeight);
    w.renderer.SetOptions(true, false, true);
    w.tool.SetTool(ballWithShankAndHolder());
    fit(w, stock.grid, &controls::COpenGLViewport::ViewIso);
    w.renderer.ToolMoved(20.0f, 100.0f, 5.0f);
    const QImage before = w.paintOnce();
    // Rapid moves above the top report no extent, only the tool's position.
    w.renderer.ToolMoved(120.0f, 20.0f, 5.0f);
    const QImage moved = w.paintOnce();
    EXPECT_EQ(w.lastKind, FrameKind::Incremental);
    EXPECT_TRUE(w.renderer.RedrawnTiles().empty());
    EXPECT_NE(before, moved);
    // Without the tool, the stock shows exactly as before.
    w.renderer.SetOptions(false, false, true);
    const QImage bare = w.paintOnce();
    w.renderer.SetOptions(true, false, true);
    EXPECT_LT(differingPixels(moved, w.paintOnce()), 1);
    int traces = 0;
    for (int y = 0; y < bare.height(); ++y) {
        for (int x = 0; x < bare.width(); ++x) {
            const QRgb p = moved.pixel(x, y);
            // Where the tool stands now nothing of the stock is expected to match.
            traces += (p != bare.pixel(x, y) && before.pixel(x, y) != bare.pixel(x, y)) ? 1 : 0;
        }
    }
    EXPECT_EQ(traces, 0);  // no pixel that the tool covered before still shows it
}

TEST(StockFrames, AnIncrementalFrameRedrawsTheRangeAndTheTilesTouchingItsRectangleOnly)
{
    // 5 x 5 tiles seen from the top: a tile's neighbours share its borders on screen.
    Stock stock(151, 151);
    FrameWindow w(stock.grid, kWidth, kHeight);
    w.renderer.SetOptions(false, false, true);
    fit(w, stock.grid, &controls::COpenGLViewport::ViewTop);
    w.paintOnce();
    ASSERT_EQ(w.renderer.Tiles().tileCols(), 5);
    // Well inside tile (2, 2): cells 70..80 widened by 5 + 2 stay within 60..90.
    stock.cut(w, 70, 80, 70, 80, -10.0f);
    w.renderer.ToolMoved(75.0f, 75.0f, -10.0f);
    w.paintOnce();
    ASSERT_EQ(w.lastKind, FrameKind::Incremental);
    const std::set<std::array<int, 2>> redrawn(w.renderer.RedrawnTiles().begin(), w.renderer.RedrawnTiles().end());
    std::set<std::array<int, 2>> expected;
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            expected.insert({i, j});
        }
    }
    EXPECT_EQ(redrawn, expected);
    EXPECT_EQ(w.renderer.RedrawnTiles().size(), 9u);  // each once
    EXPECT_TRUE(w.renderer.PendingExtent().empty());
}

TEST(StockFrames, TwoBatchesInOnePaintShowWhatTwoPaintsShow)
{
    QImage images[2];
    for (int paints = 1; paints <= 2; ++paints) {
        Stock stock;
        FrameWindow w(stock.grid, kWidth, kHeight);
        w.renderer.SetOptions(true, false, true);
        w.tool.SetTool(ballWithShankAndHolder());
        fit(w, stock.grid, &controls::COpenGLViewport::ViewIso);
        w.renderer.ToolMoved(10.0f, 10.0f, 0.0f);
        w.paintOnce();
        stock.cut(w, 20, 40, 20, 40, -6.0f);
        w.renderer.ToolMoved(40.0f, 40.0f, -6.0f);
        if (paints == 2) {
            w.paintOnce();
        }
        stock.cut(w, 60, 75, 40, 55, -9.0f);
        w.renderer.ToolMoved(75.0f, 55.0f, -9.0f);
        images[paints - 1] = w.paintOnce();
        EXPECT_EQ(w.lastKind, FrameKind::Incremental);
    }
    EXPECT_LT(differingPixels(images[0], images[1]), 20);
    EXPECT_LT(differingPixels(images[1], images[0]), 20);
}

TEST(StockFrames, FromBelowAThroughCutShowsTheBackgroundAfterTheNextFrame)
{
    Stock stock;
    FrameWindow w(stock.grid, kWidth, kHeight);
    w.renderer.SetOptions(false, false, true);
    fit(w, stock.grid, &controls::COpenGLViewport::ViewBottom);
    w.paintOnce();
    ASSERT_TRUE(w.renderer.Faces().bottom);
    const auto holeCentre = [&] {
        float x = 75.0f, y = 60.0f, z = -30.0f;
        w.viewport.ModelToEye(&x, &y, &z);
        return QPoint(kWidth / 2 + static_cast<int>(x), kHeight / 2 - static_cast<int>(y));
    };
    const QPoint p = holeCentre();
    EXPECT_NE(w.last.pixelColor(p), kBackground);  // the bottom
    stock.cut(w, 65, 85, 50, 70, -31.0f);          // through the bottom
    EXPECT_TRUE(w.renderer.HolePending());
    w.renderer.ToolMoved(75.0f, 60.0f, -31.0f);
    const QImage after = w.paintOnce();
    EXPECT_EQ(w.lastKind, FrameKind::Incremental);
    EXPECT_FALSE(w.renderer.HolePending());
    EXPECT_EQ(after.pixelColor(p), kBackground);
    // The full redraw agrees.
    EXPECT_EQ(w.paintOnce().pixelColor(p), kBackground);
}

TEST(StockFrames, AHolePendsOnlyWhenTheBottomShows)
{
    Stock stock;
    FrameWindow w(stock.grid, kWidth, kHeight);
    fit(w, stock.grid, &controls::COpenGLViewport::ViewIso);
    w.paintOnce();
    w.renderer.AddChangedExtent(extent(1, 2, 1, 2, true));
    EXPECT_FALSE(w.renderer.HolePending());
}

}  // namespace
