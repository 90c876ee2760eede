// The stock painter drawn under Xvfb and read back: a 200 x 100 grid with a pocket and a
// hole through it, from above, from below and turned, as lists built in bands and drawn
// at once.
#include "tests/controls/viewport_fixture.h"
#include "tests/cutting_gl/stock_fixture.h"

#include "cutting/gl/gl_strip_emitter.h"
#include "cutting/gl/stock_painter.h"

#include <QTest>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

using controls::COpenGLViewport;
using controlstest::ViewportWindow;

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 300;
const cuttinggl::Rgb kStock{1.0f, 0.0f, 0.0f};
const cuttinggl::Rgb kCut{0.0f, 1.0f, 0.0f};

// A face turned straight to the viewer under the viewport's light: the colour plus the
// ambient light on the default ambient material (0.8 x 0.2).
QColor litFacing(const cuttinggl::Rgb& c)
{
    const auto channel = [](float v) { return std::clamp(static_cast<int>(std::lround((v + 0.16f) * 255.0f)), 0, 255); };
    return QColor(channel(c[0]), channel(c[1]), channel(c[2]));
}

bool near(QRgb pixel, const QColor& wanted, int tolerance = 3)
{
    return std::abs(qRed(pixel) - wanted.red()) <= tolerance && std::abs(qGreen(pixel) - wanted.green()) <= tolerance &&
           std::abs(qBlue(pixel) - wanted.blue()) <= tolerance;
}

class StockScene {
public:
    explicit StockScene(const cuttingtest::Margins& margin = {}) : window(kWidth, kHeight)
    {
        cuttingtest::makeStock(grid, 200, 100, 1.0f, 0.0f, -20.0f, margin);
        cuttingtest::cutBox(grid, 30, 70, 60, 85, -5.0f);     // a pocket, left and high
        cuttingtest::cutBox(grid, 130, 160, 20, 40, -30.0f);  // a hole through, right and low
        painter.SetColours(kStock, kCut);
        window.viewport().SetSceneBox(grid.m_BlankMinX, grid.m_BlankMaxX, grid.m_BlankMinY, grid.m_BlankMaxY,
                                      grid.m_BlankMinZ, grid.m_BlankMaxZ);
        window.scene = [this](COpenGLViewport& viewport) {
            if (immediate) {
                drawImmediately();
            } else {
                painter.Paint(viewport.View());
            }
        };
    }
    ~StockScene()
    {
        window.makeCurrent();
        painter.Release();
        window.doneCurrent();
    }

    // Rebuilds the lists and paints until the last piece is in.
    QImage builtPixels()
    {
        painter.RebuildStockList();
        QImage image = window.pixels();
        for (int frame = 0; frame < 10000 && painter.IsDrawing(); ++frame) {
            image = window.pixels();
        }
        EXPECT_TRUE(painter.HasStockList());
        return image;
    }

    // The window position of a model point.
    QPoint at(float x, float y, float z)
    {
        window.viewport().ModelToEye(&x, &y, &z);
        return {kWidth / 2 + static_cast<int>(std::lround(x)), kHeight / 2 - static_cast<int>(std::lround(y))};
    }

    void view(void (COpenGLViewport::*standard)())
    {
        (window.viewport().*standard)();
        window.viewport().ZoomToFit();
    }

    ViewportWindow window;
    zmap::CStockGrid grid;
    cuttinggl::CStockPainter painter{grid};
    bool immediate = false;

private:
    // The whole list drawn straight, under the light the painter's lists are called with.
    void drawImmediately()
    {
        glShadeModel(GL_FLAT);
        glPushAttrib(GL_LIGHTING_BIT);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glColorMaterial(GL_FRONT, GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        cuttinggl::GlStripEmitter gl;
        painter.DrawStockList(gl);
        glDisable(GL_COLOR_MATERIAL);
        glPopAttrib();
    }
};

TEST(StockPixels, FromAboveThePocketShowsTheCutColourWhereItIsAndTheHoleTheBackground)
{
    StockScene scene;
    ASSERT_TRUE(scene.window.initialised());
    scene.view(&COpenGLViewport::ViewTop);
    const QImage image = scene.builtPixels();
    const QColor stock = litFacing(kStock), cut = litFacing(kCut);

    const QPoint pocket = scene.at(50.0f, 72.0f, -5.0f);
    // From above, x runs right and y up: the pocket lies left of the middle and above it.
    EXPECT_LT(pocket.x(), kWidth / 2);
    EXPECT_LT(pocket.y(), kHeight / 2);
    EXPECT_TRUE(near(image.pixel(pocket), cut)) << std::hex << image.pixel(pocket);
    // Its mirror images in x and in y are uncut stock.
    EXPECT_TRUE(near(image.pixel(scene.at(149.0f, 72.0f, 0.0f)), stock));
    EXPECT_TRUE(near(image.pixel(scene.at(50.0f, 27.0f, 0.0f)), stock));
    EXPECT_TRUE(near(image.pixel(scene.at(100.0f, 50.0f, 0.0f)), stock));

    const QPoint hole = scene.at(145.0f, 30.0f, 0.0f);
    EXPECT_GT(hole.x(), kWidth / 2);
    EXPECT_GT(hole.y(), kHeight / 2);
    EXPECT_EQ(image.pixel(hole), QColor(Qt::black).rgb());
    EXPECT_TRUE(near(image.pixel(scene.at(50.0f, 30.0f, 0.0f)), stock));
}

TEST(StockPixels, FromBelowTheHoleShowsTheBackgroundAndThePocketIsHidden)
{
    StockScene scene;
    scene.view(&COpenGLViewport::ViewBottom);
    const QImage image = scene.builtPixels();
    const QColor stock = litFacing(kStock);
    EXPECT_EQ(image.pixel(scene.at(145.0f, 30.0f, -20.0f)), QColor(Qt::black).rgb());
    EXPECT_TRUE(near(image.pixel(scene.at(50.0f, 72.0f, -20.0f)), stock));
    EXPECT_TRUE(near(image.pixel(scene.at(100.0f, 50.0f, -20.0f)), stock));
    // Seen from below x still runs right, y now down.
    EXPECT_LT(scene.at(145.0f, 30.0f, -20.0f).y(), kHeight / 2);
}

TEST(StockPixels, ListsBuiltInBandsDrawWhatImmediateDrawingDraws)
{
    StockScene scene;
    scene.view(&COpenGLViewport::ViewIso);
    scene.painter.SetBandCells(2000);  // ten row pairs a band
    const QImage banded = scene.builtPixels();
    EXPECT_EQ(scene.painter.StockLists().size(), 10u + 1u + 10u + 1u);
    scene.immediate = true;
    const QImage straight = scene.window.pixels();
    int differing = 0, stockPixels = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            differing += banded.pixel(x, y) != straight.pixel(x, y);
            stockPixels += banded.pixel(x, y) != QColor(Qt::black).rgb();
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(stockPixels, kWidth * kHeight / 10);
}

// A finely cut stock as a long program leaves it, a few cells to the pixel: pockets with
// level floors at many depths, ramps, and holes through. The lists draw its planar
// rectangles with fewer triangles; the picture must not change by a pixel.
TEST(StockPixels, ListsOfAFinelyCutStockDrawWhatImmediateDrawingDraws)
{
    const struct {
        const char* name;
        void (*turn)(controls::ViewState&);
    } views[] = {
        {"iso", [](controls::ViewState&) {}},
        {"turned", [](controls::ViewState& v) { v.rotate(37, -11); }},
        {"below", [](controls::ViewState& v) { v.rotate(10, 140); }},
    };
    StockScene scene;
    cuttingtest::makeStock(scene.grid, 480, 300, 0.25f, 0.0f, -20.0f, {1.0f, 2.0f, 0.0f, 3.0f});
    std::mt19937 random(11);
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int box = 0; box < 300; ++box) {
        const int c0 = pick(0, 470), r0 = pick(0, 290);
        const int c1 = std::min(c0 + pick(1, 60), 479), r1 = std::min(r0 + pick(1, 40), 299);
        const float depth = -0.5f * static_cast<float>(pick(1, 20));
        const bool ramp = box % 5 == 0;
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                cuttingtest::setHeight(scene.grid, c, r, ramp ? depth - 0.05f * static_cast<float>(c - c0) : depth);
            }
        }
    }
    cuttingtest::cutBox(scene.grid, 200, 230, 100, 140, -25.0f);  // through
    scene.window.viewport().SetSceneBox(scene.grid.m_BlankMinX, scene.grid.m_BlankMaxX, scene.grid.m_BlankMinY,
                                        scene.grid.m_BlankMaxY, scene.grid.m_BlankMinZ, scene.grid.m_BlankMaxZ);
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        scene.immediate = false;
        scene.view(&COpenGLViewport::ViewIso);
        scene.window.viewport().ChangeView(v.turn);
        ASSERT_LT(scene.window.viewport().Zoom() * scene.grid.m_CellSize, 1.0f);
        const QImage lists = scene.builtPixels();
        scene.immediate = true;
        const QImage straight = scene.window.pixels();
        int differing = 0, cutPixels = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                differing += lists.pixel(x, y) != straight.pixel(x, y);
                cutPixels += qGreen(lists.pixel(x, y)) > qRed(lists.pixel(x, y));
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(cutPixels, kWidth * kHeight / 20);
    }
}

TEST(StockPixels, WhileTheListsAreBuiltTheLevelOfDetailStandsIn)
{
    StockScene scene;
    scene.view(&COpenGLViewport::ViewTop);
    scene.painter.SetBandCells(2000);
    scene.painter.SetFrameCompileBudget(std::chrono::milliseconds{0});  // a piece a frame
    scene.painter.RebuildStockList();
    const QImage first = scene.window.pixels();
    EXPECT_TRUE(scene.painter.IsDrawing());
    EXPECT_GT(scene.painter.DrawnCells(), 0);
    EXPECT_LT(scene.painter.DrawnCells(), scene.painter.TotalCells());
    EXPECT_TRUE(near(first.pixel(scene.at(50.0f, 72.0f, -5.0f)), litFacing(kCut)));
    EXPECT_EQ(first.pixel(scene.at(145.0f, 30.0f, 0.0f)), QColor(Qt::black).rgb());
    // A new cut drops the unfinished bands.
    scene.painter.DropStockList();
    EXPECT_FALSE(scene.painter.IsDrawing());
    EXPECT_FALSE(scene.painter.HasStockList());
}

struct CulledCase {
    const char* name;
    void (COpenGLViewport::*view)();
};

TEST(StockPixels, CulledDrawingShowsWhatTheListsShow)
{
    const CulledCase cases[] = {
        {"above", &COpenGLViewport::ViewTop},
        {"iso", &COpenGLViewport::ViewIso},
        {"below", &COpenGLViewport::ViewBottom},
    };
    for (const CulledCase& c : cases) {
        SCOPED_TRACE(c.name);
        StockScene scene({6.0f, 3.0f, 4.0f, 5.0f});
        cuttingtest::cutBox(scene.grid, 90, 95, 0, 99, -30.0f);  // a slot through, edge to edge
        scene.view(c.view);
        ASSERT_GE(scene.window.viewport().Zoom() * scene.grid.m_CellSize, 2.0f);  // step 1
        const QImage lists = scene.builtPixels();
        scene.painter.SetSpaceSaving(true);
        scene.painter.RebuildStockList();
        ASSERT_TRUE(scene.painter.CullBlocks().has_value());
        const QImage culled = scene.window.pixels();
        EXPECT_FALSE(scene.painter.HasStockList());
        int differing = 0, shown = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                shown += lists.pixel(x, y) != QColor(Qt::black).rgb();
                differing += !near(lists.pixel(x, y), QColor::fromRgb(culled.pixel(x, y)), 2);
            }
        }
        EXPECT_GT(shown, kWidth * kHeight / 10);
        // Edge pixels aside: the blocks' lead-in cells draw some edges twice.
        EXPECT_LE(differing, shown / 200) << differing << " of " << shown;
    }
}

}  // namespace
