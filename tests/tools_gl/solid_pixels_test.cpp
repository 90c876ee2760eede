// The tool solids in the front view at zoom 10 (one program unit is ten pixels), drawn
// from display lists as the views draw them, and read back pixel by pixel.
//
// The tip sits on the axis near the left edge of window column 200 and the middle of
// window row 499, the tip row. Shaded solids have the axis a quarter pixel into the column
// and the tip a hundredth of a pixel below the row's middle, so that no side passes
// exactly through a pixel centre and the tip row holds what lies within a hundredth of a
// pixel of the tip. Wireframe solids have both through the pixel's centre, so that their
// lines run through pixel centres (the tip ring along row 499, the axis down column 200).
#include "solid_lists.h"

#include "controls/viewport_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

using controls::COpenGLViewport;
using controlstest::ViewportWindow;
using toolsgltest::SolidDrawing;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 600;
constexpr float kZoom = 10.0f;
constexpr int kAxisColumn = 200;
constexpr int kTipRow = 499;
const QColor kBackground(0, 0, 0);
const QColor kToolColour(255, 0, 0);
const QColor kShankColour(0, 255, 0);
const QColor kHolderColour(0, 0, 255);
const QColor kFlatColour(51, 204, 102);

struct Placed {
    SolidDrawing solid;
    QColor colour;
    GLenum light = GL_LIGHT0;
    float z = 0.0f;  // raised along the tool axis by this many units
};

// Draws the solids in the front view, tip as described at the top.
QImage draw(ViewportWindow& window, const std::vector<Placed>& solids, bool shaded,
            const std::function<void()>& callerState = {})
{
    window.viewport().ViewFront();
    window.scene = [&](COpenGLViewport&) {
        // Front view: model x to the right, model z up.
        const float rightPixels = shaded ? 0.25f : 0.5f;
        const float tipPixels = (kHeight / 2.0f - kTipRow) - (shaded ? 0.51f : 0.5f);
        glScalef(kZoom, kZoom, kZoom);
        glTranslatef(rightPixels / kZoom, 0.0f, tipPixels / kZoom);
        if (callerState) {
            callerState();
        }
        for (const Placed& placed : solids) {
            const GLuint list = toolsgltest::compileLikeTheViews(placed.solid, shaded, placed.colour, placed.light);
            glPushMatrix();
            glTranslatef(0.0f, 0.0f, placed.z);
            glCallList(list);
            glPopMatrix();
            glDeleteLists(list, 1);
        }
    };
    QImage image = window.pixels();
    window.scene = nullptr;
    return image;
}

bool isBackground(const QImage& image, int x, int y) { return image.pixel(x, y) == kBackground.rgb(); }

// The first and last drawn column of a row, nothing when the row is empty.
std::optional<std::pair<int, int>> span(const QImage& image, int row)
{
    std::optional<std::pair<int, int>> found;
    for (int x = 0; x < image.width(); ++x) {
        if (!isBackground(image, x, row)) {
            found = found ? std::pair(found->first, x) : std::pair(x, x);
        }
    }
    return found;
}

int rowUp(int pixels) { return kTipRow - pixels; }

// Shaded, the drawn area is the solid's outline: a row's span covers the pixel centres
// inside it.
class ShadedSolid : public ::testing::Test {
protected:
    QImage shaded(const SolidDrawing& solid) { return draw(m_window, {{solid, kToolColour}}, true); }
    ViewportWindow m_window{kWidth, kHeight};
};

TEST_F(ShadedSolid, FlatMillIsOneHundredByTwoHundredPixelsFromTheTipRow)
{
    const QImage image = shaded(toolsgltest::flatD10L20());
    QRect drawn;
    for (int y = 0; y < image.height(); ++y) {
        if (const auto s = span(image, y)) {
            drawn |= QRect(QPoint(s->first, y), QPoint(s->second, y));
        }
    }
    EXPECT_EQ(drawn, QRect(150, rowUp(199), 100, 200));
}

TEST_F(ShadedSolid, BallTouchesTheTipRowOnlyAtItsCentre)
{
    const QImage image = shaded(toolsgltest::ballD10L20());
    EXPECT_FALSE(isBackground(image, kAxisColumn, kTipRow));
    EXPECT_TRUE(isBackground(image, 150 + 5, kTipRow));
    EXPECT_TRUE(isBackground(image, 249 - 5, kTipRow));
    // Round up to the ball's equator, 50 pixels up; straight above.
    EXPECT_EQ(span(image, rowUp(50)), std::pair(150, 249));
    EXPECT_EQ(span(image, rowUp(199)), std::pair(150, 249));
    EXPECT_FALSE(span(image, rowUp(200)));
}

TEST_F(ShadedSolid, BullNoseCornersAreRoundedByTwentyPixels)
{
    const QImage image = shaded(toolsgltest::bullD10R2L20());
    // The flat bottom is 60 pixels wide; the corners' arcs are centred 20 pixels in and up
    // from the outline's corners.
    EXPECT_FALSE(isBackground(image, kAxisColumn - 29, kTipRow));
    EXPECT_FALSE(isBackground(image, kAxisColumn + 29, kTipRow));
    EXPECT_TRUE(isBackground(image, 150, kTipRow));
    EXPECT_TRUE(isBackground(image, 249, kTipRow));
    EXPECT_EQ(span(image, rowUp(20)), std::pair(150, 249));
    for (const int side : {-1, 1}) {
        SCOPED_TRACE(side);
        // About 17 pixels from the arc's centre along the diagonal is inside; about 23
        // (still inside the corner's square) is outside.
        const int centreX = kAxisColumn + side * 30;
        const int centreY = kTipRow - 20;
        EXPECT_FALSE(isBackground(image, centreX + side * 12, centreY + 12));
        EXPECT_TRUE(isBackground(image, centreX + side * 16, centreY + 16));
    }
}

TEST_F(ShadedSolid, TaperWidensFromOneHundredToTwoHundredPixelsOverItsFiftyPixelCone)
{
    const QImage image = shaded(toolsgltest::taperTop10Bottom5Angle45L30());
    EXPECT_EQ(span(image, kTipRow), std::pair(150, 249));
    EXPECT_EQ(span(image, rowUp(25)), std::pair(125, 274));
    EXPECT_EQ(span(image, rowUp(49)), std::pair(101, 298));
    EXPECT_EQ(span(image, rowUp(50)), std::pair(100, 299));
    EXPECT_EQ(span(image, rowUp(299)), std::pair(100, 299));
    EXPECT_FALSE(span(image, rowUp(300)));
}

TEST_F(ShadedSolid, ChamferComesToAPointAtTheTipAndIsOneHundredPixelsWideFromFiftyUp)
{
    const QImage image = shaded(toolsgltest::chamferR5Angle45L20());
    const auto tip = span(image, kTipRow);
    if (tip) {
        EXPECT_EQ(*tip, std::pair(kAxisColumn, kAxisColumn));
    }
    EXPECT_FALSE(span(image, kTipRow + 1));
    EXPECT_EQ(span(image, rowUp(1)), std::pair(199, 200));
    EXPECT_EQ(span(image, rowUp(25)), std::pair(175, 224));
    EXPECT_EQ(span(image, rowUp(49)), std::pair(151, 248));
    EXPECT_EQ(span(image, rowUp(50)), std::pair(150, 249));
    EXPECT_EQ(span(image, rowUp(199)), std::pair(150, 249));
    EXPECT_FALSE(span(image, rowUp(200)));
}

TEST_F(ShadedSolid, PixelsFacingTheLightAreBrighterThanTheSilhouette)
{
    const QImage image = shaded(toolsgltest::flatD10L20());
    const QRgb facing = image.pixel(kAxisColumn, rowUp(100));
    const QRgb edge = image.pixel(150, rowUp(100));
    EXPECT_GT(qRed(facing), qRed(edge) + 100);
    EXPECT_GT(qRed(edge), qGreen(edge));  // still lit a little, in the tool's colour
    // The light does not change along the axis of a cylinder.
    EXPECT_EQ(image.pixel(kAxisColumn, rowUp(10)), image.pixel(kAxisColumn, rowUp(190)));
}

TEST_F(ShadedSolid, ShankAndHolderAtTheirOffsetsTouchTheToolWithoutAGap)
{
    // The tool length raises the shank, the tool and shank lengths the holder.
    const float toolLength = 20;
    const float shankLength = 10;
    const QImage image =
        draw(m_window,
             {{toolsgltest::flatD10L20(), kToolColour, GL_LIGHT0},
              {toolsgltest::shankTop8Bottom5Cone5L10(), kShankColour, GL_LIGHT1, toolLength},
              {toolsgltest::holderTop15Bottom8Cone5L15(), kHolderColour, GL_LIGHT2, toolLength + shankLength}},
             true);
    const auto strongest = [&](int row) {
        const QRgb p = image.pixel(kAxisColumn, row);
        const int channel[3] = {qRed(p), qGreen(p), qBlue(p)};
        return static_cast<int>(std::max_element(channel, channel + 3) - channel);
    };
    for (int up = 0; up < 450; ++up) {
        SCOPED_TRACE(up);
        ASSERT_FALSE(isBackground(image, kAxisColumn, rowUp(up)));
        EXPECT_EQ(strongest(rowUp(up)), up < 200 ? 0 : up < 300 ? 1 : 2);
    }
    EXPECT_TRUE(isBackground(image, kAxisColumn, rowUp(450)));
    // Each part at its own width where it starts: the shank's 50 pixels, the holder's 80.
    EXPECT_EQ(span(image, rowUp(200)), std::pair(150, 249));
    EXPECT_EQ(span(image, rowUp(300)), std::pair(120, 279));
}

// Wireframe: the outline and the rings, every pixel in the flat colour.
class WireframeSolid : public ::testing::Test {
protected:
    QImage wireframe(const SolidDrawing& solid, const std::function<void()>& callerState = {})
    {
        return draw(m_window, {{solid, kFlatColour}}, false, callerState);
    }
    ViewportWindow m_window{kWidth, kHeight};
};

TEST_F(WireframeSolid, EverySolidIsDrawnInExactlyTheFlatColourWhateverLightingIsOn)
{
    const SolidDrawing solids[] = {toolsgltest::flatD10L20(),
                                   toolsgltest::ballD10L20(),
                                   toolsgltest::bullD10R2L20(),
                                   toolsgltest::taperTop10Bottom5Angle45L30(),
                                   toolsgltest::chamferR5Angle45L20(),
                                   toolsgltest::shankTop8Bottom5Cone5L10(),
                                   toolsgltest::holderTop15Bottom8Cone5L15()};
    const auto litCaller = [] {
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
    };
    for (std::size_t i = 0; i < std::size(solids); ++i) {
        SCOPED_TRACE(i);
        const QImage image = wireframe(solids[i], litCaller);
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (p != kBackground.rgb()) {
                    ASSERT_EQ(p, kFlatColour.rgb()) << x << ", " << y;
                    ++drawn;
                }
            }
        }
        EXPECT_GT(drawn, 400);
    }
}

TEST_F(WireframeSolid, FlatMillOutlineLinesAreOneHundredAndTwoHundredPixelsApart)
{
    const QImage image = wireframe(toolsgltest::flatD10L20());
    EXPECT_EQ(controlstest::areaOf(image, kFlatColour), QRect(150, rowUp(200), 101, 201));
    // Side lines, the tip ring and the top ring; the inside is open.
    EXPECT_EQ(span(image, kTipRow), std::pair(150, 250));
    EXPECT_EQ(span(image, rowUp(200)), std::pair(150, 250));
    EXPECT_FALSE(isBackground(image, 150, rowUp(100)));
    EXPECT_FALSE(isBackground(image, 250, rowUp(100)));
    EXPECT_TRUE(isBackground(image, 160, rowUp(100)));
}

TEST_F(WireframeSolid, BallMeetsTheTipRowOnlyOnTheAxis)
{
    const QImage image = wireframe(toolsgltest::ballD10L20());
    // The outline leaves the axis nearly level: within half a pixel of the tip it is
    // about 7 pixels out.
    const auto tip = span(image, kTipRow);
    ASSERT_TRUE(tip);
    EXPECT_GE(tip->first, kAxisColumn - 10);
    EXPECT_LE(tip->second, kAxisColumn + 10);
    EXPECT_FALSE(isBackground(image, kAxisColumn, kTipRow));
    EXPECT_TRUE(isBackground(image, 150 + 5, kTipRow));
    EXPECT_TRUE(isBackground(image, 250 - 5, kTipRow));
    EXPECT_EQ(span(image, rowUp(50)), std::pair(150, 250));  // the equator's ring
}

TEST_F(WireframeSolid, BullNoseRingsAtTheFlatBottomAndTwentyPixelsUp)
{
    const QImage image = wireframe(toolsgltest::bullD10R2L20());
    // The flat bottom's ring, 60 pixels; the arcs leave it nearly level, to about 34
    // pixels from the axis within half a pixel of the tip.
    const auto tip = span(image, kTipRow);
    ASSERT_TRUE(tip);
    EXPECT_FALSE(isBackground(image, 170, kTipRow));
    EXPECT_FALSE(isBackground(image, 230, kTipRow));
    EXPECT_GE(tip->first, 160);
    EXPECT_LE(tip->second, 240);
    EXPECT_EQ(span(image, rowUp(20)), std::pair(150, 250));
    // The outline's arc passes 45 degrees down and out from its centre.
    EXPECT_TRUE(controlstest::colourNear(image, 230 + 14, kTipRow - 20 + 14, kFlatColour));
    EXPECT_TRUE(controlstest::colourNear(image, 170 - 14, kTipRow - 20 + 14, kFlatColour));
    EXPECT_TRUE(isBackground(image, 250, kTipRow));
}

TEST_F(WireframeSolid, TaperAndChamferRingsWhereTheirConesEnd)
{
    const QImage taper = wireframe(toolsgltest::taperTop10Bottom5Angle45L30());
    EXPECT_EQ(span(taper, kTipRow), std::pair(150, 250));
    EXPECT_EQ(span(taper, rowUp(50)), std::pair(100, 300));
    EXPECT_EQ(span(taper, rowUp(300)), std::pair(100, 300));
    const QImage chamfer = wireframe(toolsgltest::chamferR5Angle45L20());
    EXPECT_EQ(span(chamfer, kTipRow), std::pair(kAxisColumn, kAxisColumn));
    EXPECT_EQ(span(chamfer, rowUp(50)), std::pair(150, 250));
    EXPECT_EQ(span(chamfer, rowUp(200)), std::pair(150, 250));
}

}  // namespace
