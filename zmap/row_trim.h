#pragma once

// The trim of a grid row's run to the cells a stamp can still lower, four cells to a
// compare: most of a stamp falls where the moves before cut, and the scan over those
// cells is most of a stamp's time.

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zmap {

// Narrows columns [c0, c1] of a grid row to those from the first to the last cell that
// does not stand at or below floor (a cell that is not a number stands above).
inline void trimRowToCellsAbove(const float* cells, float floor, int& c0, int& c1)
{
    // A run with nothing to trim costs one compare a side, as cell by cell. The scans
    // give the same ends as cell by cell: the first ends at a cell above floor (or past
    // c1), so the second never passes it.
#if defined(__SSE2__)
    constexpr int kAllAtOrBelow = 0xF;
    const __m128 f = _mm_set1_ps(floor);
    if (c0 <= c1 && cells[c0] <= floor) {
        ++c0;
        // Whole runs are often at or below floor (cut deeper before): sixteen cells to a
        // step while they are, then four to find the end.
        while (c1 - c0 >= 15) {
            const __m128 low = _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(cells + c0), f),
                                          _mm_cmple_ps(_mm_loadu_ps(cells + c0 + 4), f));
            const __m128 high = _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(cells + c0 + 8), f),
                                           _mm_cmple_ps(_mm_loadu_ps(cells + c0 + 12), f));
            if (_mm_movemask_ps(_mm_and_ps(low, high)) != kAllAtOrBelow) {
                break;
            }
            c0 += 16;
        }
        while (c1 - c0 >= 3) {
            const int mask = _mm_movemask_ps(_mm_cmple_ps(_mm_loadu_ps(cells + c0), f));
            if (mask != kAllAtOrBelow) {
                c0 += std::countr_one(static_cast<unsigned>(mask));
                break;
            }
            c0 += 4;
        }
    }
#endif
    while (c0 <= c1 && cells[c0] <= floor) {
        ++c0;
    }
#if defined(__SSE2__)
    if (c1 >= c0 && cells[c1] <= floor) {
        --c1;
        while (c1 - c0 >= 3) {
            // Bit 3 is cell c1.
            const int mask = _mm_movemask_ps(_mm_cmple_ps(_mm_loadu_ps(cells + c1 - 3), f));
            if (mask != kAllAtOrBelow) {
                c1 -= std::countl_one(static_cast<unsigned>(mask) << 28);
                break;
            }
            c1 -= 4;
        }
    }
#endif
    while (c1 >= c0 && cells[c1] <= floor) {
        --c1;
    }
}

}  // namespace zmap
