#pragma once

// The unit circle that arcs are stepped through: 1001 points (cos, sin, 0) at the float
// angle step 0.006283, point 1000 overwritten with point 0 so the closed polygon ends
// exactly where it starts (1000 steps fall short of 2 pi by about 0.0002). Built once by
// the application and only read afterwards, by any thread.

#include "simulate/point3f.h"

#include <array>
#include <cstddef>

namespace simulate {

inline constexpr std::size_t kUnitCirclePoints = 1001;
inline constexpr float kUnitCircleStep = 0.006283f;

using UnitCircleTable = std::array<Point3f, kUnitCirclePoints>;

UnitCircleTable BuildUnitCircleTable();

}  // namespace simulate
