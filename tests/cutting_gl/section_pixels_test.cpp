// The section view drawn under Xvfb and read back: the half on the normal's side drawn as
// before, the cut face filled in the section colour and lit as a face turned toward the
// removed side, a pocket's walls seen through the cut, nothing capped when the plane misses
// the stock, the plane square at rest and not while the view moves, and the stencil left
// all zero after every frame.
#include "tests/controls/viewport_fixture.h"
#include "tests/cutting_gl/stock_fixture.h"
#include "tests/support/recording_prompt.h"

#include "cutting/gl/cut_scene.h"
#include "zmap/cutting_model.h"

#include <QTest>

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

using controls::COpenGLViewport;
using controlstest::ViewportWindow;
using cuttinggl::CCutScene;
using cuttinggl::Rgb;
using cuttinggl::SectionParameters;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
const Rgb kStock{1.0f, 0.0f, 0.0f};
const Rgb kCut{0.0f, 1.0f, 0.0f};
constexpr unsigned kMagenta = 0xFF00FF;  // red in the low byte
// The axis triad in the lower left corner is left out of the counts.
constexpr int kAxesCorner = 100;

struct Px {
    int r, g, b;
};

Px px(QRgb p) { return {qRed(p), qGreen(p), qBlue(p)}; }

// The section colour, magenta, lit: red and blue alike, no green.
bool isSection(const Px& p) { return p.r > 60 && p.b > 60 && std::abs(p.r - p.b) < 20 && p.g * 2 < p.r; }
bool isStock(const Px& p) { return p.r > 60 && p.g * 2 < p.r && p.b * 2 < p.r; }
bool isCut(const Px& p) { return p.g > 60 && p.r * 2 < p.g && p.b * 2 < p.g; }
// The plane square over the black background.
bool isPlaneBlue(const Px& p) { return p.b > 60 && p.r < 30 && p.g < 30; }

class SectionWindow {
public:
    SectionWindow() : window(kWidth, kHeight)
    {
        scene.SetColours(kStock, kCut, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f});
        window.scene = [this](COpenGLViewport&) {
            scene.Paint(cuttinggl::kStockCulled);
            readStencil();
        };
        scene.SetBlankBox(0.0f, 100.0f, 0.0f, 50.0f, 0.0f, -20.0f);
        cuttingtest::makeStock(model, 101, 51, 1.0f, 0.0f, -20.0f);
    }
    ~SectionWindow()
    {
        window.makeCurrent();
        scene.Release();
        window.doneCurrent();
    }

    // A pocket 5 deep over x 20..40, y 15..35.
    void cutPocket() { cuttingtest::cutBox(model, 20, 40, 15, 35, -5.0f); }
    void show()
    {
        scene.Painter().StockChanged();
        scene.Painter().BuildCullBlocks();
        scene.ShowCutStock(true);
        window.viewport().SetSceneBox(-10.0f, 110.0f, -10.0f, 60.0f, -20.0f, 0.0f);
        window.viewport().ViewIso();
        window.viewport().ZoomToFit();
    }
    void section(std::array<float, 3> point, std::array<float, 3> normal, bool plane = false)
    {
        scene.SetSection({point, normal, 150.0f, plane ? 1.0f : 0.0f, kMagenta});
    }
    QImage frame() { return window.pixels(); }
    Px at(const QImage& image, float x, float y, float z)
    {
        window.viewport().ModelToEye(&x, &y, &z);
        return px(
            image.pixel(kWidth / 2 + static_cast<int>(std::lround(x)), kHeight / 2 - static_cast<int>(std::lround(y))));
    }
    template <class Kind>
    int count(const QImage& image, Kind kind) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if ((x >= kAxesCorner || y < image.height() - kAxesCorner) && kind(px(image.pixel(x, y)))) {
                    ++n;
                }
            }
        }
        return n;
    }
    // Stencil values other than zero after the last frame.
    long stencilMarks() const
    {
        return std::count_if(m_stencil.begin(), m_stencil.end(), [](auto v) { return v != 0; });
    }
    // The model's z axis toward the viewer; y away from it, so the viewer is on the -y side.
    const float* modelView() { return m_modelView.data(); }

    ViewportWindow window;
    zmap::NullStockDisplay display;
    testsupport::RecordingPrompt prompt;
    zmap::CCuttingModel model{display, prompt, 0.001f};
    CCutScene scene{window.viewport(), model};

private:
    void readStencil()
    {
        m_stencil.assign(static_cast<std::size_t>(kWidth) * kHeight, 0xFF);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, m_stencil.data());
        const controls::ViewState view = window.viewport().View();
        std::copy(view.modelView().begin(), view.modelView().end(), m_modelView.begin());
    }
    std::vector<unsigned char> m_stencil;
    std::array<float, 16> m_modelView{};
};

TEST(SectionPixels, APlaneThroughTheMiddleSeenFromTheRemovedSideKeepsOneHalfAndFillsTheCutFace)
{
    SectionWindow s;
    ASSERT_TRUE(s.window.initialised());
    s.show();
    const QImage whole = s.frame();
    ASSERT_GT(s.modelView()[10], 0.0f);
    ASSERT_LT(s.modelView()[6], 0.0f) << "the iso view looks from the -y side";
    // The front wall, turned toward -y as the cut face will be.
    const Px wall = s.at(whole, 50.0f, 0.0f, -10.0f);
    ASSERT_TRUE(isStock(wall));

    s.section({50.0f, 25.0f, -10.0f}, {0.0f, 1.0f, 0.0f});
    const QImage cut = s.frame();
    EXPECT_EQ(s.stencilMarks(), 0);
    // The half on the normal's side as before.
    EXPECT_TRUE(isStock(s.at(cut, 50.0f, 40.0f, 0.0f)));
    EXPECT_TRUE(isStock(s.at(cut, 100.0f, 40.0f, -10.0f)));
    // The cut face: the section colour, as bright as a stock face turned the same way.
    for (const float x : {5.0f, 50.0f, 95.0f}) {
        for (const float z : {-2.0f, -10.0f, -18.0f}) {
            const Px p = s.at(cut, x, 25.0f, z);
            EXPECT_TRUE(isSection(p)) << x << ' ' << z << ": " << p.r << ',' << p.g << ',' << p.b;
            EXPECT_NEAR(p.r, wall.r, 12) << x << ' ' << z;
        }
    }
    // The removed half's front wall is gone.
    EXPECT_FALSE(isStock(s.at(cut, 50.0f, 0.0f, -10.0f)));
    EXPECT_GT(s.count(cut, isSection), 2000);
}

struct MissCase {
    const char* name;
    std::array<float, 3> point;
    bool plane;
    bool stockShown;
};

TEST(SectionPixels, APlaneBesideTheStockCapsNothingAndBeyondItLeavesOnlyThePlaneSquare)
{
    const MissCase cases[] = {
        {"stock wholly on the normal's side", {-5.0f, 25.0f, -10.0f}, true, true},
        {"stock wholly on the other side", {105.0f, 25.0f, -10.0f}, false, false},
        {"the other side, the square shown", {105.0f, 25.0f, -10.0f}, true, false},
    };
    for (const MissCase& c : cases) {
        SectionWindow s;
        ASSERT_TRUE(s.window.initialised());
        s.show();
        const int stockBefore = s.count(s.frame(), isStock);
        s.section(c.point, {1.0f, 0.0f, 0.0f}, c.plane);
        const QImage image = s.frame();
        EXPECT_EQ(s.stencilMarks(), 0) << c.name;
        EXPECT_EQ(s.count(image, isSection), 0) << c.name;
        if (c.stockShown) {
            EXPECT_EQ(s.count(image, isStock), stockBefore) << c.name;
        } else {
            EXPECT_EQ(s.count(image, isStock), 0) << c.name;
            EXPECT_EQ(s.count(image, isPlaneBlue) > 1000, c.plane) << c.name;
            EXPECT_EQ(isPlaneBlue(s.at(image, 105.0f, 25.0f, -10.0f)), c.plane) << c.name;
        }
    }
}

TEST(SectionPixels, APocketCrossedByThePlaneShowsItsWallsThroughTheCutAndTheCapOnlyOnMaterial)
{
    SectionWindow s;
    ASSERT_TRUE(s.window.initialised());
    s.cutPocket();
    s.show();
    s.section({50.0f, 25.0f, -10.0f}, {0.0f, 1.0f, 0.0f});
    const QImage image = s.frame();
    EXPECT_EQ(s.stencilMarks(), 0);
    // Inside the pocket the cut opens onto its machined floor and far wall.
    for (const float x : {24.0f, 30.0f, 36.0f}) {
        const Px p = s.at(image, x, 25.0f, -2.0f);
        EXPECT_TRUE(isCut(p)) << x << ": " << p.r << ',' << p.g << ',' << p.b;
    }
    // Below its floor and beside it, material.
    for (const std::array<float, 2> xz : {std::array<float, 2>{30.0f, -12.0f}, {10.0f, -2.0f}, {50.0f, -2.0f}}) {
        EXPECT_TRUE(isSection(s.at(image, xz[0], 25.0f, xz[1]))) << xz[0] << ' ' << xz[1];
    }
}

TEST(SectionPixels, EveryFrameLeavesTheStencilZeroSoAMovedPlaneShowsNoStaleCap)
{
    SectionWindow s;
    ASSERT_TRUE(s.window.initialised());
    s.cutPocket();
    s.show();
    const std::array<std::array<float, 3>, 4> normals = {
        {{0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.3f, 1.0f, -0.5f}, {0.0f, 0.0f, -1.0f}}};
    const std::array<std::array<float, 3>, 4> points = {
        {{50.0f, 25.0f, -10.0f}, {30.0f, 25.0f, -10.0f}, {60.0f, 20.0f, -10.0f}, {50.0f, 25.0f, -8.0f}}};
    for (std::size_t i = 0; i < normals.size(); ++i) {
        s.section(points[i], normals[i]);
        const QImage moved = s.frame();
        EXPECT_EQ(s.stencilMarks(), 0) << i;
        EXPECT_GT(s.count(moved, isSection), 100) << i;
        // The same plane begun afresh, with the stencil cleared first.
        s.scene.ClearSectionFlag();
        s.section(points[i], normals[i]);
        EXPECT_EQ(s.frame(), moved) << i;
        EXPECT_EQ(s.stencilMarks(), 0) << i;
    }
}

TEST(SectionPixels, WhileTheViewMovesTheSectionIsDrawnAtLevelOfDetailWithoutThePlaneSquare)
{
    SectionWindow s;
    ASSERT_TRUE(s.window.initialised());
    s.show();
    s.section({50.0f, 25.0f, -10.0f}, {0.0f, 1.0f, 0.0f}, true);
    const QImage still = s.frame();
    EXPECT_GT(s.count(still, isPlaneBlue), 1000);
    EXPECT_EQ(s.scene.Painter().Lod().cols, 0) << "no level-of-detail drawing yet";

    s.window.viewport().GetViewChangedFlag()->store(1);
    const QImage moving = s.frame();
    s.window.viewport().GetViewChangedFlag()->store(0);
    EXPECT_GT(s.scene.Painter().Lod().cols, 0);
    EXPECT_EQ(s.stencilMarks(), 0);
    EXPECT_EQ(s.count(moving, isPlaneBlue), 0);
    EXPECT_TRUE(isSection(s.at(moving, 50.0f, 25.0f, -10.0f)));
    EXPECT_TRUE(isStock(s.at(moving, 50.0f, 40.0f, 0.0f)));

    EXPECT_EQ(s.frame(), still);
}

}  // namespace
