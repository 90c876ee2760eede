#include "toolpath/rectangle_outline.h"

namespace toolpath {

std::array<Point3, 4> rectangleOutline(const Point3& p, const Point3& q)
{
    // Points sharing x lie in a plane of constant x: the outline spans y and z there.
    if (p[0] != q[0]) {
        return {p, Point3{p[0], q[1], q[2]}, q, Point3{q[0], p[1], p[2]}};
    }
    return {p, Point3{p[0], p[1], q[2]}, q, Point3{q[0], q[1], p[2]}};
}

}  // namespace toolpath
