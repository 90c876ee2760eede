#include "zmap/ball_cut_kernel.h"

#include <cmath>

namespace zmap {

void CBallCutKernel::StampAnalytic(float x, float y, float z, int col, int row)
{
    // Cells up to R + cell / 2 from the axis; those beyond R go down to the equator.
    const float equator = z + m_toolRadius;
    const float radius2 = m_toolRadius2;
    const float reach2 = m_stampReach2;
    StampSquare(x, y, col, row, [=](float d2) {
        // The root is taken everywhere (a negative s gives a NaN that the select drops).
        const float s = radius2 - d2;
        const float below = equator - std::sqrt(s);
        const float v = s > 0.0f ? below : equator;
        return d2 > reach2 ? kNoHeight : v;
    });
}

}  // namespace zmap
