#include "zmap/bull_nose_cut_kernel.h"

#include <cmath>

namespace zmap {

void CBullNoseCutKernel::StampAnalytic(float x, float y, float z, int col, int row)
{
    // Cells up to R + cell / 2 from the axis; those beyond R go down to the corner's top.
    const float rc = m_profileRadius;
    const float top = z + rc;
    const float flat = m_flatRadius;
    const float flat2 = m_flatRadius2;
    const float radius2 = m_toolRadius2;
    const float reach2 = m_stampReach2;
    const bool noFlat = flat == 0.0f;
    StampSquare(x, y, col, row, [=](float d2) {
        // Without a flat bottom the corner is the ball: take d^2 as it is rather than the
        // square of its root, so that the two tools cut alike.
        const float r = std::sqrt(d2) - flat;
        const float q = rc * rc - (noFlat ? d2 : r * r);
        const float root = std::sqrt(q);  // a NaN where q < 0, dropped by the select
        const float corner = q < 0.0f ? top : top - root;
        const float v = d2 >= radius2 ? top : (d2 <= flat2 ? z : corner);
        return d2 > reach2 ? kNoHeight : v;
    });
}

}  // namespace zmap
