#pragma once

// The band a level arc sweeps across the height grid: the cells whose nearest point on
// the arc's circle lies on the arc and which lie within the tool's reach of it. Such a
// cell is nearest the arc at its radial projection, so the tool surface over it is the
// tool's profile at across = |distance from the centre - radius|. Every other cell is
// nearest one end of the arc and is left to the stamps there (as a straight band leaves
// its round ends to its end stamps).
//
// The arc is walked in pieces that lie on one side of the centre's column (split where
// it points along +y or -y): within such a piece a grid row meets the band in one run.

#include "zmap/four_runs.h"
#include "zmap/sweep_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include "zmap/sse_lanes.h"

#include <emmintrin.h>
#endif

namespace zmap {

// Grid-local, in length units. Angles in radians counter-clockwise from +x.
struct ArcBand {
    float cx = 0.0f;
    float cy = 0.0f;
    float radius = 0.0f;
    float halfWidth = 0.0f;
    float startAngle = 0.0f;
    float sweep = 0.0f;  // counter-clockwise from the start, up to a full turn
};

// One piece of an arc band: the wedge from direction (sx, sy) counter-clockwise to
// (ex, ey), at most half a turn, on the +x side of the centre (right) or the -x side.
struct ArcPiece {
    float sx = 1.0f;
    float sy = 0.0f;
    float ex = 1.0f;
    float ey = 0.0f;
    bool right = true;
};

// The pieces of a band (up to three): split at a quarter and three quarters of a turn.
// Returns how many; none for a band without sweep, radius or width, or with a value that
// is not a number.
inline int splitArcBand(const ArcBand& band, std::array<ArcPiece, 3>& pieces)
{
    constexpr float kQuarter = 1.57079632679f;
    constexpr float kTurn = 6.28318530718f;
    if (!(band.sweep > 0.0f) || !(band.radius > 0.0f) || !(band.halfWidth > 0.0f) ||
        !std::isfinite(band.cx) || !std::isfinite(band.cy) || !std::isfinite(band.radius) ||
        !std::isfinite(band.startAngle)) {
        return 0;
    }
    // The start brought into [0, 2 pi), the end that far along it.
    float start = std::fmod(band.startAngle, kTurn);
    start = start < 0.0f ? start + kTurn : start;
    const float end = start + std::min(band.sweep, kTurn);
    int count = 0;
    float from = start;
    float fromX = std::cos(start);
    float fromY = std::sin(start);
    // The split directions after the start (below 2 pi) up to the end (below 4 pi): pi/2,
    // 3 pi/2, ..., 9 pi/2, taken exactly, so that the pieces meet on a grid column.
    for (int k = 1; k <= 9 && from < end && count < 3; k += 2) {
        const float split = static_cast<float>(k) * kQuarter;
        if (split <= from) {
            continue;
        }
        const bool atSplit = split < end;
        const float to = atSplit ? split : end;
        const float toX = atSplit ? 0.0f : std::cos(end);
        const float toY = atSplit ? (k % 4 == 1 ? 1.0f : -1.0f) : std::sin(end);
        // Pieces from pi/2 to 3 pi/2 (and a turn on) lie on the -x side.
        pieces[static_cast<std::size_t>(count++)] = {fromX, fromY, toX, toY, k % 4 == 1};
        from = to;
        fromX = toX;
        fromY = toY;
    }
    return count;
}

// The rows and each row's run of one piece of a band on a grid.
class ArcBandRows {
public:
    ArcBandRows(const ArcBand& band, const ArcPiece& piece, float cell, int columns, int rows)
        : m_cx(band.cx), m_cy(band.cy), m_cell(cell), m_inverseCell(1.0f / cell), m_columns(columns),
          m_right(piece.right)
    {
        const float outer = band.radius + band.halfWidth;
        const float inner = std::max(band.radius - band.halfWidth, 0.0f);
        m_outer2 = outer * outer;
        m_inner2 = band.radius > band.halfWidth ? inner * inner : -1.0f;
        // The wedge's y extent: its sines span [lo, hi] (no split direction lies inside it).
        const float sLo = std::min(piece.sy, piece.ey);
        const float sHi = std::max(piece.sy, piece.ey);
        const float yLo = std::min(inner * sLo, outer * sLo);
        const float yHi = std::max(inner * sHi, outer * sHi);
        sweepdetail::indexRange({yLo, yHi}, band.cy, cell, rows, m_rowFirst, m_rowLast);
        // Counter-clockwise of the start direction: sx dy - sy dx >= 0; clockwise of the
        // end direction: ey dx - ex dy >= 0. Each bounds dx by a multiple of dy.
        m_start = boundOf(-piece.sy, piece.sx);
        m_end = boundOf(piece.ey, -piece.ex);
    }

    int rowFirst() const { return m_rowFirst; }
    int rowLast() const { return m_rowLast; }

    // The run of grid row gy (first > last when none), clipped to the grid.
    ColumnSpan at(int gy) const
    {
        const float dy = static_cast<float>(gy) * m_cell - m_cy;
        const float outer2 = m_outer2 - dy * dy;
        if (!(outer2 >= 0.0f)) {
            return {1, 0};
        }
        const float xo = std::sqrt(outer2);
        const float inner2 = m_inner2 - dy * dy;
        const float xi = inner2 > 0.0f ? std::sqrt(inner2) : 0.0f;
        float lo = m_right ? xi : -xo;
        float hi = m_right ? xo : -xi;
        if (!m_start.apply(dy, lo, hi) || !m_end.apply(dy, lo, hi) || !(lo <= hi)) {
            return {1, 0};
        }
        const float limit = static_cast<float>(m_columns) + 1.0f;
        const float first = std::clamp(std::ceil((m_cx + lo) * m_inverseCell), -1.0f, limit);
        const float last = std::clamp(std::floor((m_cx + hi) * m_inverseCell), -1.0f, limit);
        return {std::max(static_cast<int>(first), 0), std::min(static_cast<int>(last), m_columns - 1)};
    }

#if defined(__SSE2__)
    // The runs of rows gy .. gy + 3 (first > last when none), each as at() gives it: its
    // operations lane by lane. The clamp comes before the rounding, which gives the same
    // whole numbers (the clamp's ends are whole) and keeps the truncations in range.
    void fourAt(int gy, ColumnSpan* runs) const
    {
        const __m128 zero = _mm_setzero_ps();
        const __m128i lanes = _mm_add_epi32(_mm_set1_epi32(gy), _mm_setr_epi32(0, 1, 2, 3));
        const __m128 dy = _mm_sub_ps(_mm_mul_ps(_mm_cvtepi32_ps(lanes), _mm_set1_ps(m_cell)), _mm_set1_ps(m_cy));
        const __m128 dy2 = _mm_mul_ps(dy, dy);
        const __m128 outer2 = _mm_sub_ps(_mm_set1_ps(m_outer2), dy2);
        __m128 valid = _mm_cmpge_ps(outer2, zero);
        const __m128 xo = _mm_sqrt_ps(_mm_max_ps(outer2, zero));
        const __m128 inner2 = _mm_sub_ps(_mm_set1_ps(m_inner2), dy2);
        const __m128 xi = _mm_and_ps(_mm_cmpgt_ps(inner2, zero), _mm_sqrt_ps(_mm_max_ps(inner2, zero)));
        const __m128 signMask = _mm_set1_ps(-0.0f);
        __m128 lo = m_right ? xi : _mm_xor_ps(xo, signMask);
        __m128 hi = m_right ? xo : _mm_xor_ps(xi, signMask);
        m_start.applyFour(dy, lo, hi, valid);
        m_end.applyFour(dy, lo, hi, valid);
        valid = _mm_and_ps(valid, _mm_cmple_ps(lo, hi));
        const __m128 lowest = _mm_set1_ps(-1.0f);
        const __m128 limit = _mm_set1_ps(static_cast<float>(m_columns) + 1.0f);
        const __m128 cx = _mm_set1_ps(m_cx);
        const __m128 inverseCell = _mm_set1_ps(m_inverseCell);
        const __m128 first = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_add_ps(cx, lo), inverseCell), lowest), limit);
        const __m128 last = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_add_ps(cx, hi), inverseCell), lowest), limit);
        // first = max(ceil, 0), last = min(floor, columns - 1); {1, 0} where there is none.
        const __m128i validInts = _mm_castps_si128(valid);
        const __m128i firstInts =
            selectInts(validInts, maxInts(ceilInts(first), _mm_setzero_si128()), _mm_set1_epi32(1));
        const __m128i lastInts =
            selectInts(validInts, minInts(floorInts(last), _mm_set1_epi32(m_columns - 1)), _mm_setzero_si128());
        alignas(16) int firsts[4];
        alignas(16) int lasts[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(firsts), firstInts);
        _mm_store_si128(reinterpret_cast<__m128i*>(lasts), lastInts);
        for (int i = 0; i < 4; ++i) {
            runs[i] = {firsts[i], lasts[i]};
        }
    }
#endif

private:
    // a dx + b dy >= 0 as a bound on dx.
    struct Bound {
        int kind;  // 1: dx >= k dy, -1: dx <= k dy, 0: holds where b dy >= 0
        float k;
        float b;
        bool apply(float dy, float& lo, float& hi) const
        {
            if (kind > 0) {
                lo = std::max(lo, k * dy);
            } else if (kind < 0) {
                hi = std::min(hi, k * dy);
            } else {
                return b * dy >= 0.0f;
            }
            return true;
        }
#if defined(__SSE2__)
        // apply() lane by lane; a lane it would fail leaves valid.
        void applyFour(__m128 dy, __m128& lo, __m128& hi, __m128& valid) const
        {
            if (kind > 0) {
                lo = _mm_max_ps(_mm_mul_ps(_mm_set1_ps(k), dy), lo);
            } else if (kind < 0) {
                hi = _mm_min_ps(_mm_mul_ps(_mm_set1_ps(k), dy), hi);
            } else {
                valid = _mm_and_ps(valid, _mm_cmpge_ps(_mm_mul_ps(_mm_set1_ps(b), dy), _mm_setzero_ps()));
            }
        }
#endif
    };
    static Bound boundOf(float a, float b)
    {
        if (a > 1e-9f) {
            return {1, -b / a, b};
        }
        if (a < -1e-9f) {
            return {-1, -b / a, b};
        }
        return {0, 0.0f, b};
    }

    float m_cx;
    float m_cy;
    float m_cell;
    float m_inverseCell;
    int m_columns;
    bool m_right;
    float m_outer2 = 0.0f;
    float m_inner2 = 0.0f;
    Bound m_start{};
    Bound m_end{};
    int m_rowFirst = 0;
    int m_rowLast = -1;
};

// Visits the cells of the band that lie on the grid and lowers each to
// height(across), across >= 0 being the cell's distance from the arc; returns the number
// visited (a cell on a split direction may be visited by both its pieces). With SSE2 the
// heights come four at a time from heightFour(across) (__m128 in, __m128 out), which must
// give what height gives. No height is below floor: cells at or below it are passed over.
template <class Height, class HeightFour>
std::uint64_t walkArcBand(const SweepGrid& grid, float cell, const ArcBand& band, float floor, Height&& height,
                          [[maybe_unused]] HeightFour&& heightFour)
{
    std::array<ArcPiece, 3> pieces;
    const int count = splitArcBand(band, pieces);
    std::uint64_t visited = 0;
    for (int p = 0; p < count; ++p) {
        const ArcBandRows rows(band, pieces[static_cast<std::size_t>(p)], cell, grid.columns, grid.rowCount);
        const auto walkRow = [&](int gy, ColumnSpan run) {
            if (run.first > run.last || !grid.stripes.holds(gy)) {
                return;
            }
            const float dy = static_cast<float>(gy) * cell - band.cy;
            const float dy2 = dy * dy;
            float* __restrict cells = grid.rows[gy];
            int c = run.first;
#if defined(__SSE2__)
            const __m128 cellV = _mm_set1_ps(cell);
            const __m128 cxV = _mm_set1_ps(band.cx);
            const __m128 dy2V = _mm_set1_ps(dy2);
            const __m128 radiusV = _mm_set1_ps(band.radius);
            const __m128 signMask = _mm_set1_ps(-0.0f);
            const __m128 floorV = _mm_set1_ps(floor);
            const auto lowerFour = [&](int at) {
                const __m128 old = _mm_loadu_ps(cells + at);
                if (_mm_movemask_ps(_mm_cmple_ps(old, floorV)) == 0xF) {
                    return;
                }
                const __m128i lanes = _mm_add_epi32(_mm_set1_epi32(at), _mm_setr_epi32(0, 1, 2, 3));
                const __m128 dx = _mm_sub_ps(_mm_mul_ps(_mm_cvtepi32_ps(lanes), cellV), cxV);
                const __m128 rho = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), dy2V));
                const __m128 across = _mm_andnot_ps(signMask, _mm_sub_ps(rho, radiusV));
                _mm_storeu_ps(cells + at, _mm_min_ps(heightFour(across), old));
            };
            c = walkFours(c, run.last, lowerFour);
#endif
            for (; c <= run.last; ++c) {
                if (cells[c] <= floor) {
                    continue;
                }
                const float dx = static_cast<float>(c) * cell - band.cx;
                const float v = height(std::fabs(std::sqrt(dx * dx + dy2) - band.radius));
                cells[c] = v < cells[c] ? v : cells[c];
            }
            visited += static_cast<std::uint64_t>(run.last - run.first + 1);
        };
#if defined(__SSE2__)
        // The rows' runs four rows at a time.
        for (int group = rows.rowFirst(); group <= rows.rowLast(); group += 4) {
            std::array<ColumnSpan, 4> runs;
            rows.fourAt(group, runs.data());
            const int count = std::min(4, rows.rowLast() - group + 1);
            for (int i = 0; i < count; ++i) {
                walkRow(group + i, runs[static_cast<std::size_t>(i)]);
            }
        }
#else
        for (int gy = rows.rowFirst(); gy <= rows.rowLast(); ++gy) {
            walkRow(gy, rows.at(gy));
        }
#endif
    }
    return visited;
}

}  // namespace zmap
