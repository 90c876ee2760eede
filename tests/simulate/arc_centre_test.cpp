#include "simulate/arc_centre.h"

#include "arc_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using simulate::Point3f;
constexpr double kPi = std::numbers::pi;

enum class Dir { Cw, Ccw };

struct ArcResult {
  bool ok = false;
  Point3f centre;
  float startAngle = -1.0f;
  float endAngle = -1.0f;
};

ArcResult centreAndAngles(Dir dir, Point3f s, Point3f e, float r, int plane) {
  ArcResult out;
  const auto fn = dir == Dir::Cw ? simulate::CalcuCenterAndAngleCw : simulate::CalcuCenterAndAngleCcw;
  out.ok = fn(s.x, s.y, s.z, e.x, e.y, e.z, r, plane, out.centre.x, out.centre.y, out.centre.z, out.startAngle,
              out.endAngle);
  return out;
}

struct Row {
  const char* name;
  Dir dir;
  Point3f start;
  Point3f end;
  float r;
  int plane;
  Point3f centre;  // expected
  double sweep;    // expected turn in the direction of travel
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class ArcByRadiusTest : public ::testing::TestWithParam<Row> {};

TEST_P(ArcByRadiusTest, CentreAndAnglesMatchTheGeometry) {
  const Row& row = GetParam();
  const ArcResult arc = centreAndAngles(row.dir, row.start, row.end, row.r, row.plane);
  ASSERT_TRUE(arc.ok);
  EXPECT_NEAR(arc.centre.x, row.centre.x, 1e-4);
  EXPECT_NEAR(arc.centre.y, row.centre.y, 1e-4);
  EXPECT_NEAR(arc.centre.z, row.centre.z, 1e-4);

  // Both ends on the circle (a rounded half circle misses it by its rounding), and each
  // angle points at its end.
  const double r = std::fabs(row.r);
  const double chord = arctest::planeDistance(row.start, row.end, row.plane);
  const double near = std::max(1e-4, chord / 2 - r + 1e-5);
  EXPECT_NEAR(arctest::planeDistance(row.start, arc.centre, row.plane), r, near);
  EXPECT_NEAR(arctest::planeDistance(row.end, arc.centre, row.plane), r, near);
  EXPECT_GE(arc.startAngle, 0.0f);
  EXPECT_LT(arc.startAngle, arctest::kTwoPi);
  EXPECT_GE(arc.endAngle, 0.0f);
  EXPECT_LT(arc.endAngle, arctest::kTwoPi);
  EXPECT_NEAR(arctest::planeDistance(arctest::onCircle(arc.centre, r, arc.startAngle, row.plane), row.start, row.plane),
              0.0, near);
  EXPECT_NEAR(arctest::planeDistance(arctest::onCircle(arc.centre, r, arc.endAngle, row.plane), row.end, row.plane),
              0.0, near);

  // The turn between the angles, in the direction of travel, is the arc's sweep: the short
  // one for a positive r, the long one for a negative r.
  const double turn = row.dir == Dir::Ccw ? arctest::ccwTurn(arc.startAngle, arc.endAngle)
                                          : arctest::ccwTurn(arc.endAngle, arc.startAngle);
  EXPECT_NEAR(turn, row.sweep, 1e-5);
  const double shortSweep = 2.0 * std::asin(std::min(1.0, chord / (2.0 * r)));
  EXPECT_NEAR(turn, row.r > 0 ? shortSweep : arctest::kTwoPi - shortSweep, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArcByRadiusTest,
    ::testing::Values(
        Row{"CcwQuarterXY", Dir::Ccw, {10, 0, 0}, {0, 10, 0}, 10, 0, {0, 0, 0}, kPi / 2},
        Row{"CwQuarterXY", Dir::Cw, {10, 0, 0}, {0, 10, 0}, 10, 0, {10, 10, 0}, kPi / 2},
        Row{"CcwThreeQuartersXY", Dir::Ccw, {10, 0, 0}, {0, 10, 0}, -10, 0, {10, 10, 0}, 3 * kPi / 2},
        Row{"CwThreeQuartersXY", Dir::Cw, {10, 0, 0}, {0, 10, 0}, -10, 0, {0, 0, 0}, 3 * kPi / 2},
        Row{"CcwHalfPositive", Dir::Ccw, {0, 0, 0}, {10, 0, 0}, 5, 0, {5, 0, 0}, kPi},
        Row{"CcwHalfNegative", Dir::Ccw, {0, 0, 0}, {10, 0, 0}, -5, 0, {5, 0, 0}, kPi},
        Row{"CwHalfPositive", Dir::Cw, {0, 0, 0}, {10, 0, 0}, 5, 0, {5, 0, 0}, kPi},
        // Half the chord a hair above the radius (printed coordinates) is still a half circle.
        Row{"CwHalfRounded", Dir::Cw, {0, 0, 0}, {10.002f, 0, 0}, 5, 0, {5.001f, 0, 0}, kPi},
        // ZX: angles from Z toward X; YZ: from Y toward Z.
        Row{"CcwQuarterZX", Dir::Ccw, {0, 5, 10}, {10, 5, 0}, 10, 1, {0, 5, 0}, kPi / 2},
        Row{"CwQuarterZX", Dir::Cw, {0, 5, 10}, {10, 5, 0}, 10, 1, {10, 5, 10}, kPi / 2},
        Row{"CcwQuarterYZ", Dir::Ccw, {7, 10, 0}, {7, 0, 10}, 10, 2, {7, 0, 0}, kPi / 2},
        Row{"CwLongYZ", Dir::Cw, {7, 10, 0}, {7, 0, 10}, -10, 2, {7, 0, 0}, 3 * kPi / 2},
        // A helix keeps its centre at the start height.
        Row{"CcwHelixXY", Dir::Ccw, {10, 0, 5}, {0, 10, -5}, 10, 0, {0, 0, 5}, kPi / 2},
        // An arc crossing angle 0.
        Row{"CcwAcrossZero", Dir::Ccw, {8.660254f, -5, 0}, {8.660254f, 5, 0}, 10, 0, {0, 0, 0}, kPi / 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArcByRadius, FailureLeavesTheChordMidpointAndTheChordDirection) {
  struct Case {
    Point3f s, e;
    float r;
    int plane;
    Point3f midpoint;
    float chordAngle;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {{0, 0, 1}, {10, 0, 3}, 4.0f, 0, {5, 0, 1}, 0.0f},                        // chord longer than the diameter
      {{0, 0, 0}, {0, -6, 0}, 0.0f, 0, {0, -3, 0}, static_cast<float>(1.5 * kPi)},  // radius 0
      {{3, 4, 0}, {3, 4, 9}, 5.0f, 0, {3, 4, 0}, 0.0f},  // a full circle cannot be given by radius
      {{0, 2, 0}, {0, 2, 8}, 3.0f, 1, {0, 2, 4}, 0.0f},  // ZX: the direction is along Z
      {{1, 1, 1}, {2, 2, 2}, nan, 0, {1.5f, 1.5f, 1}, static_cast<float>(kPi / 4)},
      {{1, 1, 1}, {3, 1, 1}, 5.0f, 7, {2, 1, 1}, 0.0f},  // no such plane
  };
  for (const Case& c : cases) {
    for (Dir dir : {Dir::Cw, Dir::Ccw}) {
      const ArcResult arc = centreAndAngles(dir, c.s, c.e, c.r, c.plane);
      EXPECT_FALSE(arc.ok);
      EXPECT_NEAR(arc.centre.x, c.midpoint.x, 1e-6);
      EXPECT_NEAR(arc.centre.y, c.midpoint.y, 1e-6);
      EXPECT_NEAR(arc.centre.z, c.midpoint.z, 1e-6);
      EXPECT_NEAR(arc.startAngle, c.chordAngle, 1e-6);
      EXPECT_EQ(arc.startAngle, arc.endAngle);
    }
  }
}

TEST(ArcByRadius, ClockwiseAndCounterClockwiseShortArcsMirrorAcrossTheChord) {
  const ArcResult cw = centreAndAngles(Dir::Cw, {1, 2, 0}, {4, 6, 0}, 3.0f, 0);
  const ArcResult ccw = centreAndAngles(Dir::Ccw, {1, 2, 0}, {4, 6, 0}, 3.0f, 0);
  ASSERT_TRUE(cw.ok && ccw.ok);
  EXPECT_NEAR((cw.centre.x + ccw.centre.x) / 2, 2.5, 1e-5);
  EXPECT_NEAR((cw.centre.y + ccw.centre.y) / 2, 4.0, 1e-5);
}

}  // namespace
