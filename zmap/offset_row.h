#pragma once

// The footprint stamp's inner loop: a grid row's cells lowered to z plus the footprint
// row's offsets, four cells to an instruction where SSE2 is at hand. A stamp's rows are a
// few dozen cells; one by one they were most of an axis move's end stamps.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zmap {

// cells[k] = min(cells[k], z + offsets[k]) for k in [0, count), as the scalar
// `v < cell ? v : cell` keeps it (_mm_min_ps gives the same lane by lane).
inline void lowerRowToOffsets(float* __restrict cells, const float* __restrict offsets, float z, int count)
{
    const int to = count - 1;
    int k = 0;
#if defined(__SSE2__)
    if (count >= 4) {
        const __m128 zV = _mm_set1_ps(z);
        const auto lowerFour = [&](int at) {
            const __m128 v = _mm_add_ps(zV, _mm_loadu_ps(offsets + at));
            _mm_storeu_ps(cells + at, _mm_min_ps(v, _mm_loadu_ps(cells + at)));
        };
        for (; k + 3 <= to; k += 4) {
            lowerFour(k);
        }
        // The last cells with the four that ends the run: a cell lowered twice to the
        // same height is as once.
        if (k <= to) {
            lowerFour(to - 3);
            k = to + 1;
        }
    }
#endif
    for (; k <= to; ++k) {
        const float v = z + offsets[k];
        cells[k] = v < cells[k] ? v : cells[k];
    }
}

}  // namespace zmap
