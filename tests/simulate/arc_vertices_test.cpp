#include "simulate/arc_vertices.h"

#include "arc_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using simulate::ArcSpan;
using simulate::Point3f;
constexpr double kPi = std::numbers::pi;

const simulate::UnitCircleTable& circle() {
  static const simulate::UnitCircleTable table = simulate::BuildUnitCircleTable();
  return table;
}

ArcSpan arcOf(Point3f centre, double r, double a1, double a2, int plane, double startW, double endW) {
  ArcSpan arc;
  arc.start = arctest::onCircle(centre, r, a1, plane);
  arc.end = arctest::onCircle(centre, r, a2, plane);
  const arctest::Uvw s = arctest::inPlane(arc.start, plane), e = arctest::inPlane(arc.end, plane);
  arc.start = arctest::fromUvw(s.u, s.v, startW, plane);
  arc.end = arctest::fromUvw(e.u, e.v, endW, plane);
  arc.centre = centre;
  arc.radius = static_cast<float>(r);
  arc.startAngle = static_cast<float>(a1);
  arc.endAngle = static_cast<float>(a2);
  arc.plane = plane;
  return arc;
}

struct Row {
  const char* name;
  Point3f centre;
  double r;
  double a1, a2;
  int plane;
  double startW, endW;
  float zoom;
  double sweep;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class ArcVerticesTest : public ::testing::TestWithParam<Row> {};

// The polyline starts and ends at the arc's ends, every point lies on the circle, it
// turns counter-clockwise all the way (a point may sit a table rounding behind the start),
// and its turns add up to the sweep; the height moves evenly with the angle.
TEST_P(ArcVerticesTest, PolylineFollowsTheArc) {
  const Row& row = GetParam();
  const ArcSpan arc = arcOf(row.centre, row.r, row.a1, row.a2, row.plane, row.startW, row.endW);
  std::vector<Point3f> points;
  simulate::CcwArc(circle(), arc, row.zoom, points);

  ASSERT_GE(points.size(), 2u);
  EXPECT_LE(points.size(), simulate::kMaxArcVertices);
  EXPECT_EQ(points.front(), arc.start);
  EXPECT_EQ(points.back(), arc.end);

  const arctest::Uvw c = arctest::inPlane(row.centre, row.plane);
  double total = 0.0;
  double previous = row.a1;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const arctest::Uvw p = arctest::inPlane(points[i], row.plane);
    EXPECT_NEAR(std::hypot(p.u - c.u, p.v - c.v), row.r, 2e-6 * std::max(1.0, row.r)) << "point " << i;
    const double angle = std::atan2(p.v - c.v, p.u - c.u);
    double step = arctest::ccwTurn(previous, angle);
    if (step > arctest::kTwoPi - 1e-3) step -= arctest::kTwoPi;  // the table's rounding behind
    EXPECT_GT(step, -2e-4) << "point " << i;
    if (i > 0) total += step;
    previous = angle;
    const double expectedW = row.startW + (row.endW - row.startW) * (total / row.sweep);
    EXPECT_NEAR(p.w, expectedW, 1e-3 * std::max(1.0, std::fabs(row.endW - row.startW))) << "point " << i;
  }
  EXPECT_NEAR(total, row.sweep, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArcVerticesTest,
    ::testing::Values(Row{"QuarterXY", {0, 0, 0}, 10, 0.0, kPi / 2, 0, 0, 0, 1.0f, kPi / 2},
                      Row{"AcrossZero", {3, 4, 0}, 25, 5.5, 0.5, 0, 0, 0, 2.0f, arctest::kTwoPi - 5.0},
                      Row{"LongArcZX", {1, 2, 3}, 50, 1.0, 0.5, 1, 2, 2, 0.1f, arctest::kTwoPi - 0.5},
                      Row{"FullCircle", {0, 0, 0}, 5, 1.2, 1.2, 0, 0, 0, 1.0f, arctest::kTwoPi},
                      Row{"FullCircleFromZero", {0, 0, 0}, 5, 0.0, 0.0, 2, 3, 3, 7.0f, arctest::kTwoPi},
                      Row{"HelixYZ", {0, 0, 0}, 20, 0.1, 3.0, 2, 10, -4, 1.0f, 2.9},
                      Row{"TinyArc", {0, 0, 0}, 100, 1.0, 1.001, 0, 0, 0, 1.0f, 0.001},
                      Row{"HugeZoom", {0, 0, 0}, 1000, 0.0, 6.28, 0, 0, 0, 1000.0f, 6.28},
                      Row{"TinyZoom", {0, 0, 0}, 0.01, 0.0, 6.28, 0, 0, 0, 0.002f, 6.28}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArcVertices, FinenessFollowsTheZoom) {
  // About one length unit over zoom per segment, between 25 and 250 segments a turn.
  std::vector<Point3f> points;
  const auto segmentsOfFullCircle = [&](double r, float zoom) {
    simulate::CcwArc(circle(), arcOf({0, 0, 0}, r, 0.0, 0.0, 0, 0, 0), zoom, points);
    return static_cast<int>(points.size()) - 1;
  };
  EXPECT_NEAR(segmentsOfFullCircle(10.0, 1.0f), 2 * kPi * 10.0 * 1.0, 8);  // about 63
  EXPECT_NEAR(segmentsOfFullCircle(10.0, 2.0f), 2 * kPi * 10.0 * 2.0, 10);
  EXPECT_EQ(segmentsOfFullCircle(10.0, 1000.0f), 250);
  EXPECT_EQ(segmentsOfFullCircle(10.0, 0.002f), 25);
}

TEST(ArcVertices, DegenerateArcsGiveTheStraightChord) {
  std::vector<Point3f> points{{9, 9, 9}};
  // Equal angles with distinct ends: how a failed arc computation leaves them.
  ArcSpan failed;
  failed.start = {0, 0, 0};
  failed.end = {4, 0, 1};
  failed.centre = {2, 0, 0};
  failed.radius = 7.0f;
  failed.startAngle = failed.endAngle = 0.0f;
  simulate::CcwArc(circle(), failed, 1.0f, points);
  EXPECT_EQ(points, (std::vector<Point3f>{{0, 0, 0}, {4, 0, 1}}));

  ArcSpan noRadius = arcOf({0, 0, 0}, 5, 0.0, 2.0, 0, 0, 0);
  noRadius.radius = 0.0f;
  simulate::CcwArc(circle(), noRadius, 1.0f, points);
  EXPECT_EQ(points, (std::vector<Point3f>{noRadius.start, noRadius.end}));

  // Ends that coincide but are not on the circle: nothing to go round.
  ArcSpan point;
  point.start = point.end = point.centre = {1, 1, 1};
  point.radius = 3.0f;
  simulate::CcwArcB(circle(), point, 1.0f, points);
  EXPECT_EQ(points, (std::vector<Point3f>{{1, 1, 1}}));

  ArcSpan badPlane = arcOf({0, 0, 0}, 5, 0.0, 2.0, 0, 0, 0);
  badPlane.plane = 9;
  simulate::CcwArc(circle(), badPlane, 1.0f, points);
  EXPECT_EQ(points.size(), 2u);
}

TEST(ArcVertices, ClockwiseArcPassedExchangedCoversTheSamePoints) {
  // A clockwise arc from a to b is drawn as the counter-clockwise arc from b to a.
  const ArcSpan ccw = arcOf({0, 0, 0}, 8, 0.4, 2.2, 0, 0, 0);
  ArcSpan cw = ccw;
  std::swap(cw.start, cw.end);
  std::swap(cw.startAngle, cw.endAngle);
  std::vector<Point3f> forward, exchanged;
  simulate::CcwArc(circle(), ccw, 1.0f, forward);
  simulate::CcwArcB(circle(), cw, 1.0f, exchanged);
  // The exchanged call goes the long way round: it is the other arc.
  EXPECT_GT(exchanged.size(), forward.size());
  std::swap(cw.start, cw.end);
  std::swap(cw.startAngle, cw.endAngle);
  simulate::CcwArcB(circle(), cw, 1.0f, exchanged);
  EXPECT_EQ(exchanged, forward);
}

TEST(ArcVertices, ReusesTheCallersVector) {
  std::vector<Point3f> points;
  points.reserve(simulate::kMaxArcVertices);
  const Point3f* storage = points.data();
  for (float zoom : {0.002f, 0.5f, 1.0f, 1000.0f}) {
    simulate::CcwArc(circle(), arcOf({0, 0, 0}, 3, 0.0, 0.0, 0, 0, 0), zoom, points);
    EXPECT_EQ(points.data(), storage);
  }
}

}  // namespace
