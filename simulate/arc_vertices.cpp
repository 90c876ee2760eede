/*
 * Turns an arc record into a polyline by taking every k-th point of the unit circle table between
 * the two angles, scaled by the radius about the centre. Both public functions hand the whole job
 * to tessellate. It checks the inputs, works in plane coordinates through toPlane and fromPlane,
 * and finds the sweep and whether it crosses angle 0. It then picks k from the radius and zoom and
 * emits the start, the table points and the end.
 */
#include "simulate/arc_vertices.h"

#include "simulate/arc_plane.h"
#include "simulate/arc_tolerance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace simulate {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kTableTurn = static_cast<int>(kUnitCirclePoints) - 1;  // entries per turn
constexpr double kEntryAngle = kTwoPi / kTableTurn;

bool finitePoint(const Point3f& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// An angle brought into [0, 2 pi).
double turnAngle(float angle) {
  // fmod keeps the sign of its argument, so -1 becomes 2 pi - 1. A tiny negative such as -1e-20
  // rounds to exactly 2 pi after the shift, which the last line maps to 0.
  double a = std::fmod(static_cast<double>(angle), kTwoPi);
  if (a < 0.0) a += kTwoPi;
  return a >= kTwoPi ? 0.0 : a;
}

// Table entries per segment: one segment covers about 1 / zoomScale length units of arc.
int entriesPerSegment(double radius, float zoomScale) {
  // Example: radius 10 at zoom 1 gives ceil(500 / 31.42) = 16 entries, which is 0.1005 rad or
  // about 1.005 units of arc. A zoom that is not positive or is NaN takes the coarsest step.
  if (!(zoomScale > 0.0f)) return 40;
  const double entries = std::ceil(500.0 / (std::numbers::pi * radius * zoomScale));
  if (!(entries >= 4.0)) return 4;  // also NaN from an infinite product
  return entries > 40.0 ? 40 : static_cast<int>(entries);
}

void tessellate(const UnitCircleTable& circle, const ArcSpan& arc, float zoomScale,
                std::vector<Point3f>& out) {
  out.clear();
  const auto chord = [&] {
    out.push_back(arc.start);
    if (!(arc.end == arc.start)) out.push_back(arc.end);
  };
  if (!finitePoint(arc.start) || !finitePoint(arc.end)) return;

  const double radius = std::fabs(static_cast<double>(arc.radius));
  if (!isArcPlane(arc.plane) || !finitePoint(arc.centre) || !(radius > 0.0) || !std::isfinite(radius) ||
      !std::isfinite(arc.startAngle) || !std::isfinite(arc.endAngle)) {
    chord();
    return;
  }

  const PlanePoint s = toPlane(arc.start, arc.plane);
  const PlanePoint e = toPlane(arc.end, arc.plane);
  const PlanePoint c = toPlane(arc.centre, arc.plane);
  const double a1 = turnAngle(arc.startAngle);
  const double a2 = turnAngle(arc.endAngle);

  // Example: a1 = 5.0 and a2 = 1.0 give 2 pi - 5 + 1 = 2.283, which wraps through angle 0. Equal
  // angles make a full turn only when start and end coincide in the plane and start lies on the
  // circle within arcTolerance.
  double sweep = 0.0;
  bool wraps = false;
  if (a1 < a2) {
    sweep = a2 - a1;
  } else if (a1 > a2) {
    sweep = kTwoPi - a1 + a2;
    wraps = true;
  } else if (s.u == e.u && s.v == e.v &&
             std::fabs(std::hypot(static_cast<double>(s.u) - c.u, static_cast<double>(s.v) - c.v) - radius) <=
                 arcTolerance(radius)) {
    sweep = kTwoPi;
    wraps = true;
  }
  if (sweep == 0.0) {
    chord();
    return;
  }

  const int k = entriesPerSegment(radius, zoomScale);
  const double segmentAngle = k * kEntryAngle;
  const int i1 = static_cast<int>(a1 / segmentAngle);
  const int i2 = static_cast<int>(a2 / segmentAngle);
  const double rise = static_cast<double>(e.w) - s.w;
  // Table points closer than this to the end are left to the end point itself.
  constexpr double kEndGap = 1e-6;

  const auto tablePoint = [&](int m, double travelled) {
    const Point3f& unit = circle[static_cast<std::size_t>(m)];
    const PlanePoint q{static_cast<float>(c.u + radius * unit.x), static_cast<float>(c.v + radius * unit.y),
                       static_cast<float>(s.w + rise * (travelled / sweep))};
    out.push_back(fromPlane(q, arc.plane));
  };

  out.push_back(arc.start);
  // The first boundary lies after the segment holding a1, so it is strictly past the start. With a
  // wrap, index 1000 repeats index 0 and is skipped, and travelled counts the part of the sweep
  // before angle 0.
  if (!wraps) {
    for (int m = (i1 + 1) * k; m <= i2 * k && m * kEntryAngle < a2 - kEndGap; m += k)
      tablePoint(m, m * kEntryAngle - a1);
  } else {
    for (int m = (i1 + 1) * k; m < kTableTurn; m += k) tablePoint(m, m * kEntryAngle - a1);
    for (int m = 0; m <= i2 * k && m * kEntryAngle < a2 - kEndGap; m += k)
      tablePoint(m, kTwoPi - a1 + m * kEntryAngle);
  }
  out.push_back(arc.end);
}

}  // namespace

void CcwArc(const UnitCircleTable& circle, const ArcSpan& arc, float zoomScale, std::vector<Point3f>& out) {
  tessellate(circle, arc, zoomScale, out);
}

void CcwArcB(const UnitCircleTable& circle, const ArcSpan& arc, float zoomScale, std::vector<Point3f>& out) {
  tessellate(circle, arc, zoomScale, out);
}

}  // namespace simulate
