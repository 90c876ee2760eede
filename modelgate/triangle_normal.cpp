/*
 * Computes a triangle's unit normal as the cross product of two edges divided by its length.
 */
#include "modelgate/triangle_normal.h"

#include <cmath>

namespace modelgate {

bool TriangleNormal(const float* first, const float* second, const float* third, float* out)
{
    const float e1[3] = {second[0] - first[0], second[1] - first[1], second[2] - first[2]};
    const float e2[3] = {third[0] - second[0], third[1] - second[1], third[2] - second[2]};
    const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // The negated comparison makes a NaN length, as well as zero, count as degenerate, with out
    // left unwritten.
    if (!(length > 0.0f)) {
        return false;
    }
    out[0] = n[0] / length;
    out[1] = n[1] / length;
    out[2] = n[2] / length;
    return true;
}

}  // namespace modelgate
