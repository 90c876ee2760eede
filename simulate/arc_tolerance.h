#pragma once

// How far a programmed arc may miss its circle and still be an arc: printed coordinates
// are rounded (to two decimals in some programs), so an end point is rarely exactly on the
// circle its centre and radius give, and an arc refused here would be drawn as its chord.
// A point counts as on the circle when its distance from the centre differs from the
// radius by at most a thousandth of the radius, and never less than 0.01.

#include <algorithm>
#include <cmath>

namespace simulate {

inline constexpr double kArcToleranceRatio = 1.0e-3;
inline constexpr double kArcToleranceFloor = 0.01;

inline double arcTolerance(double radius) {
  return std::max(kArcToleranceFloor, kArcToleranceRatio * std::fabs(radius));
}

}  // namespace simulate
