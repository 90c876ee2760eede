#include "zmap/ball_cut_kernel.h"

#include "zmap/sse_lanes.h"

#include <cmath>

namespace zmap {

void CBallCutKernel::StampAnalytic(float x, float y, float z, int col, int row)
{
    // Cells up to R + cell / 2 from the axis; those beyond R go down to the equator.
    const float equator = z + m_toolRadius;
    const float radius2 = m_toolRadius2;
    const float reach2 = m_stampReach2;
    const auto height = [=](float d2) {
        // The root is taken everywhere (a negative s gives a NaN that the select drops).
        const float s = radius2 - d2;
        const float below = equator - std::sqrt(s);
        const float v = s > 0.0f ? below : equator;
        return d2 > reach2 ? kNoHeight : v;
    };
#if defined(__SSE2__)
    const __m128 radius2V = _mm_set1_ps(radius2);
    const __m128 equatorV = _mm_set1_ps(equator);
    const __m128 reach2V = _mm_set1_ps(reach2);
    const __m128 noHeightV = _mm_set1_ps(kNoHeight);
    // Where s is not above zero (or not a number) the root is of +0, which leaves the
    // equator as height's select does.
    const auto heightFour = [=](__m128 d2) {
        const __m128 s = _mm_sub_ps(radius2V, d2);
        const __m128 v = _mm_sub_ps(equatorV, _mm_sqrt_ps(_mm_max_ps(s, _mm_setzero_ps())));
        return selectFloats(_mm_cmpgt_ps(d2, reach2V), noHeightV, v);
    };
#else
    const auto heightFour = height;
#endif
    StampSquare(x, y, col, row, height, heightFour);
}

}  // namespace zmap
