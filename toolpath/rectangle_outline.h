#pragma once

// The closed outline between two corner points p and q, as the zoom-window band draws it:
// p, then the corner across in y (or in z when both share x), q, then the corner back.

#include <array>

namespace toolpath {

using Point3 = std::array<float, 3>;

std::array<Point3, 4> rectangleOutline(const Point3& p, const Point3& q);

}  // namespace toolpath
