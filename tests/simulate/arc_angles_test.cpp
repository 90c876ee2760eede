/*
 * Checks CalAngleCcw and CalAngleCw, which take an arc's two ends, centre, signed radius and
 * plane, report whether they form an arc, and give the start and end angles. Ends placed with
 * arctest::onCircle at known angles must come back with those angles in [0, 2π) in either
 * direction. An inner point must split a counter-clockwise sweep into two turns that add up to it.
 * Ends slightly off the circle still count, and every failure sets both angles to the chord's
 * direction.
 */
#include "simulate/arc_angles.h"

#include "arc_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using simulate::Point3f;
constexpr double kPi = std::numbers::pi;

// Both angles start at -1, outside [0, 2π), so an output the call leaves unset cannot pass as a
// result.
struct Angles {
  bool ok = false;
  float a1 = -1.0f;
  float a2 = -1.0f;
};

Angles ccwAngles(Point3f p1, Point3f p2, Point3f c, float r, int plane) {
  Angles out;
  out.ok = simulate::CalAngleCcw(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, c.x, c.y, c.z, r, plane, out.a1, out.a2);
  return out;
}

Angles cwAngles(Point3f p1, Point3f p2, Point3f c, float r, int plane) {
  Angles out;
  out.ok = simulate::CalAngleCw(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, c.x, c.y, c.z, r, plane, out.a1, out.a2);
  return out;
}

// Ends are put at angle1 and angle2 on the circle of radius |r|; r itself goes to the call with
// its sign.
struct Row {
  const char* name;
  Point3f centre;
  float r;
  int plane;
  double angle1;
  double angle2;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class ArcByCentreTest : public ::testing::TestWithParam<Row> {};

// Points put on the circle at known angles come back with those angles, in either
// direction of travel.
TEST_P(ArcByCentreTest, AnglesOfPointsOnTheCircle) {
  const Row& row = GetParam();
  const double r = std::fabs(row.r);
  const Point3f p1 = arctest::onCircle(row.centre, r, row.angle1, row.plane);
  const Point3f p2 = arctest::onCircle(row.centre, r, row.angle2, row.plane);
  // Both directions get the same ends and must return the same two angles, each pointing at its
  // end; a negative radius and the equal ends of a full circle are accepted too.
  for (const Angles& a : {ccwAngles(p1, p2, row.centre, row.r, row.plane), cwAngles(p1, p2, row.centre, row.r, row.plane)}) {
    ASSERT_TRUE(a.ok);
    EXPECT_NEAR(a.a1, std::fmod(row.angle1, arctest::kTwoPi), 1e-5);
    EXPECT_NEAR(a.a2, std::fmod(row.angle2, arctest::kTwoPi), 1e-5);
    EXPECT_GE(a.a1, 0.0f);
    EXPECT_LT(a.a1, arctest::kTwoPi);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArcByCentreTest,
    ::testing::Values(Row{"QuarterXY", {1, 2, 3}, 5, 0, 0.0, kPi / 2}, Row{"HalfXY", {0, 0, 0}, 10, 0, kPi / 2, 3 * kPi / 2},
                      Row{"NegativeRadius", {0, 0, 0}, -10, 0, 0.3, 5.0}, Row{"ZX", {4, -1, 2}, 3, 1, 1.0, 2.5},
                      Row{"YZ", {-2, 0, 6}, 0.5f, 2, 4.0, 6.0}, Row{"FullCircle", {5, 5, 0}, 2, 0, 0.7, 0.7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArcByCentre, AnglesOfAPointSplitTheSweep) {
  // Stepping a counter-clockwise arc through an inner point: the two turns add up to the
  // whole, also across angle 0 and for arcs longer than half a turn.
  const Point3f c{2, -3, 1};
  const double r = 4.0;
  // The second span crosses angle 0 with a sweep of 0.6 − 5.8 + 2π ≈ 1.083; the last goes nearly
  // all the way round, 2π − 0.1 ≈ 6.183.
  const double spans[][2] = {{0.2, 1.4}, {5.8, 0.6}, {1.0, 5.5}, {3.0, 2.9}};
  for (const auto& span : spans) {
    const double sweep = arctest::ccwTurn(span[0], span[1]);
    const Point3f s = arctest::onCircle(c, r, span[0], 0);
    const Point3f e = arctest::onCircle(c, r, span[1], 0);
    const Point3f p = arctest::onCircle(c, r, span[0] + sweep * 0.37, 0);
    const Angles whole = ccwAngles(s, e, c, static_cast<float>(r), 0);
    const Angles first = ccwAngles(s, p, c, static_cast<float>(r), 0);
    const Angles second = ccwAngles(p, e, c, static_cast<float>(r), 0);
    ASSERT_TRUE(whole.ok && first.ok && second.ok);
    EXPECT_NEAR(arctest::ccwTurn(first.a1, first.a2) + arctest::ccwTurn(second.a1, second.a2),
                arctest::ccwTurn(whole.a1, whole.a2), 1e-5);
    EXPECT_NEAR(arctest::ccwTurn(whole.a1, whole.a2), sweep, 1e-5);
  }
}

TEST(ArcByCentre, EndPointsRoundedOffTheCircleAreStillAnArc) {
  // End points printed with three decimals on a large arc and with two on a small one.
  const Angles large = ccwAngles({10, 0, 0}, {7.071f, 7.071f, 0}, {0, 0, 0}, 10.0f, 0);
  // The second end is 7.071·√2 ≈ 9.9998 from the centre, 0.0002 inside the radius.
  ASSERT_TRUE(large.ok);
  EXPECT_NEAR(large.a2, kPi / 4, 1e-4);
  // Here 1.41·√2 ≈ 1.994 misses radius 2 by 0.006 and still passes; 1.43·√2 ≈ 2.022 below misses
  // by 0.022 and fails.
  const Angles small = ccwAngles({2, 0, 0}, {1.41f, 1.41f, 0}, {0, 0, 0}, 2.0f, 0);
  ASSERT_TRUE(small.ok);
  EXPECT_NEAR(small.a2, kPi / 4, 1e-6);
  // Missing the circle by more than that is no arc.
  EXPECT_FALSE(ccwAngles({2, 0, 0}, {1.43f, 1.43f, 0}, {0, 0, 0}, 2.0f, 0).ok);
}

TEST(ArcByCentre, InvalidArcsGetTheChordDirection) {
  struct Case {
    const char* what;
    Point3f p1, p2, c;
    float r;
    int plane;
    float chordAngle;
  };
  // Each chord angle is the direction from p1 to p2 in the plane: (0,12) − (10,0) gives atan2(12,
  // −10), and a zero-length chord gives 0.
  const Case cases[] = {
      {"end far off the circle", {10, 0, 0}, {0, 12, 0}, {0, 0, 0}, 10, 0, static_cast<float>(atan2(12, -10))},
      {"start off the given radius", {10, 0, 0}, {0, 10, 0}, {0, 0, 0}, 7, 0, static_cast<float>(3 * kPi / 4)},
      {"radius 0", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0, 0.0f},
      {"end on the centre", {0.0005f, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0.0005f, 0, static_cast<float>(kPi)},
      {"no such plane", {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, 1, 3, static_cast<float>(3 * kPi / 4)},
      {"not finite", {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, INFINITY, 0, static_cast<float>(3 * kPi / 4)},
  };
  for (const Case& c : cases) {
    for (const Angles& a : {ccwAngles(c.p1, c.p2, c.c, c.r, c.plane), cwAngles(c.p1, c.p2, c.c, c.r, c.plane)}) {
      EXPECT_FALSE(a.ok) << c.what;
      EXPECT_NEAR(a.a1, c.chordAngle, 1e-6) << c.what;
      EXPECT_EQ(a.a1, a.a2) << c.what;
    }
  }
}

}  // namespace
