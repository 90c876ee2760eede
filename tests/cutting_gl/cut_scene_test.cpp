// The cutting scene drawn under Xvfb and read back: the part and blank layers, the cut stock
// by render mode (the painter's list, culled and decimated drawings and the allowance map
// with its legend), a reset, space-saving mode, and the blank's triangles.
#include "tests/controls/viewport_fixture.h"
#include "tests/cutting_gl/stock_fixture.h"
#include "tests/support/recording_prompt.h"

#include "cutting/gl/cut_scene.h"
#include "zmap/cutting_model.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using controls::COpenGLViewport;
using controlstest::ViewportWindow;
using cuttinggl::CCutScene;
using cuttinggl::Rgb;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
// Each colour is pure, with every channel 0 or 1, so hueOf names it without doubt; the background
// is black so an empty pixel reads "black".
const Rgb kStock{1.0f, 0.0f, 0.0f};
const Rgb kCut{0.0f, 1.0f, 0.0f};
const Rgb kPart{0.0f, 0.0f, 1.0f};
const Rgb kBackground{0.0f, 0.0f, 0.0f};
// Bands as colour words (red in the low byte): cyan for 0.5 and over, magenta for 0.2 and
// over, yellow below.
const std::vector<tools::Colour> kBandWords{0xFFFF00, 0xFF00FF, 0x00FFFF};
// The thresholds are paired with kBandWords by position, from the highest down, so 0.0 takes the
// last word.
const std::vector<float> kBandValues{0.5f, 0.2f, 0.0f};

// The pure colour a lit pixel shows: each channel on or off.
std::string hueOf(QRgb pixel)
{
    // A channel counts as lit only above 128, halfway up its 0..255 range.
    const auto on = [](int channel) { return channel > 128; };
    static const char* const names[] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};
    // The index has bit 1 for red, 2 for green and 4 for blue, so red plus green gives 3,
    // "yellow", in the same order as names.
    return names[(on(qRed(pixel)) ? 1 : 0) | (on(qGreen(pixel)) ? 2 : 0) | (on(qBlue(pixel)) ? 4 : 0)];
}

// The legend's bar runs down the window's right edge to the last band's colour, yellow,
// which neither the stock's own colours nor the axes use.
bool legendShown(const QImage& image)
{
    for (int y = 0; y < kHeight; ++y) {
        // Only the rightmost 40 columns of each row are scanned, and the first yellow pixel found
        // ends the search.
        for (int x = kWidth - 40; x < kWidth; ++x) {
            if (hueOf(image.pixel(x, y)) == "yellow") {
                return true;
            }
        }
    }
    return false;
}

class SceneWindow {
public:
    SceneWindow() : window(kWidth, kHeight)
    {
        scene.SetColours(kStock, kCut, kPart, kBackground);
        // The paint callback reads mode when the frame is painted, so frame() must set mode before
        // it asks for the pixels.
        window.scene = [this](COpenGLViewport&) { scene.Paint(mode); };
    }
    ~SceneWindow()
    {
        // Release frees GL objects and so needs the window's context made current first.
        window.makeCurrent();
        scene.Release();
        window.doneCurrent();
    }

    // A 100 x 50 blank, 20 deep, gridded at cell 1 with a pocket 5 deep at x 20..40, y 15..35.
    void cutPocket(bool withPart)
    {
        // The arguments run x min, x max, y min, y max, then the top z and the bottom z, as the
        // blank-triangle checks of m_BlankMaxZ and m_BlankMinZ show.
        scene.SetBlankBox(0.0f, 100.0f, 0.0f, 50.0f, 0.0f, -20.0f);
        // A 101 x 51 grid of heights at cell size 1 spans the blank's 0..100 by 0..50 exactly, one
        // height per whole coordinate, all at the blank's top 0.
        cuttingtest::makeStock(model, 101, 51, 1.0f, 0.0f, -20.0f);
        cuttingtest::cutBox(model, 20, 40, 15, 35, -5.0f);
        if (withPart) {
            // The part's top 5 below the blank's: the pocket has no allowance left, the rest 5.
            model.m_PartHeights.allocate(101, 51, -5.0f, zmap::defaultRowAllocator());
        }
        model.m_AllowanceTolerance = 0.006f;
        model.LoadLevelColours(kBandWords, kBandValues);
        // The painter hears of the new heights and builds its cull blocks before the cut stock is
        // shown, so the first frame already has blocks to draw.
        scene.Painter().StockChanged();
        scene.Painter().BuildCullBlocks();
        scene.ShowCutStock(true);
    }
    // A flat square of part at z = 10 over x 60..90, y 10..40.
    void addPart()
    {
        part = modelgate::makeTriangles(10);
        // Both triangles run counter-clockwise seen from +z, in line with the up normal given to
        // each.
        const float a[3] = {60.0f, 10.0f, 10.0f}, b[3] = {90.0f, 10.0f, 10.0f}, c[3] = {90.0f, 40.0f, 10.0f},
                    d[3] = {60.0f, 40.0f, 10.0f}, up[3] = {0.0f, 0.0f, 1.0f};
        part->AddTriangle(a, b, c);
        part->AddNormal(up);
        part->AddTriangle(a, c, d);
        part->AddNormal(up);
        scene.BuildPartList(part.get());
    }
    void viewFrom(void (COpenGLViewport::*standard)())
    {
        // The scene box reaches up to z 10 so that ZoomToFit keeps the part square in view as well
        // as the 20-deep blank.
        window.viewport().SetSceneBox(0.0f, 100.0f, 0.0f, 50.0f, -20.0f, 10.0f);
        (window.viewport().*standard)();
        window.viewport().ZoomToFit();
    }
    QImage frame(int renderMode)
    {
        mode = renderMode;
        return window.pixels();
    }
    // Mode 0 once the painter's lists are in.
    QImage listFrame()
    {
        // False keeps the painter's list; the space-saving check passes true and is then left with
        // no stock list.
        scene.RebuildStockList(false);
        QImage image = frame(cuttinggl::kStockList);
        // The list is filled over several frames, so painting goes on until the painter stops
        // drawing, up to 1000 frames.
        for (int i = 0; i < 1000 && scene.Painter().IsDrawing(); ++i) {
            image = frame(cuttinggl::kStockList);
        }
        return image;
    }
    std::string hueAt(const QImage& image, float x, float y, float z)
    {
        // ModelToEye overwrites x, y and z in place with eye coordinates in pixels, with the
        // window's centre at 0, 0.
        window.viewport().ModelToEye(&x, &y, &z);
        // Image rows run downward, so eye y is subtracted; an eye point at (10, 20) reads pixel
        // (210, 130).
        return hueOf(image.pixel(kWidth / 2 + static_cast<int>(std::lround(x)),
                                 kHeight / 2 - static_cast<int>(std::lround(y))));
    }

    // Members are built in the order declared: the window before the scene that takes its
    // viewport, and display and prompt before the model that holds them.
    ViewportWindow window;
    zmap::NullStockDisplay display;
    testsupport::RecordingPrompt prompt;
    zmap::CCuttingModel model{display, prompt, 0.001f};
    CCutScene scene{window.viewport(), model};
    modelgate::TrianglesHandle part;
    int mode = cuttinggl::kStockList;
};

TEST(CutScene, WithoutAGridThePartAndTheBlankShowInTheirColoursAndAHiddenPartGoesAtTheNextFrame)
{
    SceneWindow s;
    ASSERT_TRUE(s.window.initialised());
    s.scene.SetBlankBox(0.0f, 100.0f, 0.0f, 50.0f, 0.0f, -20.0f);
    s.addPart();
    s.scene.ShowBlank(true);
    s.scene.ShowPart(true);
    s.scene.ShowCutStock(true);
    s.viewFrom(&COpenGLViewport::ViewTop);
    // With no grid, all five render modes 0..4 must show the same blank and part.
    for (const int mode : {0, 1, 2, 3, 4}) {
        const QImage image = s.frame(mode);
        EXPECT_EQ(s.hueAt(image, 75.0f, 25.0f, 10.0f), "blue") << mode;
        EXPECT_EQ(s.hueAt(image, 30.0f, 25.0f, 0.0f), "red") << mode;
    }
    s.scene.ShowPart(false);
    const QImage hidden = s.frame(0);
    // Once the part is hidden, the next frame shows the blank's red at the part's place.
    EXPECT_EQ(s.hueAt(hidden, 75.0f, 25.0f, 10.0f), "red");  // the blank under it
}

TEST(CutScene, EachStockModeShowsThePocketInTheCutColour)
{
    SceneWindow s;
    ASSERT_TRUE(s.window.initialised());
    s.cutPocket(false);
    s.viewFrom(&COpenGLViewport::ViewTop);
    // The list mode needs its lists finished first; the culled and decimated modes draw straight
    // from the grid.
    const QImage list = s.listFrame();
    EXPECT_EQ(s.hueAt(list, 30.0f, 25.0f, -5.0f), "green");
    EXPECT_EQ(s.hueAt(list, 70.0f, 25.0f, 0.0f), "red");
    for (const int mode : {cuttinggl::kStockCulled, cuttinggl::kStockLod}) {
        const QImage image = s.frame(mode);
        EXPECT_EQ(s.hueAt(image, 30.0f, 25.0f, -5.0f), "green") << mode;
        EXPECT_EQ(s.hueAt(image, 70.0f, 25.0f, 0.0f), "red") << mode;
    }
    s.scene.ShowCutStock(false);
    // No blank is shown here, so with the cut stock hidden the pocket falls through to the black
    // background.
    EXPECT_EQ(s.hueAt(s.frame(cuttinggl::kStockCulled), 30.0f, 25.0f, -5.0f), "black");
}

TEST(CutScene, TheAllowanceMapColoursThePocketByBandBesideItsLegend)
{
    SceneWindow s;
    ASSERT_TRUE(s.window.initialised());
    s.cutPocket(true);
    s.viewFrom(&COpenGLViewport::ViewTop);
    for (const int mode : {cuttinggl::kAllowanceCulled, cuttinggl::kAllowanceLod}) {
        const QImage image = s.frame(mode);
        // The part lies 5 below the top, so the pocket floor at -5 has 0 left and only the 0.0
        // band takes it.
        EXPECT_EQ(s.hueAt(image, 30.0f, 25.0f, -5.0f), "yellow") << mode;  // nothing left: the last band
        // Outside the pocket 5 is left, which is at least 0.5, so the first band applies.
        EXPECT_EQ(s.hueAt(image, 70.0f, 25.0f, 0.0f), "cyan") << mode;     // 5 left: the first
        EXPECT_TRUE(legendShown(image)) << mode;
    }
    s.viewFrom(&COpenGLViewport::ViewIso);
    const QImage iso = s.frame(cuttinggl::kAllowanceCulled);
    // A picture of the iso frame is saved only when the folder variable is set.
    if (qEnvironmentVariableIsSet("QUOREL_SHOT_FOLDER")) {
        iso.save(QDir(qEnvironmentVariable("QUOREL_SHOT_FOLDER")).filePath("allowance-pocket-legend.png"));
    }
    EXPECT_EQ(s.hueAt(iso, 30.0f, 25.0f, -5.0f), "yellow");
    // Without legend in the stock's own modes.
    EXPECT_FALSE(legendShown(s.frame(cuttinggl::kStockCulled)));
}

TEST(CutScene, TheAllowanceMapKeepsItsBlocksBetweenFramesUntilWhatTheyShowChanges)
{
    // Each change recolours the point (x, 25, z); the kept blocks must not show it as before.
    struct Case {
        const char* change;
        float x, z;
        const char* before;
        const char* after;
        std::function<void(SceneWindow&)> apply;
    };
    const std::vector<Case> cases = {
        {"band colours", 30.0f, -5.0f, "yellow", "magenta",
         [](SceneWindow& s) { s.model.LoadLevelColours({0xFFFF00, 0xFF00FF, 0xFF00FF}, kBandValues); }},
        {"band values", 30.0f, -5.0f, "yellow", "magenta",
         [](SceneWindow& s) { s.model.LoadLevelColours(kBandWords, {0.5f, -0.1f, -1.0f}); }},
        {"tolerance", 30.0f, -5.0f, "yellow", "magenta", [](SceneWindow& s) { s.model.m_AllowanceTolerance = 0.3f; }},
        {"grid", 70.0f, 0.0f, "cyan", "yellow",
         [](SceneWindow& s) {
             // A second pocket at x 60..80 brings the point at 70 down onto the part, so its
             // allowance falls from 5 to 0.
             cuttingtest::cutBox(s.model, 60, 80, 15, 35, -5.0f);
             s.scene.RebuildStockList(true);
         }},
        {"part heights", 30.0f, -5.0f, "yellow", "magenta",
         [](SceneWindow& s) {
             s.model.m_PartHeights.clear();
             // The part moves 0.3 lower, leaving 0.3 on the pocket floor, which reaches the 0.2
             // band.
             s.model.m_PartHeights.allocate(101, 51, -5.3f, zmap::defaultRowAllocator());
             // The scene learns of the new part heights only through this call.
             s.scene.Allowance().PartHeightsChanged();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        SceneWindow s;
        ASSERT_TRUE(s.window.initialised());
        s.cutPocket(true);
        s.viewFrom(&COpenGLViewport::ViewTop);
        EXPECT_EQ(s.hueAt(s.frame(cuttinggl::kAllowanceCulled), c.x, 25.0f, c.z), c.before);
        // One list stands for all 101 x 51 heights.
        EXPECT_EQ(s.scene.Allowance().BlockLists().ListCount(), 1);  // the one block of 100 x 100 cells
        const QImage again = s.frame(cuttinggl::kAllowanceCulled);
        // An unchanged second frame compiles nothing and reuses the kept block.
        EXPECT_EQ(s.scene.Allowance().BlockLists().CompiledInFrame(), 0);  // a frame at rest
        EXPECT_EQ(s.hueAt(again, c.x, 25.0f, c.z), c.before);
        c.apply(s);
        EXPECT_EQ(s.hueAt(s.frame(cuttinggl::kAllowanceCulled), c.x, 25.0f, c.z), c.after);
        // After the change at least one block must be compiled again, or the old colour would
        // show.
        EXPECT_GT(s.scene.Allowance().BlockLists().CompiledInFrame(), 0);
    }
}

TEST(CutScene, WithoutPartHeightsTheAllowanceModeDrawsNoStockButTheLegend)
{
    SceneWindow s;
    ASSERT_TRUE(s.window.initialised());
    s.cutPocket(false);
    s.viewFrom(&COpenGLViewport::ViewTop);
    const QImage image = s.frame(cuttinggl::kAllowanceCulled);
    // With no part heights there is no allowance to colour, so the pocket and the top both stay
    // black.
    EXPECT_EQ(s.hueAt(image, 30.0f, 25.0f, -5.0f), "black");
    EXPECT_EQ(s.hueAt(image, 70.0f, 25.0f, 0.0f), "black");
    EXPECT_TRUE(legendShown(image));
}

TEST(CutScene, AResetKeepsPartAndBlankAndDropsTheStock)
{
    SceneWindow s;
    ASSERT_TRUE(s.window.initialised());
    s.cutPocket(false);
    s.addPart();
    s.viewFrom(&COpenGLViewport::ViewTop);
    ASSERT_EQ(s.hueAt(s.listFrame(), 30.0f, 25.0f, -5.0f), "green");
    ASSERT_TRUE(s.scene.Reset(true, true, true));
    // After the reset the grid and any section are gone, so every mode falls back to the blank's
    // flat top and the part.
    EXPECT_FALSE(s.model.hasGrid());
    EXPECT_FALSE(s.scene.SectionActive());
    for (const int mode : {0, 1, 2, 3, 4}) {
        const QImage image = s.frame(mode);
        EXPECT_EQ(s.hueAt(image, 30.0f, 25.0f, 0.0f), "red") << mode;  // the blank's top, no pocket
        EXPECT_EQ(s.hueAt(image, 75.0f, 25.0f, 10.0f), "blue") << mode;
    }
}

TEST(CutScene, SpaceSavingSwitchedOnAfterACutLeavesTheListModeWithoutStock)
{
    SceneWindow s;
    ASSERT_TRUE(s.window.initialised());
    s.cutPocket(false);
    s.viewFrom(&COpenGLViewport::ViewTop);
    ASSERT_EQ(s.hueAt(s.listFrame(), 30.0f, 25.0f, -5.0f), "green");
    // True switches on space saving, which drops the list drawn just before.
    s.scene.RebuildStockList(true);
    const QImage image = s.frame(cuttinggl::kStockList);
    EXPECT_FALSE(s.scene.Painter().HasStockList());
    EXPECT_EQ(s.hueAt(image, 30.0f, 25.0f, -5.0f), "black");
    EXPECT_EQ(s.hueAt(image, 70.0f, 25.0f, 0.0f), "black");
    // The culled mode still draws it.
    EXPECT_EQ(s.hueAt(s.frame(cuttinggl::kStockCulled), 30.0f, 25.0f, -5.0f), "green");
}

TEST(CutScene, ASectionShowsTheStockOnlyThroughItsHookUntilItIsCleared)
{
    SceneWindow s;
    ASSERT_TRUE(s.window.initialised());
    s.cutPocket(false);
    s.viewFrom(&COpenGLViewport::ViewTop);
    std::vector<bool> calls;  // lod: while the view is being moved
    // The section passes through x 50 with its normal along +x, so the probe at x 70 lies on the
    // side the stock is checked at.
    s.scene.SetSection({{50.0f, 25.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0, 0.0f, 0xFFFFFF});
    ASSERT_TRUE(s.scene.SectionActive());
    // An empty hook draws nothing, so the section leaves the stock unpainted.
    s.scene.SetSectionHook({});
    EXPECT_EQ(s.hueAt(s.frame(cuttinggl::kStockCulled), 70.0f, 25.0f, 0.0f), "black");  // no hook
    s.scene.SetSectionHook([&](bool lod) { calls.push_back(lod); });
    // The view-changed flag set to 1 makes the hook get true, as while the view is being moved;
    // set back to 0 it gets false.
    s.window.viewport().GetViewChangedFlag()->store(1);
    s.frame(cuttinggl::kStockCulled);
    s.window.viewport().GetViewChangedFlag()->store(0);
    s.frame(cuttinggl::kStockCulled);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    // Once the section is cleared the stock is painted again and the hook is not called, so calls
    // keeps its two entries.
    s.scene.ClearSectionFlag();
    EXPECT_EQ(s.hueAt(s.frame(cuttinggl::kStockCulled), 70.0f, 25.0f, 0.0f), "red");
    EXPECT_EQ(calls.size(), 2u);
}

using Point = std::array<float, 3>;

Point corner(const float* vertices, unsigned triangle, int k)
{
    // Each triangle takes 9 floats and each corner 3, so triangle 2, corner 1 starts at float 21.
    const float* v = vertices + 9 * triangle + 3 * k;
    return {v[0], v[1], v[2]};
}

TEST(BlankTriangles, TwelveTrianglesFaceByFaceEachNormalOutward)
{
    SceneWindow s;
    struct Case {
        float zMax, zMin;
    };
    // The second case gives the top below the bottom; faces and normals are still expected to
    // follow the arguments as given.
    for (const Case c : {Case{0.0f, -20.0f}, Case{-20.0f, 0.0f}}) {
        s.scene.SetBlankBox(1.0f, 11.0f, 2.0f, 7.0f, c.zMax, c.zMin);
        QLTriangles* t = s.scene.BlankTriangles();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->GetTriangleCount(), 12u);
        // Top, bottom, front, back, left, right: the plane each pair lies in and its normal.
        struct Face {
            int axis;
            float at;
            Point normal;
        };
        const Face faces[6] = {{2, c.zMax, {0, 0, 1}},  {2, c.zMin, {0, 0, -1}}, {1, 2.0f, {0, -1, 0}},
                               {1, 7.0f, {0, 1, 0}},    {0, 1.0f, {-1, 0, 0}},   {0, 11.0f, {1, 0, 0}}};
        for (unsigned k = 0; k < 12; ++k) {
            // Triangles come in pairs, one pair for each face in the order of faces, so k / 2
            // picks the face.
            const Face& f = faces[k / 2];
            for (int v = 0; v < 3; ++v) {
                // All three corners must lie on the face's plane, which is the axis coordinate at
                // f.at.
                EXPECT_EQ(corner(t->GetVertices(), k, v)[static_cast<std::size_t>(f.axis)], f.at) << k;
            }
            const float* n = t->GetNormals() + 3 * k;
            EXPECT_EQ((Point{n[0], n[1], n[2]}), f.normal) << k;
        }
        // The box is stored as given, in the grid's order.
        EXPECT_EQ(s.model.m_BlankMaxZ, c.zMax);
        EXPECT_EQ(s.model.m_BlankMinZ, c.zMin);
        EXPECT_EQ(s.model.m_BlankMinX, 1.0f);
        EXPECT_EQ(s.model.m_BlankMaxY, 7.0f);
    }
}

TEST(BlankTriangles, WithoutMemoryForThemThereIsNoBlankListAndThePartStillShows)
{
    SceneWindow s;
    ASSERT_TRUE(s.window.initialised());
    // A maker that returns an empty handle leaves the blank with no triangles, as when memory for
    // them runs out.
    s.scene.SetTrianglesMaker([](unsigned) { return modelgate::TrianglesHandle(); });
    s.scene.SetBlankBox(0.0f, 100.0f, 0.0f, 50.0f, 0.0f, -20.0f);
    EXPECT_EQ(s.scene.BlankTriangles(), nullptr);
    s.addPart();
    s.scene.ShowBlank(true);
    s.scene.ShowPart(true);
    s.viewFrom(&COpenGLViewport::ViewTop);
    const QImage image = s.frame(0);
    // Without triangles no blank list is made, so the blank's place shows black while the part
    // still draws.
    EXPECT_EQ(s.scene.BlankList(), 0u);
    EXPECT_EQ(s.hueAt(image, 30.0f, 25.0f, 0.0f), "black");
    EXPECT_EQ(s.hueAt(image, 75.0f, 25.0f, 10.0f), "blue");
}

}  // namespace
