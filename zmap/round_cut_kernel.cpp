#include "zmap/round_cut_kernel.h"

#include "zmap/band_rows.h"
#include "zmap/four_runs.h"
#include "zmap/sse_lanes.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zmap {

#if defined(__SSE2__)
namespace {

// CRoundCutKernel::ColumnAt lane by lane: columns j and j2 of the profile and the fraction
// f between them.
struct ProfileColumnsFour {
    __m128i j;
    __m128i j2;
    __m128 f;
};

ProfileColumnsFour columnsAt(__m128 across, __m128 radius, __m128 inverseCell, __m128i last)
{
    const __m128 steps = _mm_mul_ps(_mm_sub_ps(radius, across), inverseCell);
    const __m128i t = _mm_cvttps_epi32(steps);
    const __m128i whole = _mm_castps_si128(_mm_cmpeq_ps(_mm_sub_ps(steps, _mm_cvtepi32_ps(t)), _mm_setzero_ps()));
    const __m128i zero = _mm_setzero_si128();
    const __m128i next = _mm_add_epi32(t, _mm_andnot_si128(whole, _mm_set1_epi32(1)));
    // Columns 0 to last - 1 (as nearly every cell of a band has) hold nothing back.
    const __m128i inside = _mm_and_si128(_mm_cmpgt_epi32(t, _mm_set1_epi32(-1)), _mm_cmplt_epi32(t, last));
    if (_mm_movemask_epi8(inside) == 0xFFFF) {
        return {t, next, _mm_sub_ps(steps, _mm_cvtepi32_ps(t))};
    }
    const __m128i j = clampInts(t, zero, last);
    const __m128i j2 = clampInts(next, zero, last);
    return {j, j2, _mm_sub_ps(steps, _mm_cvtepi32_ps(j))};
}

// table[index] of each lane.
__m128 readFour(const float* table, __m128i index)
{
    alignas(16) int at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
    return _mm_setr_ps(table[at[0]], table[at[1]], table[at[2]], table[at[3]]);
}

}  // namespace
#endif

bool CRoundCutKernel::BuildTables()
{
    const auto side = static_cast<std::size_t>(m_last) + 1;
    const auto quadrant = static_cast<std::size_t>(m_half) + 1;
    try {
        m_contactRows.assign(side, 0);
        m_rowSlopes.assign(quadrant * quadrant, kNoSlope);
        m_slopes.assign(side * side, kNoSlope);
        m_rowwiseSlopes.assign(side * (side + 1), kNoSlope);
        m_rampShifts.assign(side, 0);
        m_rampHeights.assign(side, 0.0f);
        m_contactRises.assign(side, 0.0f);
    } catch (const std::bad_alloc&) {
        return false;
    }
    BuildRowSlopes();
    BuildColumnSlopes();
    m_moveSlope = 1.0f;
    m_inverseCell = 1.0f / m_cell;
    m_toolRadius2 = m_toolRadius * m_toolRadius;
    m_stampReach2 = (m_cell * 0.5f + m_toolRadius) * (m_cell * 0.5f + m_toolRadius);
    m_flatRadius = m_torus ? m_toolRadius - m_profileRadius : 0.0f;
    m_flatRadius2 = m_flatRadius * m_flatRadius;
    m_lastStamp.clear();
    m_tileTops.reset(m_columns, m_rows);
    m_tileGrid = m_grid;
    m_tileRows = m_stripes;
    ForgetLoweredCells();
    m_centreProfile = m_offsets ? m_offsets[m_half] : nullptr;
    FindCoveredEnds();
    return true;
}

int CRoundCutKernel::BeginCut()
{
    if (!BuildTables()) {
        return kCutFailed;
    }
    m_runFlag.store(true, std::memory_order_relaxed);
    return CutPath();
}

void CRoundCutKernel::BuildRowSlopes()
{
    const int h = m_half;
    const float top = compareRadius();
    std::fill(m_rowSlopes.begin(), m_rowSlopes.end(), kNoSlope);
    for (int k = 0; k <= h; ++k) {
        for (int r = 0; r < h && h + r < m_last; ++r) {
            const float a = m_offsets[h + r][k];
            const float b = m_offsets[h + r + 1][k];
            if ((a >= top && b >= top) || (a < top && b > top)) {
                continue;
            }
            m_rowSlopes[static_cast<std::size_t>(r) * static_cast<std::size_t>(h + 1) + static_cast<std::size_t>(k)] =
                (b - a) / m_cell;
        }
    }
}

void CRoundCutKernel::BuildColumnSlopes()
{
    const int n = m_last;
    const float top = compareRadius();
    std::fill(m_slopes.begin(), m_slopes.end(), kNoSlope);
    for (int j = 0; j < n; ++j) {
        for (int k = 0; k <= n; ++k) {
            const float a = m_offsets[j][k];
            const float b = m_offsets[j + 1][k];
            if (a < top && b < top) {
                m_slopes[static_cast<std::size_t>(j) * static_cast<std::size_t>(n + 1) + static_cast<std::size_t>(k)] =
                    (b - a) / m_cell;
            }
        }
    }
    BuildRowwiseSlopes();
}

void CRoundCutKernel::BuildRowwiseSlopes()
{
    // The footprint is symmetric, so the slope table read as [k][j] is the slope from
    // column k to k + 1 in row j; laid out row by row behind one padding column.
    const auto side = static_cast<std::size_t>(m_last) + 1;
    for (std::size_t j = 0; j < side; ++j) {
        m_rowwiseSlopes[j * (side + 1)] = kNoSlope;
        for (std::size_t k = 0; k < side; ++k) {
            m_rowwiseSlopes[j * (side + 1) + k + 1] = m_slopes[k * side + j];
        }
    }
}

void CRoundCutKernel::BuildContactRows(float m)
{
    const int h = m_half;
    for (int k = 0; k <= h; ++k) {
        int r = 0;
        // Row h holds no slope, so every column stops by then.
        while (r < h && !(RowSlope(r, k) >= m)) {
            ++r;
        }
        m_contactRows[static_cast<std::size_t>(k)] = r;
        m_contactRows[static_cast<std::size_t>(m_last - k)] = r;
    }
}

void CRoundCutKernel::StampTool(float x, float y, float z, int col, int row)
{
    if (m_analyticStamps) {
        StampAnalytic(x, y, z, col, row);
    } else {
        StampProfile(x, y, z, col, row);
    }
}

void CRoundCutKernel::StampProfile(float x, float y, float z, int col, int row)
{
    if (!m_tileTops.fits(m_columns, m_rows)) {
        m_tileTops.reset(m_columns, m_rows);  // set up for another grid without its tables built
    }
    if (m_grid != m_tileGrid || !(m_stripes == m_tileRows)) {
        m_tileTops.forget();
        m_tileGrid = m_grid;
        m_tileRows = m_stripes;
    }
    const int n = m_last;
    const float rim = compareRadius();
    const float top = z + rim;
    const float fx = static_cast<float>(col) * m_cell - x;
    const float fy = static_cast<float>(row) * m_cell - y;
    const auto side = static_cast<std::size_t>(n) + 1;
#if defined(__SSE2__)
    const __m128 zV = _mm_set1_ps(z);
    const __m128 fxV = _mm_set1_ps(fx);
    const __m128 fyV = _mm_set1_ps(fy);
    const __m128 rimV = _mm_set1_ps(rim);
    const __m128 topV = _mm_set1_ps(top);
    const __m128 noSlopeV = _mm_set1_ps(kNoSlope);
#endif
    // The stamp's own values, read once rather than through the kernel in every row.
    float* const* const grid = m_grid;
    const float* const* const offsetRows = m_offsets;
    const int columnFirst = m_half - col;
    const int columnLast = m_columns - 1 - col + m_half;
    const int base = col - m_half;
    std::uint64_t visited = 0;
    const auto stampRow = [&](int g, int j, int first, int last) {
        if (first > n || last > n) {
            return;
        }
        int k0 = std::max(first, columnFirst);
        int k1 = std::min(last, columnLast);
        float* __restrict cells = grid[g];
        const float* __restrict offsets = offsetRows[j];
        visited += static_cast<std::uint64_t>(std::max(k1 - k0 + 1, 0));
        // Every height laid is z or above.
        k0 += base;
        k1 += base;
        // A row the tiles show cut below z is passed over unread; a row the trim finds so
        // teaches the tiles.
        if (k0 <= k1 && m_tileTops.atOrBelow(g, k0, k1, z)) {
            return;
        }
        const int runFirst = k0;
        const int runLast = k1;
        trimToCellsAbove(cells, z, k0, k1);
        if (k0 > k1) {
            if (runFirst <= runLast) {
                m_tileTops.learnRun(g, cells, runFirst, runLast, z);
            }
            return;
        }
        k0 -= base;
        k1 -= base;
        // Forward slopes when the axis lies before the cell's centre, else backward; the
        // first column and row have no backward slope (the padding column and the last
        // row of the tables hold the no-slope mark).
        const float* __restrict sxRow =
            m_rowwiseSlopes.data() + static_cast<std::size_t>(j) * (side + 1) + (fx >= 0.0f ? 1 : 0);
        const int yRow = fy >= 0.0f ? j : (j > 0 ? j - 1 : n);
        const float* __restrict syRow = m_slopes.data() + static_cast<std::size_t>(yRow) * side;
        const bool lastRow = j == n;
        int k = k0;
#if defined(__SSE2__)
        {
            const __m128 unusableRow = _mm_castsi128_ps(_mm_set1_epi32(lastRow ? -1 : 0));
            const auto lowerFour = [&](int at) {
                const __m128 o = _mm_loadu_ps(offsets + at);
                const __m128 sx = _mm_loadu_ps(sxRow + at);
                const __m128 sy = _mm_loadu_ps(syRow + at);
                const __m128 corrected =
                    _mm_add_ps(_mm_add_ps(_mm_add_ps(zV, o), _mm_mul_ps(sx, fxV)), _mm_mul_ps(sy, fyV));
                const __m128 unusable = _mm_or_ps(_mm_or_ps(unusableRow, _mm_cmpgt_ps(o, rimV)),
                                                  _mm_or_ps(_mm_cmpeq_ps(sx, noSlopeV), _mm_cmpeq_ps(sy, noSlopeV)));
                // corrected < z ? z : corrected is _mm_max_ps(z, corrected), NaNs alike.
                const __m128 v = selectFloats(unusable, topV, _mm_max_ps(zV, corrected));
                float* four = cells + base + at;
                _mm_storeu_ps(four, _mm_min_ps(v, _mm_loadu_ps(four)));
            };
            k = walkFours(k, k1, lowerFour);
        }
#endif
        for (; k <= k1; ++k) {
            const float o = offsets[k];
            const float sx = sxRow[k];
            const float sy = syRow[k];
            const float corrected = z + o + sx * fx + sy * fy;
            const bool usable = !lastRow && !(o > rim) && sx != kNoSlope && sy != kNoSlope;
            const float v = usable ? (corrected < z ? z : corrected) : top;
            float& cell = cells[base + k];
            cell = v < cell ? v : cell;
        }
    };
    // forEachFootprintRow's rows, walked here so that the row's work is compiled inline
    // with this stamp's values at hand.
    const int topRow = row - m_half;
    const int rowLast = std::min(topRow + n, m_rows - 1);
    const int* firstColumns = m_firstColumns;
    const int* lastColumns = m_lastColumns;
    for (int g = std::max(topRow, 0); g <= rowLast; ++g) {
        const int j = g - topRow;
        const int first = firstColumns[j];
        const int last = lastColumns[j];
        if (first >= 0 && last >= 0 && m_stripes.holds(g)) {
            stampRow(g, j, first, last);
        }
    }
    m_cellsVisited += visited;
}

void CRoundCutKernel::CutPoint(float x, float y, float z)
{
    LayTool(x, y, z, CellOf(x), CellOf(y));
}

void CRoundCutKernel::LevelAlongAxis(SweepAxis axis, float x0, float y0, float z, float x1, float y1)
{
    // The prism's walk cells, as LevelAxisMove orders the ends (rounding keeps the order).
    const int w0 = CellOf(axis.alongY ? y0 : x0);
    const int w1 = CellOf(axis.alongY ? y1 : x1);
    const int walkFirst = std::min(w0, w1);
    const int walkLast = std::max(w0, w1);
    // The end stamp at the travel end (walk cell w1), kept once the prism lies in the grid.
    std::optional<LaidStamp> travelEnd;
    // The stamp at walkFirst comes first, when the last move did not leave it; the one at
    // walkLast always. Each leaves the cells beyond the other end to the other, the one at
    // walkLast only when the first is known to lie in the grid (laid here, or kept).
    bool firstInGrid = false;
    LevelAxisMove(
        axis, x0, y0, z, x1, y1, m_lastStamp, [&](float x, float y, int col, int row) { LayTool(x, y, z, col, row); },
        [&](int col, int row) {
            const LaidStamp stamp = footprintAt(col, row, z);
            const bool atFirst = (axis.alongY ? row : col) == walkFirst;
            if (!atFirst && !firstInGrid) {
                // Passed over as the last move's end: kept, or not known to be whole.
                firstInGrid = m_laidFootprint.covers(
                    footprintAt(axis.alongY ? col : walkFirst, axis.alongY ? walkFirst : row, z));
            }
            if (!m_laidFootprint.covers(stamp)) {
                const EndSides sides = atFirst ? EndSides{true, false} : EndSides{!firstInGrid, true};
                StampLevelEnd(axis, col, row, z, walkFirst, walkLast, sides);
            }
            firstInGrid = firstInGrid || atFirst;
            if ((axis.alongY ? row : col) == w1) {
                travelEnd = stamp;
            }
        });
    if (travelEnd) {
        m_laidFootprint.keep(*travelEnd);
    }
}

void CRoundCutKernel::RampAlongAxis(SweepAxis axis, float x0, float y0, float z0, float x1, float y1, float z1)
{
    const float zLow = std::min(z0, z1);
    // ShortAxisRamp puts the ends in walk order.
    const bool reversed = axis.alongY ? y1 < y0 : x1 < x0;
    if (ShortAxisRamp(axis, x0, y0, z0, x1, y1, z1,
                      [&](float x, float y, float z, int col, int row) { LayTool(x, y, z, col, row); })) {
        return;
    }
    const float w0 = axis.alongY ? y0 : x0;
    const float w1 = axis.alongY ? y1 : x1;
    const int a0 = CellOf(w0);
    const int a1 = CellOf(w1);
    const int b = CellOf(axis.alongY ? x0 : y0);
    const float m = AbsFloat((z1 - z0) / (w1 - w0));
    // The end heights where the tool stands over the end cells' centres.
    const bool falling = z1 < z0;
    const float z0c = falling ? z0 - m * (static_cast<float>(a0) * m_cell - w0) : z0 + m * (static_cast<float>(a0) * m_cell - w0);
    const float z1c = falling ? z1 - m * (static_cast<float>(a1) * m_cell - w1) : z1 + m * (static_cast<float>(a1) * m_cell - w1);
    // An end cell's centre can lie beyond the move's end, where the ramp carried on would
    // stand below the move's lower end; the tool never goes there.
    // The travel end last, so that the move after finds it.
    const LaidStamp first = footprintAt(axis.column(a0, b), axis.row(a0, b), std::max(z0c, zLow) + m_rampZOffset);
    const LaidStamp second = footprintAt(axis.column(a1, b), axis.row(a1, b), std::max(z1c, zLow) + m_rampZOffset);
    LayFootprint(reversed ? second : first);
    LayFootprint(reversed ? first : second);
    const float dz = (z1c - z0c) / static_cast<float>(a1 - a0);
    BuildContactRows(m);
    // Each walk position lowers the cell d contact rows ahead of it (behind it on a
    // falling ramp), where the tool's profile touches; walk the touched cells and look
    // back to the position that touches them.
    const int h = m_half;
    const int left = b - h;
    const int sourceFirst = std::max(a0, 0);
    const int sourceLast = std::min(a1, axis.walkSize(sweepGrid()) - 1);
    const int sign = falling ? -1 : 1;
    const auto rule = [&](float& cell, int target, int cross) {
        const int k = cross - left;
        const int d = m_contactRows[static_cast<std::size_t>(k)];
        const int source = target - sign * d;
        if (source < sourceFirst || source > sourceLast) {
            return;
        }
        // A source row beyond the lower end would stand below it.
        float zr = z0c + static_cast<float>(source - a0) * dz;
        zr = zr < zLow ? zLow : zr;
        const float v = zr + m_offsets[std::min(h + d, m_last)][k];
        cell = v < cell ? v : cell;
    };
#if defined(__SSE2__)
    // walkAxis's cells, four along each grid row at a time, the rule's operations lane by
    // lane. Each cross index has one contact row and one profile height, gathered first.
    const SweepGrid grid = sweepGrid();
    const int walkFirst = std::max(falling ? a0 - h : a0, 0);
    const int walkLast = std::min(falling ? a1 : a1 + h, axis.walkSize(grid) - 1);
    const int crossFirst = std::max(left, 0);
    const int crossLast = std::min(b + h, axis.crossSize(grid) - 1);
    if (walkLast < walkFirst || crossLast < crossFirst) {
        return;
    }
    m_cellsVisited +=
        static_cast<std::uint64_t>(walkLast - walkFirst + 1) * static_cast<std::uint64_t>(crossLast - crossFirst + 1);
    int* __restrict shifts = m_rampShifts.data();
    float* __restrict heights = m_rampHeights.data();
    for (int k = crossFirst - left; k <= crossLast - left; ++k) {
        const int d = m_contactRows[static_cast<std::size_t>(k)];
        shifts[k] = sign * d;
        heights[k] = m_offsets[std::min(h + d, m_last)][k];
    }
    const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
    const __m128 z0cV = _mm_set1_ps(z0c);
    const __m128 dzV = _mm_set1_ps(dz);
    const __m128 zLowV = _mm_set1_ps(zLow);
    const __m128i a0V = _mm_set1_epi32(a0);
    // Four cells whose source rows are given; kept: lanes without a source row.
    const auto lowerFour = [&](float* four, __m128i source, __m128 height, __m128 kept) {
        const __m128 zr =
            _mm_max_ps(zLowV, _mm_add_ps(z0cV, _mm_mul_ps(_mm_cvtepi32_ps(_mm_sub_epi32(source, a0V)), dzV)));
        const __m128 cells = _mm_loadu_ps(four);
        _mm_storeu_ps(four, selectFloats(kept, cells, _mm_min_ps(_mm_add_ps(zr, height), cells)));
    };
    // Four at a time where the run holds four, else cell by cell.
    const auto walkRun = [&](int first, int last, auto&& four, auto&& one) {
        for (int at = walkFours(first, last, four); at <= last; ++at) {
            one(at);
        }
    };
    if (axis.alongY) {
        const __m128i firstV = _mm_set1_epi32(sourceFirst - 1);
        const __m128i lastV = _mm_set1_epi32(sourceLast + 1);
        for (int w = walkFirst; w <= walkLast; ++w) {
            if (!grid.stripes.holds(w)) {
                continue;
            }
            float* __restrict cells = grid.rows[w];
            const __m128i target = _mm_set1_epi32(w);
            walkRun(
                crossFirst, crossLast,
                [&](int at) {
                    const int k = at - left;
                    const __m128i source =
                        _mm_sub_epi32(target, _mm_loadu_si128(reinterpret_cast<const __m128i*>(shifts + k)));
                    const __m128i within =
                        _mm_and_si128(_mm_cmpgt_epi32(source, firstV), _mm_cmplt_epi32(source, lastV));
                    lowerFour(cells + at, source, _mm_loadu_ps(heights + k),
                              _mm_castsi128_ps(_mm_xor_si128(within, _mm_set1_epi32(-1))));
                },
                [&](int at) { rule(cells[at], w, at); });
        }
    } else {
        for (int k = crossFirst; k <= crossLast; ++k) {
            if (!grid.stripes.holds(k)) {
                continue;
            }
            float* __restrict cells = grid.rows[k];
            const int shift = shifts[k - left];
            const __m128 height = _mm_set1_ps(heights[k - left]);
            // The targets whose source rows lie on the move.
            const int first = std::max(walkFirst, sourceFirst + shift);
            const int last = std::min(walkLast, sourceLast + shift);
            walkRun(
                first, last,
                [&](int at) {
                    const __m128i source = _mm_add_epi32(_mm_set1_epi32(at - shift), lanes);
                    lowerFour(cells + at, source, height, _mm_setzero_ps());
                },
                [&](int at) { rule(cells[at], at, k); });
        }
    }
#else
    m_cellsVisited += walkAxis(sweepGrid(), axis, falling ? a0 - h : a0, falling ? a1 : a1 + h, left, b + h, rule);
#endif
}

bool CRoundCutKernel::SweepDirection(float& cosPhi, float& sinPhi)
{
    // The sweeps of moves with dy/dx <= 0 leave its absolute value behind.
    m_moveSlope = AbsFloat(m_moveSlope);
    cosPhi = 1.0f / std::sqrt(1.0f + m_moveSlope * m_moveSlope);
    sinPhi = m_moveSlope * cosPhi;
    return sinPhi != 0.0f && cosPhi != 0.0f;
}

void CRoundCutKernel::StampMoveEnds(Point a, Point b, bool reversed)
{
    // The walk's start is left out when the last move recorded it at this height; the walk's
    // end is recorded for the move after. The travel end is laid last, so that the move
    // after, which starts there, finds it laid.
    const bool startRecorded = m_lastStamp.isPoint(a.x, a.y, a.z);
    m_lastStamp.recordPoint(b.x, b.y, b.z);
    if (!reversed && !startRecorded) {
        LayTool(a.x, a.y, a.z, CellOf(a.x), CellOf(a.y));
    }
    LayTool(b.x, b.y, b.z, CellOf(b.x), CellOf(b.y));
    if (reversed && !startRecorded) {
        LayTool(a.x, a.y, a.z, CellOf(a.x), CellOf(a.y));
    }
}

void CRoundCutKernel::LayTool(float x, float y, float z, int col, int row)
{
    const LaidStamp stamp{m_grid, m_stripes, x, y, col, row, z};
    if (m_laidTool.covers(stamp)) {
        return;
    }
    StampTool(x, y, z, col, row);
    m_laidTool.keep(stamp);
}

LaidStamp CRoundCutKernel::footprintAt(int col, int row, float z) const
{
    return {m_grid, m_stripes, 0.0f, 0.0f, col, row, z};
}

void CRoundCutKernel::LayFootprint(const LaidStamp& stamp)
{
    if (m_laidFootprint.covers(stamp)) {
        return;
    }
    StampAtCell(stamp.col, stamp.row, stamp.z);
    m_laidFootprint.keep(stamp);
}

void CRoundCutKernel::ForgetLoweredCells()
{
    m_laidTool.forget();
    m_laidFootprint.forget();
    m_tileTops.forget();
}

CRoundCutKernel::ProfileColumn CRoundCutKernel::ColumnAt(float across) const
{
    const float cells = (m_toolRadius - across) * m_inverseCell;
    const int t = static_cast<int>(cells);
    const int j = std::clamp(t, 0, m_last);
    const int j2 = std::clamp(cells - static_cast<float>(t) == 0.0f ? t : t + 1, 0, m_last);
    return {j, j2, cells - static_cast<float>(j)};
}

void CRoundCutKernel::CutLevel(float x0, float y0, float z, float x1, float y1)
{
    if (AbsFloat(y0 - y1) < m_cell && AbsFloat(x0 - x1) < m_cell) {
        m_lastStamp.recordPoint(x0, y0, z);
        LayTool(x0, y0, z, CellOf(x0), CellOf(y0));
        return;
    }
    float endZ = z;  // level: both ends at z
    const GeneralMove move = orderGeneralMove(x0, y0, z, x1, y1, endZ);
    m_moveSlope = move.slope;
    if (move.xMajor ? CellOf(x0) == CellOf(x1) : CellOf(y0) == CellOf(y1)) {
        m_lastStamp.recordPoint(x0, y0, z);
        LayTool(x0, y0, z, CellOf(x0), CellOf(y0));
        return;
    }
    LevelSweep(x0, y0, z, x1, y1, move.swapped);
}

void CRoundCutKernel::CutRamp(float x0, float y0, float z0, float x1, float y1, float z1)
{
    // The height recorded is the one laid, so that a level move that follows at the bare
    // height still lays its own start stamp.
    const auto stampLowerEnd = [&] {
        const bool endLower = z1 < z0;
        const float ex = endLower ? x1 : x0;
        const float ey = endLower ? y1 : y0;
        const float ez = (endLower ? z1 : z0) + m_rampZOffset;
        m_lastStamp.recordPoint(ex, ey, ez);
        LayTool(ex, ey, ez, CellOf(ex), CellOf(ey));
    };
    if (AbsFloat(y0 - y1) < m_cell && AbsFloat(x0 - x1) < m_cell) {
        stampLowerEnd();
        return;
    }
    const GeneralMove move = orderGeneralMove(x0, y0, z0, x1, y1, z1);
    m_moveSlope = move.slope;
    if (move.xMajor ? CellOf(x0) == CellOf(x1) : CellOf(y0) == CellOf(y1)) {
        stampLowerEnd();
        return;
    }
    RampSweep(x0, y0, z0, x1, y1, z1, move.xMajor, move.swapped);
}

void CRoundCutKernel::LevelSweep(float x0, float y0, float z, float x1, float y1, bool reversed)
{
    float cosPhi = 0.0f, sinPhi = 0.0f;
    if (!SweepDirection(cosPhi, sinPhi)) {
        return;
    }
    StampMoveEnds(Point{x0, y0, z}, Point{x1, y1, z}, reversed);
    const float length = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    const SweepBand band{x0, y0, x1, y1, m_toolRadius, 0.0f, length, false};
    const float* __restrict profile = m_centreProfile;
    // The profile is nowhere below the tip.
    const float floor = floorBelow(z, compareRadius());
    const auto rule = [&](float& cell, float across) {
        if (cell <= floor) {
            return;
        }
        const ProfileColumn c = ColumnAt(across);
        const float v = z + profile[c.j] + (profile[c.j2] - profile[c.j]) * c.f;
        cell = v < cell ? v : cell;
    };
#if defined(__SSE2__)
    // The rule four cells at a time, ColumnAt's operations lane by lane.
    const __m128 radius = _mm_set1_ps(m_toolRadius);
    const __m128 inverseCell = _mm_set1_ps(m_inverseCell);
    const __m128 zV = _mm_set1_ps(z);
    const __m128 floorV = _mm_set1_ps(floor);
    const __m128i lastV = _mm_set1_epi32(m_last);
    const auto four = [&](__m128 cells, __m128, __m128 across) {
        const __m128 skipped = _mm_cmple_ps(cells, floorV);
        if (_mm_movemask_ps(skipped) == 0xF) {
            return cells;
        }
        const ProfileColumnsFour c = columnsAt(across, radius, inverseCell, lastV);
        const __m128 p = readFour(profile, c.j);
        const __m128 p2 = readFour(profile, c.j2);
        const __m128 v = _mm_add_ps(_mm_add_ps(zV, p), _mm_mul_ps(_mm_sub_ps(p2, p), c.f));
        return selectFloats(skipped, cells, _mm_min_ps(v, cells));
    };
    m_cellsVisited += walkBandFours(sweepGrid(), m_cell, band, four,
                                    [&](float& cell, float, float across) { rule(cell, across); });
#else
    m_cellsVisited += walkBandRows(sweepGrid(), m_cell, band,
                                   [&](float& cell, int, int, float, float across) { rule(cell, across); });
#endif
}

void CRoundCutKernel::CutLevelArc(const LevelArc& arc)
{
    const float z = arc.z;
    // Across the arc the tool stands lowest where it passes abreast: its round end (a
    // flat bottom of radius F rounded by a corner of radius rc) at across from its axis.
    ArcBand band = arc.band;
    band.halfWidth = m_toolRadius;
    const float flat = m_flatRadius;
    const float rc = compareRadius();
    const float rc2 = rc * rc;
    const float top = z + rc;
    const auto height = [=](float across) {
        const float t = across > flat ? across - flat : 0.0f;
        const float q = rc2 - t * t;
        return top - std::sqrt(q > 0.0f ? q : 0.0f);
    };
#if defined(__SSE2__)
    const __m128 flatV = _mm_set1_ps(flat);
    const __m128 rc2V = _mm_set1_ps(rc2);
    const __m128 topV = _mm_set1_ps(top);
    const __m128 zero = _mm_setzero_ps();
    const auto heightFour = [=](__m128 across) {
        const __m128 t = _mm_max_ps(_mm_sub_ps(across, flatV), zero);
        const __m128 q = _mm_max_ps(_mm_sub_ps(rc2V, _mm_mul_ps(t, t)), zero);
        return _mm_sub_ps(topV, _mm_sqrt_ps(q));
    };
#else
    const auto heightFour = height;
#endif
    m_cellsVisited += walkArcBand(sweepGrid(), m_cell, band, floorBelow(z, rc), height, heightFour);
    // The end stamps after the band: each cell takes the lowest of them all whatever the
    // order, and where the band passed, the stamps' rows trim away what it cut to their
    // floor before any root is taken.
    if (!m_lastStamp.isPoint(arc.x0, arc.y0, z)) {
        LayTool(arc.x0, arc.y0, z, CellOf(arc.x0), CellOf(arc.y0));
    }
    m_lastStamp.recordPoint(arc.x1, arc.y1, z);
    LayTool(arc.x1, arc.y1, z, CellOf(arc.x1), CellOf(arc.y1));
}

void CRoundCutKernel::RampSweep(float x0, float y0, float z0, float x1, float y1, float z1, bool xMajor,
                                bool reversed)
{
    const float length = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    const float m = AbsFloat(z1 - z0) / length;
    const float sinTheta = m / std::sqrt(1.0f + m * m);
    float cosPhi = 0.0f, sinPhi = 0.0f;
    if (!SweepDirection(cosPhi, sinPhi) || m == 0.0f) {
        return;
    }
    BuildContactRows(m);
    // As above, the end stamps compare and record the heights they are laid at.
    StampMoveEnds(Point{x0, y0, z0 + m_rampZOffset}, Point{x1, y1, z1 + m_rampZOffset}, reversed);
    // The contact point leads the tool: the band reaches that many walk steps beyond the
    // higher end, each step one cell along the major axis.
    const float share = xMajor ? cosPhi : sinPhi;
    const int ext = static_cast<int>((m_flatRadius + compareRadius() * sinTheta) * share / m_cell + m_lead);
    const float reach = static_cast<float>(ext) * m_cell / share;
    const bool falling = z1 < z0;
    const SweepBand band{x0, y0, x1, y1, m_toolRadius, falling ? -reach : 0.0f, falling ? length : length + reach, false};
    const int h = m_half;
    const float cell = m_cell;
    // The tool touches no cell below the lower end's tip.
    const float floor = floorBelow(std::min(z0, z1), AbsFloat(z1 - z0) + compareRadius() + length);
    const auto rule = [&](float& height, float along, float across) {
        if (height <= floor) {
            return;
        }
        const ProfileColumn c = ColumnAt(across);
        // The tool position that touches the cell stands d contact rows behind it (ahead
        // of it on a falling ramp). Where that position lies beyond the move's ends, the
        // position nearest to it on the move touches the cell instead: the whole rows
        // between the cell and the move's ends bound d.
        const float beyond = (falling ? -along : along - length) * m_inverseCell;
        const float within = (falling ? length - along : along) * m_inverseCell;
        const int fewest = std::max(static_cast<int>(std::ceil(beyond)), 0);
        const int most = std::min(static_cast<int>(std::floor(within)), h);
        if (fewest > most) {
            return;
        }
        const int d1 = std::clamp(m_contactRows[static_cast<std::size_t>(c.j)], fewest, most);
        const int d2 = std::clamp(m_contactRows[static_cast<std::size_t>(c.j2)], fewest, most);
        const float q1 = static_cast<float>(d1) * m * cell - m_offsets[h + d1][c.j];
        const float q2 = static_cast<float>(d2) * m * cell - m_offsets[h + d2][c.j2];
        const float q = q1 + (q2 - q1) * c.f;
        const float v = falling ? z0 - m * along - q : z0 + m * along - q;
        height = v < height ? v : height;
    };
#if defined(__SSE2__)
    // The rule four cells at a time, its operations lane by lane; a lane the rule returns
    // early from keeps its cell.
    const __m128 radius = _mm_set1_ps(m_toolRadius);
    const __m128 inverseCell = _mm_set1_ps(m_inverseCell);
    const __m128i lastV = _mm_set1_epi32(m_last);
    const __m128i halfV = _mm_set1_epi32(h);
    const __m128i zeroI = _mm_setzero_si128();
    const __m128 floorV = _mm_set1_ps(floor);
    const __m128 lengthV = _mm_set1_ps(length);
    const __m128 mV = _mm_set1_ps(m);
    const __m128 cellV = _mm_set1_ps(cell);
    const __m128 z0V = _mm_set1_ps(z0);
    const __m128 signMask = _mm_set1_ps(-0.0f);
    const int* contactRows = m_contactRows.data();
    // Away from the move's ends no row is held back: d is the contact row, and each
    // profile column's rise is the same for every cell.
    float* __restrict rises = m_contactRises.data();
    for (int j = 0; j <= m_last; ++j) {
        const int d = contactRows[j];
        rises[j] = static_cast<float>(d) * m * cell - m_offsets[h + d][j];
    }
    const auto four = [&](__m128 cells, __m128 along, __m128 across) {
        const __m128 skipped = _mm_cmple_ps(cells, floorV);
        if (_mm_movemask_ps(skipped) == 0xF) {
            return cells;
        }
        const ProfileColumnsFour c = columnsAt(across, radius, inverseCell, lastV);
        const __m128 beyond =
            _mm_mul_ps(falling ? _mm_xor_ps(along, signMask) : _mm_sub_ps(along, lengthV), inverseCell);
        const __m128 within = _mm_mul_ps(falling ? _mm_sub_ps(lengthV, along) : along, inverseCell);
        const __m128i fewest = maxInts(ceilInts(beyond), zeroI);
        const __m128i most = minInts(floorInts(within), halfV);
        if (_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi32(fewest, zeroI), _mm_cmpeq_epi32(most, halfV))) == 0xFFFF) {
            const __m128 q1 = readFour(rises, c.j);
            const __m128 q = _mm_add_ps(q1, _mm_mul_ps(_mm_sub_ps(readFour(rises, c.j2), q1), c.f));
            const __m128 rise = _mm_mul_ps(mV, along);
            const __m128 v = _mm_sub_ps(falling ? _mm_sub_ps(z0V, rise) : _mm_add_ps(z0V, rise), q);
            return selectFloats(skipped, cells, _mm_min_ps(v, cells));
        }
        const __m128i none = _mm_cmpgt_epi32(fewest, most);
        // Lanes without a touching row read row 0 (their value is dropped).
        alignas(16) int js[4];
        alignas(16) int j2s[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(js), c.j);
        _mm_store_si128(reinterpret_cast<__m128i*>(j2s), c.j2);
        const __m128i rows1 =
            _mm_setr_epi32(contactRows[js[0]], contactRows[js[1]], contactRows[js[2]], contactRows[js[3]]);
        const __m128i rows2 =
            _mm_setr_epi32(contactRows[j2s[0]], contactRows[j2s[1]], contactRows[j2s[2]], contactRows[j2s[3]]);
        const __m128i d1 = _mm_andnot_si128(none, clampInts(rows1, fewest, most));
        const __m128i d2 = _mm_andnot_si128(none, clampInts(rows2, fewest, most));
        alignas(16) int d1s[4];
        alignas(16) int d2s[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(d1s), d1);
        _mm_store_si128(reinterpret_cast<__m128i*>(d2s), d2);
        const __m128 o1 = _mm_setr_ps(m_offsets[h + d1s[0]][js[0]], m_offsets[h + d1s[1]][js[1]],
                                      m_offsets[h + d1s[2]][js[2]], m_offsets[h + d1s[3]][js[3]]);
        const __m128 o2 = _mm_setr_ps(m_offsets[h + d2s[0]][j2s[0]], m_offsets[h + d2s[1]][j2s[1]],
                                      m_offsets[h + d2s[2]][j2s[2]], m_offsets[h + d2s[3]][j2s[3]]);
        const __m128 q1 = _mm_sub_ps(_mm_mul_ps(_mm_mul_ps(_mm_cvtepi32_ps(d1), mV), cellV), o1);
        const __m128 q2 = _mm_sub_ps(_mm_mul_ps(_mm_mul_ps(_mm_cvtepi32_ps(d2), mV), cellV), o2);
        const __m128 q = _mm_add_ps(q1, _mm_mul_ps(_mm_sub_ps(q2, q1), c.f));
        const __m128 rise = _mm_mul_ps(mV, along);
        const __m128 v = _mm_sub_ps(falling ? _mm_sub_ps(z0V, rise) : _mm_add_ps(z0V, rise), q);
        const __m128 kept = _mm_or_ps(skipped, _mm_castsi128_ps(none));
        return selectFloats(kept, cells, _mm_min_ps(v, cells));
    };
    m_cellsVisited += walkBandFours(sweepGrid(), m_cell, band, four, rule);
#else
    m_cellsVisited += walkBandRows(sweepGrid(), m_cell, band, [&](float& height, int, int, float along, float across) {
        rule(height, along, across);
    });
#endif
}

}  // namespace zmap
