#include "zmap/bull_nose_cut_kernel.h"

#include "zmap/sse_lanes.h"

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
    const auto height = [=](float d2) {
        // Without a flat bottom the corner is the ball: take d^2 as it is rather than the
        // square of its root, so that the two tools cut alike.
        const float r = std::sqrt(d2) - flat;
        const float q = rc * rc - (noFlat ? d2 : r * r);
        const float root = std::sqrt(q);  // a NaN where q < 0, dropped by the select
        const float corner = q < 0.0f ? top : top - root;
        const float v = d2 >= radius2 ? top : (d2 <= flat2 ? z : corner);
        return d2 > reach2 ? kNoHeight : v;
    };
#if defined(__SSE2__)
    const __m128 flatV = _mm_set1_ps(flat);
    const __m128 rc2V = _mm_set1_ps(rc * rc);
    const __m128 topV = _mm_set1_ps(top);
    const __m128 zV = _mm_set1_ps(z);
    const __m128 flat2V = _mm_set1_ps(flat2);
    const __m128 radius2V = _mm_set1_ps(radius2);
    const __m128 reach2V = _mm_set1_ps(reach2);
    const __m128 noHeightV = _mm_set1_ps(kNoHeight);
    const auto heightFour = [=](__m128 d2) {
        const __m128 r = _mm_sub_ps(_mm_sqrt_ps(d2), flatV);
        const __m128 q = _mm_sub_ps(rc2V, noFlat ? d2 : _mm_mul_ps(r, r));
        const __m128 corner = selectFloats(_mm_cmplt_ps(q, _mm_setzero_ps()), topV, _mm_sub_ps(topV, _mm_sqrt_ps(q)));
        const __m128 inner = selectFloats(_mm_cmple_ps(d2, flat2V), zV, corner);
        const __m128 v = selectFloats(_mm_cmpge_ps(d2, radius2V), topV, inner);
        return selectFloats(_mm_cmpgt_ps(d2, reach2V), noHeightV, v);
    };
#else
    const auto heightFour = height;
#endif
    StampSquare(x, y, col, row, height, heightFour);
}

}  // namespace zmap
