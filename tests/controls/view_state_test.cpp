// The view maths without a context.
#include "controls/gl/extension_search.h"
#include "controls/gl/view_state.h"
#include "settings/unit.h"

#include <gtest/gtest.h>

#include <cmath>

using controls::StandardView;
using controls::ViewState;

namespace {

// Checks ViewState's view maths without a GL context. It covers client sizing and raster origin,
// the projection depth under its two rules, zoom by wheel, drag, window and fit with their limits,
// standard views and the view kinds they set, rotation steps, and the round trip between eye and
// model coordinates; it also checks the extension-name search. viewOf builds a view with the
// default rules, and toolPathViewOf one with FixedDepth and the top view counted as a standard
// view; both are initialised to a client size before use. Eye coordinates are centred on the
// client with y upwards. The depth and fit results depend on the scene box, so tests set the box
// before reading them.
ViewState viewOf(int width, int height)
{
    ViewState view;
    view.initialise(width, height);
    return view;
}

// initialise takes odd sizes down to even ones, 801 by 601 to 800 by 600, while resize takes them
// up, to 802 by 602.
TEST(ViewState, OddSizesShrinkAtStartAndGrowOnResize)
{
    ViewState view = viewOf(801, 601);
    EXPECT_EQ(view.viewSize().width, 800);
    EXPECT_EQ(view.viewSize().height, 600);
    view.resize(801, 601);
    EXPECT_EQ(view.viewSize().width, 802);
    EXPECT_EQ(view.viewSize().height, 602);
}

// The two projection rules side by side: what a resize to an odd size, a zero height, a
// scene and a zoom do to the projection.
TEST(ViewState, EachProjectionRuleSizesAndDeepensItsOwnWay)
{
    struct Case {
        const char* name;
        controls::ProjectionRule rule;
        int width, height;    // after resize(801, 601)
        double depthNoScene;  // before any scene box
        bool sceneDeepens;    // a scene reaching 400, zoomed, sizes the depth
    };
    // Under SceneDepth a resize rounds odd sizes up and the depth starts at 1000. Under FixedDepth
    // the size rounds down and the depth starts at 10000.
    const Case cases[] = {
        {"scene depth", controls::ProjectionRule::SceneDepth, 802, 602, 1000.0, true},
        {"fixed depth", controls::ProjectionRule::FixedDepth, 800, 600, 10000.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewState view;
        view.setProjectionRule(c.rule);
        view.initialise(640, 480);
        view.resize(801, 601);
        EXPECT_EQ(view.viewSize().width, c.width);
        EXPECT_EQ(view.viewSize().height, c.height);
        // The raster origin is minus half of each size, for example -401 and -301 for 802 by 602.
        EXPECT_EQ(view.rasterOriginX(), -c.width / 2);
        EXPECT_EQ(view.rasterOriginY(), -c.height / 2);
        EXPECT_EQ(view.viewSize().depth, c.depthNoScene);
        const simulate::Matrix4 before = view.projection();
        view.resize(500, 0);
        EXPECT_EQ(view.projection(), before) << "a height of 0 leaves the projection";
        ASSERT_TRUE(view.zoomToWindow(-200, -150, 200, 150));
        view.setSceneBox(-100, 400, -50, 50, 0, 20);
        view.updateProjection();
        // After the zoom window the scene's reach of 400 doubled by the zoom exceeds 1000, so the
        // scene-depth rule follows it and the fixed rule keeps its depth.
        const double sceneDepth = 2.0 * view.zoom() * 400.0;
        EXPECT_GT(sceneDepth, 1000.0);
        EXPECT_FLOAT_EQ(view.viewSize().depth, c.sceneDeepens ? sceneDepth : c.depthNoScene);
    }
    // The owner's depth, once set, stands for the 10000 of no path.
    ViewState fixed;
    fixed.setProjectionRule(controls::ProjectionRule::FixedDepth);
    fixed.initialise(800, 600);
    fixed.setFixedDepth(2500.0);
    EXPECT_EQ(fixed.projectionDepth(), 2500.0);
    fixed.setFixedDepth(0.0);
    EXPECT_EQ(fixed.projectionDepth(), controls::kDepthWithoutScene);
}

// A resize before initialise is ignored, and the width stays 0.
TEST(ViewState, ResizeBeforeInitialisationDoesNothing)
{
    ViewState view;
    view.resize(640, 480);
    EXPECT_EQ(view.viewSize().width, 0);
}

TEST(ViewState, DepthIsTwiceTheZoomedSceneAtLeast1000PlusTheDepthOffset)
{
    ViewState view = viewOf(800, 600);
    EXPECT_EQ(view.projectionDepth(), 1000.0);
    // A window half the client in each direction doubles the zoom.
    ASSERT_TRUE(view.zoomToWindow(-200, -150, 200, 150));
    ASSERT_FLOAT_EQ(view.zoom(), 2.0f);
    view.rotate(40, 25);  // gives the matrix a depth offset
    view.setSceneBox(-100, 400, -50, 50, 0, 20);
    // modelView()[14] is the matrix's z translation. The projection depth adds its size to the
    // 1600 from 2 times zoom 2 times 400, while viewSize().depth keeps the 1600 without it. A box
    // reaching only 10 gives 40, so the 1000 floor applies.
    EXPECT_NEAR(view.projectionDepth(), 1600.0 + std::fabs(view.modelView()[14]), 1e-3);
    EXPECT_EQ(view.viewSize().depth, 1600.0);
    view.setSceneBox(-10, 10, -10, 10, -10, 10);
    EXPECT_EQ(view.viewSize().depth, 1000.0);
}

// Each back notch multiplies the zoom by 0.9, and ten give 0.9^10, about 0.3487. A hundred forward
// notches reach the 1000 cap, and one more stays there. Two hundred downward drag steps do not go
// below kMinZoom.
TEST(ViewState, WheelZoomStaysWithinItsLimits)
{
    ViewState view = viewOf(800, 600);
    for (int step = 0; step < 10; ++step) {
        view.wheelZoom(0, 0, -120);
    }
    EXPECT_NEAR(view.zoom(), std::pow(0.9, 10), 1e-5);  // 0.3487
    for (int step = 0; step < 100; ++step) {
        view.wheelZoom(50, 50, 120);
    }
    EXPECT_EQ(view.zoom(), 1000.0f);
    view.wheelZoom(50, 50, 120);
    EXPECT_EQ(view.zoom(), 1000.0f);
    for (int step = 0; step < 200; ++step) {
        view.dragZoom(0, 0, false, true);
    }
    EXPECT_GE(view.zoom(), controls::kMinZoom);
}

// The model point under the cursor at (120, -40) is taken before the notch and must map back to
// the same eye point after it.
TEST(ViewState, WheelZoomKeepsTheModelPointUnderTheCursor)
{
    ViewState view = viewOf(800, 600);
    view.setStandardView(StandardView::Iso);
    float x = 120, y = -40, z = 0;
    view.eyeToModel(x, y, z);
    view.wheelZoom(120, -40, 120);
    view.modelToEye(x, y, z);
    EXPECT_NEAR(x, 120.0f, 1e-2f);
    EXPECT_NEAR(y, -40.0f, 1e-2f);
}

struct ViewCase {
    StandardView view;
    int kind;
    float eye[3];  // where the model point (1, 2, 3) lands at zoom 1
};

TEST(ViewState, StandardViewsTurnTheModelAndSetTheViewKind)
{
    // Each row is the model point (1, 2, 3) seen in that view. Front maps it to (x, z, -y) = (1,
    // 3, -2). For Iso, each eye coordinate is the dot product with the stored columns: x = 0.745·1
    // + 0.637·2 − 0.201·3. Under the default rules Top sets kFreeView, not kTopView.
    const ViewCase cases[] = {
        {StandardView::Top, controls::kFreeView, {1, 2, 3}},
        {StandardView::Front, controls::kFrontView, {1, 3, -2}},
        {StandardView::Back, controls::kBackView, {-1, 3, 2}},
        {StandardView::Left, controls::kLeftView, {-2, 3, -1}},
        {StandardView::Right, controls::kRightView, {2, 3, 1}},
        {StandardView::Bottom, controls::kBottomView, {1, -2, -3}},
        {StandardView::Iso, controls::kFreeView, {0.745f + 1.274f - 0.603f, -0.267f + 1.12f + 2.352f, 0.612f - 1.06f + 1.761f}},
    };
    ViewState view = viewOf(400, 300);
    for (const ViewCase& c : cases) {
        view.setStandardView(c.view);
        EXPECT_EQ(view.viewKind(), c.kind);
        float x = 1, y = 2, z = 3;
        view.modelToEye(x, y, z);
        EXPECT_NEAR(x, c.eye[0], 1e-5f);
        EXPECT_NEAR(y, c.eye[1], 1e-5f);
        EXPECT_NEAR(z, c.eye[2], 1e-5f);
    }
}

// In the front view the eye point (10, 20) maps onto the y = 0 plane as (10, 0, 20), with the
// given z of 99 ignored. The top view goes through the general inverse and lands on z = 0.
TEST(ViewState, AxisViewsInvertOnTheirPlaneAndTopUsesTheGeneralInverse)
{
    ViewState view = viewOf(400, 300);
    view.setStandardView(StandardView::Front);
    float x = 10, y = 20, z = 99;
    ASSERT_TRUE(view.eyeToModel(x, y, z));
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(z, 20.0f);
    view.setStandardView(StandardView::Top);
    x = 10, y = 20, z = 99;
    ASSERT_TRUE(view.eyeToModel(x, y, z));
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 20.0f);
    EXPECT_EQ(z, 0.0f);
}

TEST(ViewState, FirstRotateStepOutOfAnAxisViewTurnsHalfADegreeAboutBothAxes)
{
    ViewState view = viewOf(400, 300);
    view.setSceneBox(-10, 30, -10, 10, 0, 40);
    view.setStandardView(StandardView::Front);
    // The scene box's centre (10, 0, 20) is the rotation centre. Its eye position is taken before
    // rotating and must hold within 0.05 afterwards.
    float cx = 10, cy = 0, cz = 20;
    view.modelToEye(cx, cy, cz);
    view.rotate(1, 0);
    // A one-pixel horizontal move out of an axis view turns 0.5 degrees about both axes although y
    // did not move. After that one pixel is half a degree about y only.
    EXPECT_EQ(view.rotationAboutX(), 0.5);
    EXPECT_EQ(view.rotationAboutY(), 0.5);
    EXPECT_EQ(view.viewKind(), controls::kFreeView);
    // Later steps turn by what the mouse moved.
    view.rotate(1, 0);
    EXPECT_EQ(view.rotationAboutX(), 0.0);
    EXPECT_EQ(view.rotationAboutY(), 0.5);
    float x = 10, y = 0, z = 20;
    view.modelToEye(x, y, z);
    EXPECT_NEAR(x, cx, 0.05f);
    EXPECT_NEAR(y, cy, 0.05f);
}

// A window 0.0005 wide or high is refused, and the zoom stays 1.
TEST(ViewState, ThinZoomWindowDoesNothing)
{
    ViewState view = viewOf(400, 300);
    EXPECT_FALSE(view.zoomToWindow(0, 0, 0.0005f, 50));
    EXPECT_FALSE(view.zoomToWindow(0, 0, 50, 0.0005f));
    EXPECT_EQ(view.zoom(), 1.0f);
}

TEST(ViewState, ZoomWindowStopsAtTheLargestZoom)
{
    ViewState view = viewOf(400, 300);
    // Filling 400 pixels from a 0.01-wide window would need a zoom of 40000, so it stops at the
    // 1000 cap.
    ASSERT_TRUE(view.zoomToWindow(0, 0, 0.01f, 0.01f));
    EXPECT_FLOAT_EQ(view.zoom(), 1000.0f);
}

TEST(ViewState, FitWithoutASceneBoxDoesNothing)
{
    ViewState view = viewOf(400, 300);
    EXPECT_FALSE(view.hasSceneBox());
    EXPECT_FALSE(view.zoomToFit());
    EXPECT_EQ(view.zoom(), 1.0f);
}

TEST(ViewState, FitCentresTheBoxAtNinetyFivePercent)
{
    ViewState view = viewOf(400, 300);
    // The 200 by 100 box fills the 400 by 300 client by min(400 / 200, 300 / 100) = 2, times 0.95
    // = 1.9. The box's centre (10, 20, 30) lands on the eye origin.
    view.setSceneBox(-90, 110, -30, 70, 5, 55);
    view.setStandardView(StandardView::Top);
    ASSERT_TRUE(view.zoomToFit());
    EXPECT_FLOAT_EQ(view.zoom(), 1.9f);
    float x = 10, y = 20, z = 30;
    view.modelToEye(x, y, z);
    EXPECT_NEAR(x, 0.0f, 1e-3f);
    EXPECT_NEAR(y, 0.0f, 1e-3f);
}

TEST(ViewState, CentredCoordinatesHaveYUpwards)
{
    ViewState view = viewOf(400, 300);
    float x = 0, y = 0;
    // Window pixel (0, 0) is the top-left corner, which becomes (-200, 150) once centred with y
    // upwards. The axes origin sits 30 pixels in from the bottom-left corner, at (-170, -120).
    view.windowToCentred(0, 0, x, y);
    EXPECT_EQ(x, -200.0f);
    EXPECT_EQ(y, 150.0f);
    view.axesOrigin(x, y);
    EXPECT_EQ(x, -170.0f);
    EXPECT_EQ(y, -120.0f);
}

struct ExtensionCase {
    const char* extensions;
    const char* name;
    bool found;
};

TEST(GlExtension, FoundAnywhereIgnoringCase)
{
    // The name is found case-insensitively anywhere in the list, including as the start of a
    // longer name. A shortened name is not found, and neither an empty list nor an empty name
    // matches.
    const ExtensionCase cases[] = {
        {"GL_ARB_multitexture gl_arb_pixel_buffer_object GL_EXT_x", "GL_ARB_pixel_buffer_object", true},
        {"GL_ARB_pixel_buffer_object_extra", "GL_ARB_pixel_buffer_object", true},
        {"GL_ARB_pixel_buffer", "GL_ARB_pixel_buffer_object", false},
        {"", "GL_ARB_pixel_buffer_object", false},
        {"GL_ARB_multitexture", "", false},
    };
    for (const ExtensionCase& c : cases) {
        EXPECT_EQ(controls::hasGlExtension(c.extensions, c.name), c.found) << c.extensions;
    }
}

}  // namespace

// The tool-path view's rules: sizes and depth of its own, the top view a standard view.
ViewState toolPathViewOf(int width, int height)
{
    ViewState view;
    view.setProjectionRule(controls::ProjectionRule::FixedDepth);
    // Counting Top as a standard view makes it report kTopView and makes the first rotate step out
    // of it turn about both axes.
    view.setTopIsStandardView(true);
    view.initialise(width, height);
    return view;
}

// Takes the model point by value and compares only the eye x and y; the depth is not checked.
void expectEye(const ViewState& view, float x, float y, float z, float eyeX, float eyeY)
{
    view.modelToEye(x, y, z);
    EXPECT_NEAR(x, eyeX, 1e-3f);
    EXPECT_NEAR(y, eyeY, 1e-3f);
}

TEST(ToolPathViewMaths, FitFillsTheClientWithTheBoxLessFivePercent)
{
    ViewState view = toolPathViewOf(800, 600);
    view.setSceneBox(0, 100, 0, 50, 0, 0);
    view.setStandardView(StandardView::Top);
    ASSERT_TRUE(view.zoomToFit());
    // min(800 / 100, 600 / 50) = 8, less 5 %.
    EXPECT_FLOAT_EQ(view.zoom(), 7.6f);
    // The box centre (50, 25) sits at the eye origin, so the corner (0, 0) lies 50 × 7.6 = 380
    // left and 25 × 7.6 = 190 down.
    expectEye(view, 0, 0, 0, -380, -190);
    expectEye(view, 100, 50, 0, 380, 190);
    EXPECT_EQ(view.viewKind(), controls::kTopView) << "fit keeps the standard view";
}

TEST(ToolPathViewMaths, FitOfALineUsesItsOneRatioAndOfAPointOnlyResetsTheView)
{
    struct Case {
        const char* name;
        float box[6];  // x1, x2, y1, y2, z1, z2
        float zoom;
        float eyeOfFirstCorner[2];
    };
    const Case cases[] = {
        // All moves on one line along x: dy = 0, so the width alone gives 800 / 200 = 4.
        {"a line along x", {-50, 150, 20, 20, 0, 0}, 3.8f, {-380, 0}},
        // Nothing to fill: the zoom and the offset are reset, the point stays off centre.
        {"a single point", {30, 30, 40, 40, 0, 0}, 1.0f, {30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewState view = toolPathViewOf(800, 600);
        // Zooms and pans first, so the point case can show that fit resets both the zoom and the
        // offset.
        ASSERT_TRUE(view.zoomToWindow(-100, -100, 100, 100));
        view.pan(70, -20);
        view.setSceneBox(c.box[0], c.box[1], c.box[2], c.box[3], c.box[4], c.box[5]);
        ASSERT_TRUE(view.zoomToFit());
        EXPECT_FLOAT_EQ(view.zoom(), c.zoom);
        expectEye(view, c.box[0], c.box[2], c.box[4], c.eyeOfFirstCorner[0], c.eyeOfFirstCorner[1]);
    }
}

TEST(ToolPathViewMaths, FitOfAnEmptySceneChangesNothing)
{
    ViewState view = toolPathViewOf(800, 600);
    // The 200 by 200 window in 800 by 600 zooms by min(4, 3) = 3. A fit with no scene box returns
    // false and leaves that zoom and the matrix exactly as they were.
    ASSERT_TRUE(view.zoomToWindow(-100, -100, 100, 100));
    view.pan(70, -20);
    const simulate::Matrix4 before = view.modelView();
    EXPECT_FALSE(view.zoomToFit());
    EXPECT_EQ(view.modelView(), before);
    EXPECT_EQ(view.zoom(), 3.0f);
}

TEST(ToolPathViewMaths, TheIsometricViewHasItsStoredColumnsExactly)
{
    ViewState view = toolPathViewOf(800, 600);
    view.setStandardView(StandardView::Top);
    // Switching from Top first shows that the Iso columns do not depend on the view before them.
    // They are compared exactly, not within a tolerance. Column c, row r sits at index c·4 + r.
    view.setStandardView(StandardView::Iso);
    const simulate::Matrix4& m = view.modelView();
    const float columns[3][3] = {{0.745f, -0.267f, 0.612f}, {0.637f, 0.56f, -0.53f}, {-0.201f, 0.784f, 0.587f}};
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(m[column * 4 + row], columns[column][row]) << "column " << column << " row " << row;
        }
    }
    EXPECT_EQ(view.viewKind(), controls::kFreeView);
}

TEST(ToolPathViewMaths, AStandardViewKeepsTheZoomAndTheOffset)
{
    ViewState view = toolPathViewOf(800, 600);
    view.setStandardView(StandardView::Iso);
    // The 200 by 150 window zooms by min(800 / 200, 600 / 150) = 4. Switching to Top then keeps
    // that zoom on the diagonal and keeps the translation in elements 12 to 14.
    ASSERT_TRUE(view.zoomToWindow(-100, -75, 100, 75));
    view.pan(40, 30);
    const simulate::Matrix4 before = view.modelView();
    view.setStandardView(StandardView::Top);
    EXPECT_EQ(view.zoom(), 4.0f) << "still zoomed in";
    EXPECT_EQ(view.modelView()[0], 4.0f);
    EXPECT_EQ(view.modelView()[5], 4.0f);
    EXPECT_EQ(view.modelView()[12], before[12]);
    EXPECT_EQ(view.modelView()[13], before[13]);
    EXPECT_EQ(view.modelView()[14], before[14]);
    EXPECT_EQ(view.viewKind(), controls::kTopView);
}

TEST(ToolPathViewMaths, TheWheelAndTheDragZoomByOneStepPerMessage)
{
    struct Case {
        const char* name;
        float startZoom;  // set by a zoom window
        bool wheel;
        float delta;      // the wheel's delta, or up (> 0) or down (< 0) for a drag
        float zoom;
    };
    // One message is one step, whatever the size of its delta: 360 zooms by 1.1 exactly like 120.
    // A drag step is 2.5 percent, a sideways drag does nothing, and both routes stay at the 1000
    // cap.
    const Case cases[] = {
        {"wheel back one notch", 1.0f, true, -120, 0.9f},
        {"wheel forward one notch", 1.0f, true, 120, 1.1f},
        {"wheel forward three notches at once", 1.0f, true, 360, 1.1f},
        {"wheel forward at the largest zoom", 1000.0f, true, 120, 1000.0f},
        {"drag upwards", 1.0f, false, 1, 1.025f},
        {"drag downwards", 1.0f, false, -1, 0.975f},
        {"drag sideways", 1.0f, false, 0, 1.0f},
        {"drag upwards at the largest zoom", 1000.0f, false, 1, 1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewState view = toolPathViewOf(800, 600);
        view.setStandardView(StandardView::Iso);
        if (c.startZoom != 1.0f) {
            // This window would need 800 / 0.4 = 2000, so the zoom is capped at 1000, which the
            // ASSERT confirms.
            ASSERT_TRUE(view.zoomToWindow(0, 0, 0.4f, 0.3f));
            ASSERT_EQ(view.zoom(), c.startZoom);
        }
        // The model point under the cursor (or the press point) stays under it.
        const float cursorX = 120;
        const float cursorY = -40;
        float x = cursorX;
        float y = cursorY;
        float z = 0;
        view.eyeToModel(x, y, z);
        if (c.wheel) {
            view.wheelZoom(cursorX, cursorY, c.delta);
        } else {
            view.dragZoom(cursorX, cursorY, c.delta > 0, c.delta < 0);
        }
        EXPECT_FLOAT_EQ(view.zoom(), c.zoom);
        view.modelToEye(x, y, z);
        EXPECT_NEAR(x, cursorX, 1e-2f);
        EXPECT_NEAR(y, cursorY, 1e-2f);
    }
}

// The first step out of a standard view turns at least half a degree about both screen
// axes. The tool-path view counts the top view among them; the other views do not.
TEST(ToolPathViewMaths, AOnePixelDragOutOfAStandardViewTurnsHalfADegreeAboutBothAxesFirst)
{
    struct Case {
        const char* name;
        bool toolPath;
        StandardView start;
        int kind;
        double firstAboutX;
    };
    const Case cases[] = {
        {"tool path, front", true, StandardView::Front, controls::kFrontView, 0.5},
        {"tool path, top", true, StandardView::Top, controls::kTopView, 0.5},
        {"other views, front", false, StandardView::Front, controls::kFrontView, 0.5},
        {"other views, top (a free view)", false, StandardView::Top, controls::kFreeView, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewState view = c.toolPath ? toolPathViewOf(800, 600) : viewOf(800, 600);
        view.setSceneBox(-10, 30, -10, 10, 0, 40);
        view.setStandardView(c.start);
        EXPECT_EQ(view.viewKind(), c.kind);
        // The rotation centre, taken at the press, keeps its place on the screen.
        const std::array<float, 3> centre{20, 5, 10};
        float cx = centre[0], cy = centre[1], cz = centre[2];
        view.modelToEye(cx, cy, cz);
        // The centre is passed to rotate explicitly instead of being taken from the scene box.
        view.rotate(1, 0, centre);
        // With a zero vertical move, only a standard view gives the half-degree turn about x.
        // Under the default rules Top is a free view and turns 0.
        EXPECT_EQ(view.rotationAboutX(), c.firstAboutX);
        EXPECT_EQ(view.rotationAboutY(), 0.5);
        EXPECT_EQ(view.viewKind(), controls::kFreeView);
        view.rotate(1, 0, centre);
        EXPECT_EQ(view.rotationAboutX(), 0.0) << "later steps turn by what the mouse moved";
        EXPECT_EQ(view.rotationAboutY(), 0.5);
        float x = centre[0], y = centre[1], z = centre[2];
        view.modelToEye(x, y, z);
        EXPECT_NEAR(x, cx, 0.05f);
        EXPECT_NEAR(y, cy, 0.05f);
    }
}

TEST(ToolPathViewMaths, AZoomWindowFillsTheClientByTheSmallerRatioAboutItsCentre)
{
    ViewState view = toolPathViewOf(800, 600);
    // 200 x 100 centred at (150, 50): min(800 / 200, 600 / 100) = 4.
    float x = 150, y = 50, z = 0;
    view.eyeToModel(x, y, z);
    // settings::smallLength(true) is the smallest window side accepted, here in metric units.
    ASSERT_TRUE(view.zoomToWindow(50, 0, 250, 100, settings::smallLength(true)));
    EXPECT_EQ(view.zoom(), 4.0f);
    view.modelToEye(x, y, z);
    EXPECT_NEAR(x, 0.0f, 1e-3f);
    EXPECT_NEAR(y, 0.0f, 1e-3f);
}

TEST(ToolPathViewMaths, AZoomWindowNeedsBothSidesAboveTheViewsSmallestLength)
{
    struct Case {
        const char* name;
        float width, height;
        bool metric;
        bool zooms;
    };
    const Case cases[] = {
        {"zero width", 0, 100, true, false},
        {"zero height", 100, 0, true, false},
        {"half a micron wide, metric", 0.0005f, 100, true, false},
        {"half a micron wide, inch (a micron is 0.001 / 25.4 inch)", 0.0005f, 100, false, true},
        {"one pixel each way", 1, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewState view = toolPathViewOf(800, 600);
        EXPECT_EQ(view.zoomToWindow(0, 0, c.width, c.height, settings::smallLength(c.metric)), c.zooms);
        // The zoom differs from 1 exactly when the window was taken.
        EXPECT_EQ(view.zoom() != 1.0f, c.zooms);
    }
}

// The tool-path view keeps the depth its owner set from the loaded path through every view
// change; the other views deepen with the zoomed scene.
TEST(ToolPathViewMaths, ViewChangesKeepTheFixedDepthAndDeepenTheSceneDepth)
{
    for (const bool toolPath : {true, false}) {
        SCOPED_TRACE(toolPath ? "tool path" : "other views");
        ViewState view = toolPath ? toolPathViewOf(800, 600) : viewOf(800, 600);
        // The tool-path view reports the 3000 its owner set. The other view ignores it and starts
        // at the scene depth: 2 × 1 × 400 = 800, raised to the 1000 floor. Rotating, panning,
        // zooming and fitting must leave only the fixed depth where it was.
        view.setFixedDepth(3000.0);
        view.setSceneBox(-100, 400, -50, 50, 0, 20);
        const double start = view.projectionDepth();
        EXPECT_EQ(start, toolPath ? 3000.0 : 1000.0);
        view.rotate(40, 25);
        view.pan(10, 10);
        for (int step = 0; step < 20; ++step) {
            view.wheelZoom(0, 0, 120);
            view.dragZoom(0, 0, true, false);
        }
        view.zoomToWindow(-100, -100, 100, 100);
        view.zoomToFit();
        EXPECT_EQ(view.projectionDepth() == start, toolPath) << view.projectionDepth();
    }
}

// The model point under a centred pixel, taken back to the screen, is that pixel on the
// eye plane. A view a hair off an axis plane has a tiny (not zero) diagonal element: the
// elimination must choose the larger pivot or the point is lost to rounding.
TEST(ToolPathViewMaths, EyeToModelAndBackGivesThePixelInEveryViewAndOneAHairOffAnAxisPlane)
{
    const StandardView views[] = {StandardView::Top,  StandardView::Front, StandardView::Left,  StandardView::Right,
                                  StandardView::Iso,  StandardView::Bottom, StandardView::Back};
    // From a centred pixel to the model and back, the point must return to (100, 50) on the eye
    // plane z = 0.
    const auto roundTrip = [](ViewState& view) {
        float x = 100, y = 50, z = 0;
        EXPECT_TRUE(view.eyeToModel(x, y, z));
        view.modelToEye(x, y, z);
        EXPECT_NEAR(x, 100.0f, 1e-3f);
        EXPECT_NEAR(y, 50.0f, 1e-3f);
        EXPECT_NEAR(z, 0.0f, 1e-3f);
    };
    for (const bool toolPath : {true, false}) {
        SCOPED_TRACE(toolPath ? "tool path" : "other views");
        ViewState view = toolPath ? toolPathViewOf(800, 600) : viewOf(800, 600);
        view.setSceneBox(-20, 20, -20, 20, -20, 20);
        for (const StandardView standard : views) {
            SCOPED_TRACE(static_cast<int>(standard));
            view.setStandardView(standard);
            roundTrip(view);
        }
        // From the top, 180 pixels down turn the view 90 degrees about x: cos 90 degrees
        // in floats leaves a y-y element of about 6e-17. Turned about a centre off the
        // origin, the view has a depth offset, which the unpivoted elimination loses.
        view.setSceneBox(10, 50, 20, 60, 30, 70);
        view.setStandardView(StandardView::Top);
        view.rotate(0, 180);
        // These checks ensure the turned view really has a tiny nonzero y-y element and a depth
        // offset above 1, so the round trip below exercises the pivot choice.
        ASSERT_NE(view.modelView()[5], 0.0f);
        ASSERT_LT(std::fabs(view.modelView()[5]), 1e-6f);
        ASSERT_GT(std::fabs(view.modelView()[14]), 1.0f);
        roundTrip(view);
    }
}
