#pragma once

// Lane helpers of SSE2 for the kernels' rules taken four cells at a time: selects, and the
// whole-number max, min, clamp, ceiling and floor SSE2 lacks, each giving in every lane
// what the scalar expression named gives.

#if defined(__SSE2__)
#include <emmintrin.h>

namespace zmap {

// mask ? a : b, lane by lane.
inline __m128i selectInts(__m128i mask, __m128i a, __m128i b)
{
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

inline __m128i maxInts(__m128i a, __m128i b)
{
    return selectInts(_mm_cmpgt_epi32(a, b), a, b);
}

inline __m128i minInts(__m128i a, __m128i b)
{
    return selectInts(_mm_cmpgt_epi32(a, b), b, a);
}

// std::clamp(v, lo, hi) lane by lane, lo <= hi.
inline __m128i clampInts(__m128i v, __m128i lo, __m128i hi)
{
    return selectInts(_mm_cmplt_epi32(v, lo), lo, selectInts(_mm_cmplt_epi32(hi, v), hi, v));
}

// static_cast<int>(std::ceil(x)) and of std::floor(x), for |x| below 2^31.
inline __m128i ceilInts(__m128 x)
{
    const __m128i t = _mm_cvttps_epi32(x);
    return _mm_sub_epi32(t, _mm_castps_si128(_mm_cmplt_ps(_mm_cvtepi32_ps(t), x)));
}

inline __m128i floorInts(__m128 x)
{
    const __m128i t = _mm_cvttps_epi32(x);
    return _mm_add_epi32(t, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(t), x)));
}

// mask ? a : b, lane by lane.
inline __m128 selectFloats(__m128 mask, __m128 a, __m128 b)
{
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

}  // namespace zmap
#endif
