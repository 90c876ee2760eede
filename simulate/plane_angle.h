#pragma once

// The angle of a direction in an arc plane, in [0, 2 pi), and the angles a failed arc
// computation leaves behind.

#include "simulate/arc_plane.h"

#include <cmath>
#include <numbers>

namespace simulate {

inline float planeAngle(double du, double dv) {
  double a = std::atan2(dv, du);
  if (a < 0.0) a += 2.0 * std::numbers::pi;
  const float angle = static_cast<float>(a);
  // A direction a hair below the first axis rounds up to a whole turn in float.
  return angle >= static_cast<float>(2.0 * std::numbers::pi) ? 0.0f : angle;
}

// Both angles of a failed arc: the direction of the straight chord from s to e, so the
// arc degenerates to that chord (0 when the points coincide in the plane).
inline void setChordAngles(const PlanePoint& s, const PlanePoint& e, float& angle1, float& angle2) {
  const double du = static_cast<double>(e.u) - s.u;
  const double dv = static_cast<double>(e.v) - s.v;
  const float a = (du == 0.0 && dv == 0.0) || !std::isfinite(du) || !std::isfinite(dv) ? 0.0f
                                                                                       : planeAngle(du, dv);
  angle1 = a;
  angle2 = a;
}

}  // namespace simulate
