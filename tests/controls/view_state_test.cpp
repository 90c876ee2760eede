// The view maths without a context.
#include "controls/gl/extension_search.h"
#include "controls/gl/view_state.h"

#include <gtest/gtest.h>

#include <cmath>

using controls::StandardView;
using controls::ViewState;

namespace {

ViewState viewOf(int width, int height)
{
    ViewState view;
    view.initialise(width, height);
    return view;
}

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
        EXPECT_EQ(view.rasterOriginX(), -c.width / 2);
        EXPECT_EQ(view.rasterOriginY(), -c.height / 2);
        EXPECT_EQ(view.viewSize().depth, c.depthNoScene);
        const simulate::Matrix4 before = view.projection();
        view.resize(500, 0);
        EXPECT_EQ(view.projection(), before) << "a height of 0 leaves the projection";
        ASSERT_TRUE(view.zoomToWindow(-200, -150, 200, 150));
        view.setSceneBox(-100, 400, -50, 50, 0, 20);
        view.updateProjection();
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
    EXPECT_NEAR(view.projectionDepth(), 1600.0 + std::fabs(view.modelView()[14]), 1e-3);
    EXPECT_EQ(view.viewSize().depth, 1600.0);
    view.setSceneBox(-10, 10, -10, 10, -10, 10);
    EXPECT_EQ(view.viewSize().depth, 1000.0);
}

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
    float cx = 10, cy = 0, cz = 20;
    view.modelToEye(cx, cy, cz);
    view.rotate(1, 0);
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
