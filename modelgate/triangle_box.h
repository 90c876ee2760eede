#pragma once

#include <algorithm>
#include <iterator>

namespace modelgate {

// The running bounding box of a container's vertices: largest and smallest x, y, z, in the
// container's order (maxX, minX, maxY, minY, maxZ, minZ). A coordinate that is not a number
// moves nothing, and of equal values (0 and -0) the first one stays, so boxes of consecutive
// runs of vertices, taken in their order, give the box of the whole run.
class TriangleBox {
public:
    void take(const float* vertex)
    {
        for (int axis = 0; axis < 3; ++axis) {
            takeLarger(m_values[2 * axis], vertex[axis]);
            takeSmaller(m_values[2 * axis + 1], vertex[axis]);
        }
    }

    // later: the box of the vertices that follow this box's.
    void take(const TriangleBox& later)
    {
        for (int axis = 0; axis < 3; ++axis) {
            takeLarger(m_values[2 * axis], later.m_values[2 * axis]);
            takeSmaller(m_values[2 * axis + 1], later.m_values[2 * axis + 1]);
        }
    }

    const float* values() const { return m_values; }
    void set(const float* values) { std::copy(values, values + std::size(m_values), m_values); }

private:
    static void takeLarger(float& bound, float value) { bound = value > bound ? value : bound; }
    static void takeSmaller(float& bound, float value) { bound = value < bound ? value : bound; }

    float m_values[6] = {-3.4028235e38f, 3.4028235e38f, -3.4028235e38f, 3.4028235e38f, -3.4028235e38f, 3.4028235e38f};
};

}  // namespace modelgate
