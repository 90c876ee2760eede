/*
 * Computes the angles of an arc's end points about a given centre, and falls back to the chord's
 * direction when the arc does not check out. Both public functions forward to the same helper with
 * the same arguments, so the turn direction never changes the result. The helper projects the
 * points onto the arc's plane and works in double once the coordinates are taken out of the plane.
 * It accepts the arc only when both points lie within arcTolerance of |radius| from the centre.
 */
#include "simulate/arc_angles.h"

#include "simulate/arc_plane.h"
#include "simulate/arc_tolerance.h"
#include "simulate/plane_angle.h"

#include <cmath>

namespace simulate {
namespace {

bool allFinite(std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

bool angles(const Point3f& p1, const Point3f& p2, const Point3f& centre, float radius, int plane,
            float& angle1, float& angle2) {
  const PlanePoint a = toPlane(p1, plane);
  const PlanePoint b = toPlane(p2, plane);
  const bool inputsUsable = isArcPlane(plane) && radius != 0.0f &&
                            allFinite({p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, centre.x, centre.y,
                                       centre.z, radius});
  if (inputsUsable) {
    const PlanePoint c = toPlane(centre, plane);
    const double au = static_cast<double>(a.u) - c.u, av = static_cast<double>(a.v) - c.v;
    const double bu = static_cast<double>(b.u) - c.u, bv = static_cast<double>(b.v) - c.v;
    const double da = std::hypot(au, av);
    const double db = std::hypot(bu, bv);
    // The sign of radius plays no part here; -5 and 5 check against the same circle.
    const double r = std::fabs(static_cast<double>(radius));
    const double tolerance = arcTolerance(r);
    // Both distances must be above 0, because a point lying on the centre has no direction. For
    // example, with centre (0,0) and radius 10, the point (10,0) has da = 10 and angle 0, and
    // (0,10) has angle pi/2.
    if (da > 0.0 && db > 0.0 && std::fabs(da - r) <= tolerance && std::fabs(db - r) <= tolerance) {
      angle1 = planeAngle(au, av);
      angle2 = planeAngle(bu, bv);
      return true;
    }
  }
  // This line is reached both for unusable inputs and for points off the circle. Returning false
  // tells callers that the angles came from the chord.
  setChordAngles(a, b, angle1, angle2);
  return false;
}

}  // namespace

bool CalAngleCw(float x1, float y1, float z1, float x2, float y2, float z2,
                float cx, float cy, float cz, float radius, int plane,
                float& angle1, float& angle2) {
  return angles({x1, y1, z1}, {x2, y2, z2}, {cx, cy, cz}, radius, plane, angle1, angle2);
}

bool CalAngleCcw(float x1, float y1, float z1, float x2, float y2, float z2,
                 float cx, float cy, float cz, float radius, int plane,
                 float& angle1, float& angle2) {
  return angles({x1, y1, z1}, {x2, y2, z2}, {cx, cy, cz}, radius, plane, angle1, angle2);
}

}  // namespace simulate
