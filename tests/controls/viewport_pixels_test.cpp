// The viewport drawn under Xvfb and read back pixel by pixel.
#include "support/hang_bound.h"
#include "viewport_fixture.h"

#include "controls/gl/legend_layout.h"

#include <QTest>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using controls::COpenGLViewport;
using controlstest::ViewportWindow;

namespace {

// Pure colours, so exact matches find only the triad axes, the box or the legend.
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kCyan(0, 255, 255);
const QColor kMagenta(255, 0, 255);

TEST(ViewportPixels, ClearedBackgroundHasTheConfiguredColour)
{
    ViewportWindow window(320, 240);
    ASSERT_TRUE(window.initialised());
    // The background is set after construction but before pixels(), which paints with the new
    // colour; the centre and two opposite corners are checked.
    window.background = QColor(51, 102, 153);
    const QImage image = window.pixels();
    EXPECT_EQ(image.pixel(160, 120), QColor(51, 102, 153).rgb());
    EXPECT_EQ(image.pixel(0, 0), QColor(51, 102, 153).rgb());
    EXPECT_EQ(image.pixel(319, 239), QColor(51, 102, 153).rgb());
}

TEST(ViewportPixels, EmptyViewIsBlackWithTheTriad)
{
    ViewportWindow window(320, 240);
    window.background = QColor(51, 102, 153);
    // DrawEmpty overrides the configured background with black and still draws the triad. The
    // probe (55, 210) lies 25 pixels along the white axis from an origin 30 pixels in from the
    // lower-left corner, because image rows count downward from the top.
    window.scene = [](COpenGLViewport& viewport) { viewport.DrawEmpty(); };
    const QImage image = window.pixels();
    EXPECT_EQ(image.pixel(160, 120), QColor(Qt::black).rgb());
    EXPECT_TRUE(controlstest::colourNear(image, 30 + 25, 240 - 30, kWhite));
}

// Member pointers such as &COpenGLViewport::ViewTop convert to a std::function that takes the
// viewport by reference.
struct TriadCase {
    const char* name;
    std::function<void(COpenGLViewport&)> view;
    QColor right;  // the axis that points right from the corner
    QColor up;     // the axis that points up
};

TEST(ViewportPixels, TriadDrawsItsAxesAtTheLowerLeftCorner)
{
    const TriadCase cases[] = {
        {"top", &COpenGLViewport::ViewTop, kWhite, kCyan},
        {"front", &COpenGLViewport::ViewFront, kWhite, kMagenta},
        {"right", &COpenGLViewport::ViewRight, kCyan, kMagenta},
    };
    ViewportWindow window(400, 300);
    window.scene = [](COpenGLViewport& viewport) { viewport.DrawAxes(false); };
    for (const TriadCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.view(window.viewport());
        const QImage image = window.pixels();
        // Origin 30 pixels in from the lower-left corner, axes 50 pixels long.
        EXPECT_TRUE(controlstest::colourNear(image, 30 + 25, 300 - 30, c.right));
        EXPECT_TRUE(controlstest::colourNear(image, 30, 300 - 30 - 25, c.up));
        // The diagonal point between the two axes must lack the right-axis colour within 3 pixels,
        // so the axes are thin lines rather than a filled area.
        EXPECT_FALSE(controlstest::colourNear(image, 30 + 25, 300 - 30 - 25, c.right, 3));
        // Nothing of the triad far from its corner.
        EXPECT_FALSE(controlstest::colourNear(image, 200, 150, c.right, 20));
    }
}

TEST(ViewportPixels, TriadKeepsItsSizeWhenZoomed)
{
    ViewportWindow window(400, 300);
    window.scene = [](COpenGLViewport& viewport) { viewport.DrawAxes(false); };
    // Eight wheel steps at 1.1 each give 1.1^8 ≈ 2.14. The triad must still reach 45 pixels but
    // not 100.
    for (int step = 0; step < 8; ++step) {
        window.viewport().OnMouseWheel(window.mapToGlobal(QPoint(200, 150)), 120.0f);
    }
    const QImage image = window.pixels();
    // Still 50 pixels long, where the view now shows 2.14 units per model unit.
    EXPECT_TRUE(controlstest::colourNear(image, 30 + 45, 300 - 30, kWhite));
    EXPECT_FALSE(controlstest::colourNear(image, 30 + 100, 300 - 30, kWhite, 3));
}

struct FitCase {
    const char* name;
    std::function<void(COpenGLViewport&)> view;
    int width;   // expected size of the box on the screen, 0 when not known exactly
    int height;
};

TEST(ViewportPixels, StandardViewsAndFitCentreTheBoxAndFillTheWindow)
{
    // A box of 200 x 100 x 50 off the origin, in a window of 400 x 300: the tighter of
    // 400 / width and 300 / height, times 0.95, is the zoom.
    const float min[3] = {-90, -30, 5};
    const float max[3] = {110, 70, 55};
    // In the top and bottom views the box shows 200 x 100: min(400/200, 300/100) × 0.95 = 1.9,
    // giving 380 x 190. In the front and back views it shows 200 x 50, giving 380 x 95. In the
    // left and right views it shows 100 x 50: min(4, 6) × 0.95 = 3.8, giving 380 x 190. Iso is
    // only checked through its larger fill ratio.
    const FitCase cases[] = {
        {"top", &COpenGLViewport::ViewTop, 380, 190},     {"front", &COpenGLViewport::ViewFront, 380, 95},
        {"back", &COpenGLViewport::ViewBack, 380, 95},    {"left", &COpenGLViewport::ViewLeft, 380, 190},
        {"right", &COpenGLViewport::ViewRight, 380, 190}, {"bottom", &COpenGLViewport::ViewBottom, 380, 190},
        {"iso", &COpenGLViewport::ViewIso, 0, 0},
    };
    ViewportWindow window(400, 300);
    window.scene = [&](COpenGLViewport&) { controlstest::drawBox(min, max, kRed); };
    window.viewport().SetSceneBox(min[0], max[0], min[1], max[1], min[2], max[2]);
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.view(window.viewport());
        window.viewport().ZoomToFit();
        const QRect area = controlstest::areaOf(window.pixels(), kRed);
        ASSERT_FALSE(area.isEmpty());
        // The centre is computed in floating point because QRect::center rounds down for even
        // sizes.
        EXPECT_NEAR(area.left() + area.width() / 2.0, 200.0, 1.5);
        EXPECT_NEAR(area.top() + area.height() / 2.0, 150.0, 1.5);
        if (c.width != 0) {
            EXPECT_NEAR(area.width(), c.width, 2);
            EXPECT_NEAR(area.height(), c.height, 2);
        } else {
            EXPECT_NEAR(std::max(area.width() / 400.0, area.height() / 300.0), 0.95, 0.01);
        }
    }
}

TEST(ViewportPixels, WheelKeepsThePointUnderTheCursor)
{
    // A small marker at the model point that starts under window position (300, 80).
    const float min[3] = {98, 68, -1};
    const float max[3] = {102, 72, 1};
    ViewportWindow window(400, 300);
    window.scene = [&](COpenGLViewport&) { controlstest::drawBox(min, max, kRed); };
    const QRect before = controlstest::areaOf(window.pixels(), kRed);
    ASSERT_NEAR(before.center().x(), 300, 1);
    ASSERT_NEAR(before.center().y(), 80, 1);
    for (int step = 0; step < 5; ++step) {
        // OnMouseWheel takes a global position, hence the mapToGlobal.
        window.viewport().OnMouseWheel(window.mapToGlobal(QPoint(300, 80)), 120.0f);
    }
    const QRect after = controlstest::areaOf(window.pixels(), kRed);
    EXPECT_NEAR(after.center().x(), 300, 1);
    EXPECT_NEAR(after.center().y(), 80, 1);
    // Five steps at 1.1 scale the marker by about 1.61 around the cursor.
    EXPECT_NEAR(after.width(), before.width() * std::pow(1.1, 5), 2);
}

TEST(ViewportPixels, OddWindowSizesRoundTheProjectionUp)
{
    ViewportWindow window(801, 601);
    unsigned width = 0;
    int height = 0;
    double depth = 0.0;
    // Odd sizes round up to the next even number, 801 x 601 to 802 x 602, with a depth of 1000.
    // The triad is still placed by the real 601-pixel height.
    window.viewport().GetViewSize(&width, &height, &depth);
    EXPECT_EQ(width, 802u);
    EXPECT_EQ(height, 602);
    EXPECT_EQ(depth, 1000.0);
    // The triad still sits 30 pixels in from the lower left.
    window.scene = [](COpenGLViewport& viewport) { viewport.DrawAxes(false); };
    EXPECT_TRUE(controlstest::colourNear(window.pixels(), 30 + 25, 601 - 30, kWhite));
}

bool mostly(QRgb pixel, int channel)
{
    // Accepts a pixel when the given channel is above 128 and both others are below 100, which
    // tolerates colours blended along the bar.
    const int v[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    return v[channel] > 128 && v[(channel + 1) % 3] < 100 && v[(channel + 2) % 3] < 100;
}

bool anyPixel(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test)
{
    // Bounds are inclusive through bottom() and right(), and nothing is clipped, so the area must
    // lie inside the image.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test(image.pixel(x, y))) {
                return true;
            }
        }
    }
    return false;
}

TEST(ViewportPixels, LegendBarAndLabelsSitAtTheRightEdge)
{
    // 400 x 400: the bar is 35 pixels in from the right edge, its top 330 above the bottom.
    ViewportWindow window(400, 400);
    const float red[3] = {1, 0, 0};
    const float blue[3] = {0, 0, 1};
    const float* colours[2] = {red, blue};
    const float values[2] = {1.5f, 0.0f};
    window.viewport().BuildColorLegend(colours, values, 2);
    window.scene = [](COpenGLViewport& viewport) { viewport.DrawAxes(true); };
    const QImage image = window.pixels();
    // The bar's left edge is at 365 and its top at 70. Red (value 1.5) is expected near the top
    // and blue near the bottom, 297 rows down; black is expected right of the bar and above it.
    const int barLeft = 400 - 35;
    const int barTop = 400 - 330;
    EXPECT_TRUE(mostly(image.pixel(barLeft + 12, barTop + 3), 0));
    EXPECT_TRUE(mostly(image.pixel(barLeft + 12, barTop + 297), 2));
    EXPECT_EQ(image.pixel(barLeft + 30, barTop + 150), QColor(Qt::black).rgb());
    EXPECT_EQ(image.pixel(barLeft + 12, barTop - 5), QColor(Qt::black).rgb());
    // Labels end 5 pixels left of the bar, on the line of their colour.
    const auto isRed = [](QRgb p) { return mostly(p, 0); };
    const auto isBlue = [](QRgb p) { return mostly(p, 2); };
    // The red label lies in the 75 columns that end 5 pixels before the bar, and the 4 columns
    // just before the bar stay free of red.
    EXPECT_TRUE(anyPixel(image, QRect(barLeft - 80, barTop - 20, 75, 21), isRed));
    EXPECT_FALSE(anyPixel(image, QRect(barLeft - 4, barTop - 20, 4, 21), isRed));
    EXPECT_TRUE(anyPixel(image, QRect(barLeft - 80, barTop + 280, 75, 21), isBlue));
    window.viewport().DeleteColorLegend();
    const QImage without = window.pixels();
    // Once the legend is deleted, no red remains anywhere over the labels or the bar.
    EXPECT_FALSE(anyPixel(without, QRect(barLeft - 80, barTop - 20, 110, 320), isRed));
}

TEST(ViewportPixels, TextSkipsCharactersWithoutGlyphs)
{
    ViewportWindow window(200, 100);
    const float white[3] = {1, 1, 1};
    const float* colours[1] = {white};
    const float values[1] = {1.0f};
    window.viewport().BuildColorLegend(colours, values, 1);
    const auto drawAt = [&](const char* text) {
        // Each call replaces the scene and grabs a new frame. The raster position is set under an
        // identity modelview so both strings start at the same place.
        window.scene = [text](COpenGLViewport& viewport) {
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glColor3f(1, 1, 1);
            glRasterPos2f(-80, 0);
            viewport.DrawText(text);
        };
        return window.pixels();
    };
    const QImage plain = drawAt("1.5");
    EXPECT_FALSE(controlstest::areaOf(plain, kWhite).isEmpty());
    // 'A', ' ' and '~' have no glyph: they draw nothing and move nothing.
    EXPECT_EQ(drawAt("1A. 5~"), plain);
}

// The state an owner asks for beyond the common one, both ways.
TEST(ViewportPixels, OptionsSetTwoSidedLightingAndTheBlendFunction)
{
    // A local widget passes the options to Initial and reads the resulting GL state in
    // initializeGL while its own context is current. A failed ASSERT there returns only from
    // initializeGL.
    class OptionsWindow : public QOpenGLWidget {
    public:
        explicit OptionsWindow(controls::ViewportOptions options) : m_options(options)
        {
            resize(64, 64);
            show();
            (void)QTest::qWaitForWindowExposed(this, testsupport::kHangBoundMs);
        }
        GLint twoSided = -1;
        GLint blendSource = -1;
        GLint blendDestination = -1;

    protected:
        void initializeGL() override
        {
            ASSERT_TRUE(m_viewport.Initial(this, m_options));
            glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSided);
            glGetIntegerv(GL_BLEND_SRC, &blendSource);
            glGetIntegerv(GL_BLEND_DST, &blendDestination);
        }

    private:
        controls::ViewportOptions m_options;
        COpenGLViewport m_viewport;
    };
    controls::ViewportOptions toolpath;
    toolpath.twoSidedLighting = true;
    toolpath.colourBlend = true;
    OptionsWindow with(toolpath);
    EXPECT_EQ(with.twoSided, GL_TRUE);
    EXPECT_EQ(with.blendSource, GL_SRC_COLOR);
    EXPECT_EQ(with.blendDestination, GL_ONE_MINUS_SRC_COLOR);
    // Default options leave two-sided lighting off and keep GL's initial blend function of ONE and
    // ZERO.
    OptionsWindow without{controls::ViewportOptions{}};
    EXPECT_EQ(without.twoSided, GL_FALSE);
    EXPECT_EQ(without.blendSource, GL_ONE) << "the context's own blend function stays";
    EXPECT_EQ(without.blendDestination, GL_ZERO);
}

}  // namespace
