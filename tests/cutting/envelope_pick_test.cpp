#include "cutting/part/envelope_pick.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using cutting::EnvelopePicker;
using cutting::PickPoint;
using cutting::PickSquare;
using cutting::SnapMode;
using simulate::Matrix4;

constexpr float kScale = 10.0f;  // pixels per model unit

// Looking down the z axis: eye (x, y) = 10 (x, y).
Matrix4 topView()
{
    return {kScale, 0, 0, 0, 0, kScale, 0, 0, 0, 0, kScale, 0, 0, 0, 0, 1};
}

// Looking along +y, level: eye (x, y) = 10 (x, z).
Matrix4 frontView()
{
    return {kScale, 0, 0, 0, 0, 0, -kScale, 0, 0, kScale, 0, 0, 0, 0, 0, 1};
}

// An oblique view: turned 30 degrees about z, then tilted 60 degrees about x.
Matrix4 obliqueView()
{
    const Matrix4 turn = simulate::axisRotationMatrix(30.0, simulate::MatrixAxis::Z);
    const Matrix4 tilt = simulate::axisRotationMatrix(-60.0, simulate::MatrixAxis::X);
    return simulate::multiply(simulate::scaleMatrix(kScale, kScale, kScale), simulate::multiply(tilt, turn));
}

// The box 0..10 in x, y and z: max x, min x, max y, min y, max z, min z.
constexpr cutting::PartBox kBox{10, 0, 10, 0, 10, 0};

std::optional<PickPoint> pickBox(const Matrix4& view, PickSquare click, SnapMode mode)
{
    EnvelopePicker picker;
    picker.SetBox(kBox);
    return picker.Pick(view, click, mode);
}

// The cylinder about (0, 0) of radius 5 from z 0 to z 10.
std::optional<PickPoint> pickCylinder(const Matrix4& view, PickSquare click, SnapMode mode, float r = 5.0f)
{
    EnvelopePicker picker;
    picker.SetCylinder(0.0f, 0.0f, r, 10.0f, 0.0f);
    return picker.Pick(view, click, mode);
}

PickSquare screenOf(const Matrix4& m, const PickPoint& p)
{
    return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12], m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13]};
}

TEST(PickedPointText, FourDecimalsJoinedByCommas)
{
    EXPECT_EQ(cutting::PickedPointText({10.0f, -5.25f, 0.0f}), "10.0000,-5.2500,0.0000");
    EXPECT_EQ(cutting::PickedPointText({-0.00001f, -0.0f, 3.0f}), "0.0000,0.0000,3.0000") << "no negative zero";
}

struct BoxCase {
    const char* what;
    PickSquare click;
    SnapMode mode;
    std::optional<PickPoint> picked;
};

TEST(BoxEnvelopePick, SnapsOnTheEdgeNearTheClick)
{
    // From above, the top edge 0-1 runs from (100, 100) to (0, 100) on screen.
    const BoxCase cases[] = {
        {"end nearer the cursor", {70, 102}, SnapMode::EndPoint, PickPoint{10, 10, 10}},
        {"the other end", {30, 96}, SnapMode::EndPoint, PickPoint{0, 10, 10}},
        {"within 4 pixels exactly", {70, 104}, SnapMode::EndPoint, PickPoint{10, 10, 10}},
        {"the edge's middle", {70, 102}, SnapMode::MidPoint, PickPoint{5, 10, 10}},
        {"centre mode picks nothing", {70, 102}, SnapMode::Centre, std::nullopt},
        {"5 pixels away", {70, 105}, SnapMode::EndPoint, std::nullopt},
        {"inside the face", {50, 50}, SnapMode::EndPoint, std::nullopt},
        // Near corner 2 the edges 1-2 and 2-3 both touch the square: 1-2 comes first.
        {"corner: first edge in order", {2, -1}, SnapMode::MidPoint, PickPoint{0, 5, 10}},
        {"corner: its end", {2, -1}, SnapMode::EndPoint, PickPoint{0, 0, 10}},
    };
    for (const BoxCase& c : cases) {
        EXPECT_EQ(pickBox(topView(), c.click, c.mode), c.picked) << c.what;
    }
}

TEST(BoxEnvelopePick, ObliqueEdgesArePickedAlongTheirLength)
{
    // A point a quarter along the vertical edge 3-7 (max x, min y), seen at a slant.
    const Matrix4 view = obliqueView();
    PickSquare click = screenOf(view, {10, 0, 7.5f});
    click.x += 3.0f;
    EXPECT_EQ(pickBox(view, click, SnapMode::EndPoint), (PickPoint{10, 0, 10}));
    EXPECT_EQ(pickBox(view, click, SnapMode::MidPoint), (PickPoint{10, 0, 5}));
}

struct CylinderCase {
    const char* what;
    PickSquare click;
    SnapMode mode;
    std::optional<PickPoint> picked;
};

TEST(CylinderEnvelopePick, SnapsOnTheTopCircleFirst)
{
    // From above both circles lie on the same screen circle of radius 50 pixels.
    const CylinderCase cases[] = {
        {"end point", {50, 0}, SnapMode::EndPoint, PickPoint{5, 0, 10}},
        {"mid point", {0, 52}, SnapMode::MidPoint, PickPoint{-5, 0, 10}},
        {"centre", {-35.36f, -35.36f}, SnapMode::Centre, PickPoint{0, 0, 10}},
        {"well inside the disk", {10, 10}, SnapMode::Centre, std::nullopt},
        {"the middle of the disk", {0, 0}, SnapMode::EndPoint, std::nullopt},
        {"outside the circle", {60, 0}, SnapMode::EndPoint, std::nullopt},
    };
    for (const CylinderCase& c : cases) {
        EXPECT_EQ(pickCylinder(topView(), c.click, c.mode), c.picked) << c.what;
    }
}

TEST(CylinderEnvelopePick, TheBottomCircleWhereTheTopOneIsNotNear)
{
    const Matrix4 view = obliqueView();
    // The bottom circle's front point lies far below the top circle on screen.
    const PickSquare click = screenOf(view, {0, -5, 0});
    EXPECT_EQ(pickCylinder(view, click, SnapMode::Centre), (PickPoint{0, 0, 0}));
    EXPECT_EQ(pickCylinder(view, screenOf(view, {0, -5, 10}), SnapMode::Centre), (PickPoint{0, 0, 10}));
}

TEST(CylinderEnvelopePick, LookingLevelOnlyCirclesInsideTheSquareArePicked)
{
    // From the front the top circle is a line 100 pixels long at height 100.
    EXPECT_EQ(pickCylinder(frontView(), {50, 100}, SnapMode::EndPoint), std::nullopt);
    // A circle whose whole screen rectangle lies in the square still counts.
    EXPECT_EQ(pickCylinder(frontView(), {1, 100}, SnapMode::EndPoint, 0.2f), (PickPoint{0.2f, 0, 10}));
}

TEST(CylinderEnvelopePick, NoCircleWithoutARadius)
{
    EnvelopePicker picker;
    picker.SetCylinder(0.0f, 0.0f, -1.0f, 10.0f, 0.0f);
    EXPECT_TRUE(picker.Circles().empty());
    EXPECT_EQ(picker.Pick(topView(), {-1, 0}, SnapMode::Centre), std::nullopt);
}

TEST(SegmentCrossesCircle, RootsWithinTheSide)
{
    EXPECT_TRUE(cutting::SegmentCrossesCircle(4, 0, 6, 0, 0, 0, 5));
    EXPECT_FALSE(cutting::SegmentCrossesCircle(1, 0, 2, 0, 0, 0, 5));   // inside
    EXPECT_FALSE(cutting::SegmentCrossesCircle(6, -1, 6, 1, 0, 0, 5));  // beside
    EXPECT_FALSE(cutting::SegmentCrossesCircle(5, 0, 5, 0, 0, 0, 5));   // no length
}

}  // namespace
