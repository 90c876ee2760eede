#pragma once

// How far a programmed arc may miss its circle and still be an arc: printed coordinates
// are rounded, so an end point is rarely exactly on the circle its centre and radius give.
// A point counts as on the circle when its distance from the centre differs from the
// radius by at most a thousandth of the radius (a thousandth of a unit for radii below 1).

#include <algorithm>
#include <cmath>

namespace simulate {

inline constexpr float kArcToleranceRatio = 1.0e-3f;

inline double arcTolerance(double radius) {
  return kArcToleranceRatio * std::max(1.0, std::fabs(radius));
}

}  // namespace simulate
