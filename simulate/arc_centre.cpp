/*
 * Finds the centre of an arc given by its two end points and a signed radius, together with the
 * end points' angles about that centre. Both public functions call one helper and differ only in
 * Turn, which, together with the sign of r, decides which side of the chord the centre lies on.
 * The helper projects both points into the arc's plane and takes the chord's midpoint. It then
 * moves the midpoint perpendicular to the chord by the distance that puts both ends at |r|. An
 * impossible arc gives false, the chord's midpoint as centre and the chord's direction as both
 * angles.
 */
#include "simulate/arc_centre.h"

#include "simulate/arc_plane.h"
#include "simulate/arc_tolerance.h"
#include "simulate/plane_angle.h"

#include <cmath>

namespace simulate {
namespace {

enum class Turn { Clockwise, CounterClockwise };

bool centreAndAngles(Turn turn, const Point3f& start, const Point3f& end, float r, int plane,
                     float& cx, float& cy, float& cz, float& startAngle, float& endAngle) {
  const PlanePoint s = toPlane(start, plane);
  const PlanePoint e = toPlane(end, plane);
  const double du = static_cast<double>(e.u) - s.u;
  const double dv = static_cast<double>(e.v) - s.v;
  const double chord = std::hypot(du, dv);
  const double radius = std::fabs(static_cast<double>(r));
  const double halfChord = chord / 2.0;
  const double midU = s.u + du / 2.0;
  const double midV = s.v + dv / 2.0;

  // A zero chord is rejected because equal end points leave the centre undefined. A chord longer
  // than the diameter is also rejected unless the excess is within tolerance. For example, r = 5
  // with points 12 apart gives halfChord 6, which is invalid unless arcTolerance(5) is at least 1.
  const bool valid = isArcPlane(plane) && std::isfinite(chord) && std::isfinite(radius) &&
                     std::isfinite(static_cast<double>(s.w)) && radius > 0.0 && chord > 0.0 &&
                     halfChord <= radius + arcTolerance(radius);
  if (!valid) {
    // The fallback centre is the chord's midpoint, placed at the start point's coordinate along
    // the plane's normal, s.w.
    const Point3f midpoint = fromPlane({static_cast<float>(midU), static_cast<float>(midV), s.w}, plane);
    cx = midpoint.x;
    cy = midpoint.y;
    cz = midpoint.z;
    setChordAngles(s, e, startAngle, endAngle);
    return false;
  }

  // Distance from the chord's midpoint to the centre; a chord a hair longer than the
  // diameter is a half circle.
  const double rise = halfChord >= radius ? 0.0 : std::sqrt(radius * radius - halfChord * halfChord);
  // The centre of the short counter-clockwise arc lies left of the chord's direction; the
  // clockwise one and the long arcs (negative r) take the other side.
  double side = turn == Turn::CounterClockwise ? 1.0 : -1.0;
  if (r < 0.0f) side = -side;
  // (leftU, leftV) is the chord's unit direction turned a quarter counter-clockwise; chord > 0 is
  // guaranteed by the check above. For example, start (0,0), end (6,0) and r = 5 counter-clockwise
  // give halfChord 3, rise 4 and left (0,1), so the centre is (3,4); clockwise gives (3,-4).
  const double leftU = -dv / chord;
  const double leftV = du / chord;
  const double cu = midU + side * rise * leftU;
  const double cv = midV + side * rise * leftV;

  // Like the fallback, the centre takes the start point's normal coordinate s.w, so the end
  // point's own w has no effect on it.
  const Point3f centre = fromPlane({static_cast<float>(cu), static_cast<float>(cv), s.w}, plane);
  cx = centre.x;
  cy = centre.y;
  cz = centre.z;
  // The angles are measured from the double centre, before it is rounded to float for cx, cy and
  // cz.
  startAngle = planeAngle(s.u - cu, s.v - cv);
  endAngle = planeAngle(e.u - cu, e.v - cv);
  return true;
}

}  // namespace

bool CalcuCenterAndAngleCw(float sx, float sy, float sz, float ex, float ey, float ez,
                           float r, int plane,
                           float& cx, float& cy, float& cz,
                           float& startAngle, float& endAngle) {
  return centreAndAngles(Turn::Clockwise, {sx, sy, sz}, {ex, ey, ez}, r, plane, cx, cy, cz,
                         startAngle, endAngle);
}

bool CalcuCenterAndAngleCcw(float sx, float sy, float sz, float ex, float ey, float ez,
                            float r, int plane,
                            float& cx, float& cy, float& cz,
                            float& startAngle, float& endAngle) {
  return centreAndAngles(Turn::CounterClockwise, {sx, sy, sz}, {ex, ey, ez}, r, plane, cx, cy, cz,
                         startAngle, endAngle);
}

}  // namespace simulate
