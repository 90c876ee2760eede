#pragma once

// The column spans of a band's grid rows, four rows at a time where every row holds at
// most one span.

#include "zmap/four_runs.h"
#include "zmap/sweep_frame.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zmap {

// No columns: sorts after every run.
inline constexpr ColumnSpan kNoRun{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};

// The band's span in four grid rows at once: bandRowSpans's operations in the same order,
// its divisions and square roots four rows to an instruction, for the bands the flat
// kernel walks (without end discs, or with both end discs where the band ends). Every
// other band goes row by row through bandRowSpans itself.
class BandRows {
public:
    BandRows(const SweepBand& band, const BandGeometry& g, float cell, int columns)
        : m_band(band), m_g(g), m_cell(cell), m_columns(columns)
    {
#if defined(__SSE2__)
        const float w = band.halfWidth;
        const bool convex = (band.alongFirst == 0.0f || band.alongFirst <= -w) &&
                            (band.alongLast == g.length || band.alongLast >= g.length + w);
        m_fourAtOnce = !band.endDiscs || convex;
#endif
    }

    // The band's spans in grid row gy, whose centre lies y from the band's origin: their
    // number (0 to 3), the spans in spans.
    int spansAt(int gy, float y, ColumnSpan (&spans)[3])
    {
        if (oneSpanRows()) {
            spans[0] = at(gy);
            return spans[0].first <= spans[0].last ? 1 : 0;
        }
        return sweepdetail::bandRowSpans(m_band, m_g, y, m_cell, m_columns, spans);
    }

    // The band's one span in grid row gy (kNoRun when none).
    ColumnSpan at(int gy)
    {
        if (gy < m_first || gy >= m_first + 4) {
            fill(gy);
        }
        return m_spans[gy - m_first];
    }

private:
    // False where a row of the band may hold more than one span: walk it with
    // bandRowSpans.
    bool oneSpanRows() const { return m_fourAtOnce || !m_band.endDiscs; }

    void fill(int gy)
    {
        m_first = gy;
#if defined(__SSE2__)
        if (m_fourAtOnce) {
            fillFour();
            return;
        }
#endif
        for (int k = 0; k < 4; ++k) {
            ColumnSpan spans[3];
            const float y = static_cast<float>(gy + k) * m_cell - m_band.y0;
            m_spans[k] = sweepdetail::bandRowSpans(m_band, m_g, y, m_cell, m_columns, spans) > 0 ? spans[0] : kNoRun;
        }
    }

#if defined(__SSE2__)
    // sweepdetail::solveLinear for four values of b: the X for which a X + b lies in
    // [lo, hi].
    static void solveLinear(float a, __m128 b, float lo, float hi, __m128& from, __m128& to)
    {
        const __m128 av = _mm_set1_ps(a);
        if (a > 1e-9f) {
            from = _mm_div_ps(_mm_sub_ps(_mm_set1_ps(lo), b), av);
            to = _mm_div_ps(_mm_sub_ps(_mm_set1_ps(hi), b), av);
        } else if (a < -1e-9f) {
            from = _mm_div_ps(_mm_sub_ps(_mm_set1_ps(hi), b), av);
            to = _mm_div_ps(_mm_sub_ps(_mm_set1_ps(lo), b), av);
        } else {
            // Every X where b lies in [lo, hi], else none ({1, 0}).
            const __m128 inside = _mm_and_ps(_mm_cmpge_ps(b, _mm_set1_ps(lo)), _mm_cmple_ps(b, _mm_set1_ps(hi)));
            const __m128 infinity = _mm_set1_ps(sweepdetail::kInfinity);
            from = _mm_or_ps(_mm_and_ps(inside, _mm_sub_ps(_mm_setzero_ps(), infinity)),
                             _mm_andnot_ps(inside, _mm_set1_ps(1.0f)));
            to = _mm_and_ps(inside, infinity);
        }
    }

    // std::max(a, b) is _mm_max_ps(b, a) and std::min(a, b) _mm_min_ps(b, a), NaNs alike.
    void fillFour()
    {
        const float w = m_band.halfWidth;
        const __m128 y = _mm_sub_ps(
            _mm_mul_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(m_first), _mm_setr_epi32(0, 1, 2, 3))),
                       _mm_set1_ps(m_cell)),
            _mm_set1_ps(m_band.y0));
        // along = X ux + y uy in [first, last]; across = X uy - y ux in [-W, W].
        __m128 lo1;
        __m128 hi1;
        __m128 lo2;
        __m128 hi2;
        solveLinear(m_g.ux, _mm_mul_ps(y, _mm_set1_ps(m_g.uy)), m_band.alongFirst, m_band.alongLast, lo1, hi1);
        solveLinear(m_g.uy, _mm_mul_ps(_mm_sub_ps(_mm_setzero_ps(), y), _mm_set1_ps(m_g.ux)), -w, w, lo2, hi2);
        __m128 lo = _mm_max_ps(lo2, lo1);
        __m128 hi = _mm_min_ps(hi2, hi1);
        if (m_band.endDiscs) {
            const __m128 r2 = _mm_set1_ps(w * w);
            const __m128 zero = _mm_setzero_ps();
            // discChord at P0 (centre 0, dy = y) and at P1 (centre ex, dy = y - ey).
            const auto joinDisc = [&](__m128 cx, __m128 dy) {
                const __m128 dy2 = _mm_mul_ps(dy, dy);
                const __m128 inside = _mm_cmple_ps(dy2, r2);
                const __m128 half = _mm_sqrt_ps(_mm_and_ps(inside, _mm_sub_ps(r2, dy2)));
                const __m128 discLo = _mm_or_ps(_mm_and_ps(inside, _mm_sub_ps(cx, half)),
                                                _mm_andnot_ps(inside, _mm_set1_ps(1.0f)));
                const __m128 discHi = _mm_and_ps(inside, _mm_add_ps(cx, half));  // 0 where none
                const __m128 hullEmpty = _mm_cmpnle_ps(lo, hi);
                const __m128 discEmpty = _mm_cmpnle_ps(discLo, discHi);
                const __m128 joinedLo = _mm_min_ps(discLo, lo);
                const __m128 joinedHi = _mm_max_ps(discHi, hi);
                // Empty hull: the disc; else an empty disc leaves the hull; else the join.
                const auto pick = [&](__m128 joined, __m128 hull, __m128 disc) {
                    const __m128 kept = _mm_or_ps(_mm_and_ps(discEmpty, hull), _mm_andnot_ps(discEmpty, joined));
                    return _mm_or_ps(_mm_and_ps(hullEmpty, disc), _mm_andnot_ps(hullEmpty, kept));
                };
                const __m128 newLo = pick(joinedLo, lo, discLo);
                hi = pick(joinedHi, hi, discHi);
                lo = newLo;
            };
            joinDisc(zero, y);
            joinDisc(_mm_set1_ps(m_g.ex), _mm_sub_ps(y, _mm_set1_ps(m_g.ey)));
        }
        // indexRange: the ceiling and floor of the positions in cells, held to [-1, count + 1].
        // Holding first and rounding after gives the same whole numbers (both bounds are
        // whole), and within them truncation rounds exactly.
        const __m128 origin = _mm_set1_ps(m_band.x0);
        const __m128 cell = _mm_set1_ps(m_cell);
        const __m128 low = _mm_set1_ps(-1.0f);
        const __m128 limit = _mm_set1_ps(static_cast<float>(m_columns) + 1.0f);
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 from = _mm_min_ps(_mm_max_ps(_mm_div_ps(_mm_add_ps(origin, lo), cell), low), limit);
        const __m128 to = _mm_min_ps(_mm_max_ps(_mm_div_ps(_mm_add_ps(origin, hi), cell), low), limit);
        const __m128 fromWhole = _mm_cvtepi32_ps(_mm_cvttps_epi32(from));
        const __m128 toWhole = _mm_cvtepi32_ps(_mm_cvttps_epi32(to));
        const __m128 ceiling = _mm_add_ps(fromWhole, _mm_and_ps(_mm_cmplt_ps(fromWhole, from), one));
        const __m128 floor = _mm_sub_ps(toWhole, _mm_and_ps(_mm_cmpgt_ps(toWhole, to), one));
        alignas(16) int firsts[4];
        alignas(16) int lasts[4];
        alignas(16) float empty[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(firsts), _mm_cvttps_epi32(ceiling));
        _mm_store_si128(reinterpret_cast<__m128i*>(lasts), _mm_cvttps_epi32(floor));
        _mm_store_ps(empty, _mm_cmpnle_ps(lo, hi));
        for (int k = 0; k < 4; ++k) {
            const int first = std::max(firsts[k], 0);
            const int last = std::min(lasts[k], m_columns - 1);
            m_spans[k] = std::bit_cast<std::uint32_t>(empty[k]) != 0u || first > last ? kNoRun : ColumnSpan{first, last};
        }
    }
#endif

    const SweepBand& m_band;
    const BandGeometry& m_g;
    float m_cell;
    int m_columns;
    bool m_fourAtOnce = false;
    int m_first = std::numeric_limits<int>::min() / 2;
    ColumnSpan m_spans[4];
};

// walkBand's rows, their spans from BandRows: for each row the grid's stripes hold, each
// span of it goes to spanRule(cells, gy, span, alongY, acrossY), cells the row's heights and
// alongY, acrossY walkBand's row terms. Returns the count of the spans' cells.
template <class SpanRule>
std::uint64_t walkBandSpans(const SweepGrid& grid, float cell, const SweepBand& band, const BandGeometry& g,
                            SpanRule&& spanRule)
{
    std::uint64_t visited = 0;
    ColumnSpan spans[3];
    BandRows rows(band, g, cell, grid.columns);
    for (int gy = g.rowFirst; gy <= g.rowLast; ++gy) {
        if (!grid.stripes.holds(gy)) {
            continue;
        }
        const float y = static_cast<float>(gy) * cell - band.y0;
        const int count = rows.spansAt(gy, y, spans);
        float* __restrict cells = grid.rows[gy];
        const float alongY = y * g.uy;
        const float acrossY = y * g.ux;
        for (int s = 0; s < count; ++s) {
            const ColumnSpan span = spans[s];
            visited += static_cast<std::uint64_t>(span.last - span.first + 1);
            spanRule(cells, gy, span, alongY, acrossY);
        }
    }
    return visited;
}

// walkBand, its spans from BandRows: the same cells, the same rule, the same values.
template <class Rule>
std::uint64_t walkBandRows(const SweepGrid& grid, float cell, const SweepBand& band, Rule&& rule)
{
    BandGeometry g;
    if (!prepareBand(band, cell, grid.rowCount, g)) {
        return 0;
    }
    return walkBandSpans(grid, cell, band, g,
                         [&](float* __restrict cells, int gy, ColumnSpan span, float alongY, float acrossY) {
                             for (int c = span.first; c <= span.last; ++c) {
                                 const float x = static_cast<float>(c) * cell - band.x0;
                                 rule(cells[c], gy, c, x * g.ux + alongY, x * g.uy - acrossY);
                             }
                         });
}

#if defined(__SSE2__)
// walkBand with the cell rule taken four columns of a span at a time:
// four(cells, along, across) returns the four cells as lowered, one(cell, along, across)
// lowers a single cell by the same rule; a span's last cells past its fours go through the
// four that ends the span (the rule must leave a cell it lowered as it is), or one by one
// in a span shorter than four. along and across are walkBand's, from the same operations.
template <class Four, class One>
std::uint64_t walkBandFours(const SweepGrid& grid, float cell, const SweepBand& band, Four&& four, One&& one)
{
    BandGeometry g;
    if (!prepareBand(band, cell, grid.rowCount, g)) {
        return 0;
    }
    const __m128 cellV = _mm_set1_ps(cell);
    const __m128 originV = _mm_set1_ps(band.x0);
    const __m128 uxV = _mm_set1_ps(g.ux);
    const __m128 uyV = _mm_set1_ps(g.uy);
    const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
    const auto lowerSpan = [&](float* __restrict cells, int, ColumnSpan span, float alongY, float acrossY) {
        const __m128 alongYV = _mm_set1_ps(alongY);
        const __m128 acrossYV = _mm_set1_ps(acrossY);
        int c = span.first;
        const auto lowerFour = [&](int at) {
            const __m128 x =
                _mm_sub_ps(_mm_mul_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(at), lanes)), cellV), originV);
            const __m128 along = _mm_add_ps(_mm_mul_ps(x, uxV), alongYV);
            const __m128 across = _mm_sub_ps(_mm_mul_ps(x, uyV), acrossYV);
            _mm_storeu_ps(cells + at, four(_mm_loadu_ps(cells + at), along, across));
        };
        c = walkFours(c, span.last, lowerFour);
        for (; c <= span.last; ++c) {
            const float x = static_cast<float>(c) * cell - band.x0;
            one(cells[c], x * g.ux + alongY, x * g.uy - acrossY);
        }
    };
    return walkBandSpans(grid, cell, band, g, lowerSpan);
}
#endif

}  // namespace zmap
