#include "zmap/taper_cut_kernel.h"

#include "zmap/band_rows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zmap {

#if defined(__SSE2__)
namespace {

// The per-cell rules four cells to an instruction: the scalar rules' float operations in
// the same order, so that every cell gets the same bits. std::max(a, b) is
// _mm_max_ps(b, a) and std::min(a, b) _mm_min_ps(b, a); table entries are loaded one by
// one.

inline __m128 selectFour(__m128 mask, __m128 yes, __m128 no)
{
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

// x < 0 ? -x : x, as AbsFloat (so that -0 stays -0).
inline __m128 absFour(__m128 x)
{
    const __m128 negative = _mm_cmplt_ps(x, _mm_setzero_ps());
    return selectFour(negative, _mm_xor_ps(x, _mm_set1_ps(-0.0f)), x);
}

// The interpolated table reading of Rules::readAcross for four lateral offsets.
struct AcrossReader {
    __m128 topRadius;
    __m128 cell;
    __m128 last;
    __m128i lastIndex;

    AcrossReader(float top, float cellSize, int lastEntry)
        : topRadius(_mm_set1_ps(top)), cell(_mm_set1_ps(cellSize)),
          last(_mm_set1_ps(static_cast<float>(lastEntry))), lastIndex(_mm_set1_epi32(lastEntry))
    {
    }

    // Entries t and t2 of each lane, f of the way from the first to the second.
    struct Index {
        alignas(16) int t[4];
        alignas(16) int t2[4];
        __m128 f;
    };

    Index index(__m128 across) const
    {
        Index i;
        const __m128 q = _mm_sub_ps(topRadius, across);
        // std::clamp(q / cell, 0, last): v < 0 ? 0 : (last < v ? last : v).
        const __m128 u = _mm_max_ps(_mm_setzero_ps(), _mm_min_ps(last, _mm_div_ps(q, cell)));
        const __m128i t = _mm_cvttps_epi32(u);
        i.f = _mm_sub_ps(u, _mm_cvtepi32_ps(t));
        const __m128i next = _mm_add_epi32(t, _mm_set1_epi32(1));
        const __m128i beyond = _mm_cmpgt_epi32(next, lastIndex);
        const __m128i capped = _mm_or_si128(_mm_and_si128(beyond, lastIndex), _mm_andnot_si128(beyond, next));
        const __m128i whole = _mm_castps_si128(_mm_cmpeq_ps(i.f, _mm_setzero_ps()));
        const __m128i t2 = _mm_or_si128(_mm_and_si128(whole, t), _mm_andnot_si128(whole, capped));
        _mm_store_si128(reinterpret_cast<__m128i*>(i.t), t);
        _mm_store_si128(reinterpret_cast<__m128i*>(i.t2), t2);
        return i;
    }

    static __m128 read(const float* table, const Index& i)
    {
        const __m128 a = _mm_setr_ps(table[i.t[0]], table[i.t[1]], table[i.t[2]], table[i.t[3]]);
        const __m128 b = _mm_setr_ps(table[i.t2[0]], table[i.t2[1]], table[i.t2[2]], table[i.t2[3]]);
        return _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), i.f));
    }
};

// Rules::passWithin and the height of the lowest pass, min with the cells, for four
// cells of one ramp: each branch worked out in every lane and the lane's own taken.
struct LowestPassFour {
    __m128 length;
    __m128 reach2;
    __m128 flankSlope;
    __m128 bottomRadius;
    __m128 outOfReach;
    __m128 z0;
    __m128 slope;
    __m128 floor;

    template <class Shape>
    LowestPassFour(const Shape& shape, float outOfReachLift, float rampLength, float startZ, float rampSlope,
                   float floorZ)
        : length(_mm_set1_ps(rampLength)), reach2(_mm_set1_ps(shape.topRadius * shape.topRadius)),
          flankSlope(_mm_set1_ps(shape.flankSlope)), bottomRadius(_mm_set1_ps(shape.bottomRadius)),
          outOfReach(_mm_set1_ps(outOfReachLift)), z0(_mm_set1_ps(startZ)), slope(_mm_set1_ps(rampSlope)),
          floor(_mm_set1_ps(floorZ))
    {
    }

    // reach is signed as passWithin takes it: negative behind the cell.
    __m128 lower(__m128 cells, __m128 along, __m128 ax, __m128 reach, __m128 lift) const
    {
        const __m128 zero = _mm_setzero_ps();
        const __m128 p = _mm_add_ps(along, reach);
        const __m128 within = _mm_and_ps(_mm_cmpge_ps(p, zero), _mm_cmple_ps(p, length));
        const __m128 end = selectFour(_mm_cmplt_ps(p, zero), zero, length);
        const __m128 e = _mm_sub_ps(along, end);
        const __m128 d2 = _mm_add_ps(_mm_mul_ps(ax, ax), _mm_mul_ps(e, e));
        const __m128 reached = _mm_cmple_ps(d2, reach2);
        const __m128 endLift = _mm_mul_ps(flankSlope, _mm_max_ps(zero, _mm_sub_ps(_mm_sqrt_ps(d2), bottomRadius)));
        const __m128 passAt = selectFour(within, p, selectFour(reached, end, zero));
        const __m128 passLift = selectFour(within, lift, selectFour(reached, endLift, outOfReach));
        const __m128 v = _mm_max_ps(floor, _mm_add_ps(_mm_add_ps(z0, _mm_mul_ps(slope, passAt)), passLift));
        return _mm_min_ps(v, cells);
    }
};


}  // namespace
#endif

void CTaperCutKernel::Setup(const KernelSetup& setup)
{
    CCutKernel::Setup(setup);
    m_topRadius = setup.footprint->topRadius;
    m_tangent = setup.footprint->angleTangent;
}

bool CTaperCutKernel::TablesFit() const
{
    return m_tangent > 0.0f && std::isfinite(m_tangent) && m_offsets != nullptr && m_last > 0 && m_cell > 0.0f;
}

bool CTaperCutKernel::BuildTables()
{
    if (!TablesFit()) {
        return false;
    }
    SetShape(false, m_toolRadius, m_topRadius);
    const auto side = static_cast<std::size_t>(m_last) + 1;
    try {
        m_profileRowLimits.assign(side, 0);
        m_bottomRowCells.assign(side, 0);
        m_heightRowLimits.assign(side, 0);
        m_topRowCells.assign(side, 0);
        BuildProfileRowLimits();
        BuildDiscRowWidths(m_bottomRowCells);
        BuildHeightRowLimits();
        BuildTopRowCells();
        BuildBottomRowWidths();
        FindFlatSpan();
        FindFlatAcross();
        BuildTopRowWidths();
        m_contactReach.assign(side, 0.0f);
        m_contactLift.assign(side, 0.0f);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_flatEdge = m_bottomRadius - m_cell / 2.0f;
    m_flatLimit = m_flatEdge * m_flatEdge;
    // Each cell at the tool's height at its outer edge, half a cell farther from the axis:
    // flat where that edge lies within r (compared as squares, so for r < cell / 2 the
    // cells within cell / 2 - r count as flat), the flank beyond.
    const float flat = m_flatLimit;
    const float edge = m_flatEdge;
    const float m = m_flankSlope;
    try {
        BuildStampLifts(m_outerLimit, [=](float d2) { return d2 <= flat ? 0.0f : (std::sqrt(d2) - edge) * m; });
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CTaperCutKernel::SetShape(bool cone, float bottomRadius, float topRadius)
{
    m_cone = cone;
    m_bottomRadius = bottomRadius;
    m_topRadius = topRadius;
    m_flankSlope = 1.0f / m_tangent;
    m_flankHeight = (topRadius - bottomRadius) / m_tangent;
    m_centreProfile = m_offsets[m_half];
    m_outerLimit = (topRadius - m_cell * 0.5f) * (topRadius - m_cell * 0.5f);
    m_moveSlope = 1.0f;
    m_lastStamp.clear();
    FindCoveredEnds();
}

int CTaperCutKernel::BeginCut()
{
    if (!BuildTables()) {
        return kCutFailed;
    }
    m_runFlag.store(true, std::memory_order_relaxed);
    return CutPath();
}

void CTaperCutKernel::BuildProfileRowLimits()
{
    const int h = m_half;
    for (int j = 0; j <= h; ++j) {
        int limit = h;
        for (int u = 0; u < h; ++u) {
            const float v = m_offsets[h + u][j];
            const float next = m_offsets[h + u + 1][j];
            if (v > 0.0f || (v == 0.0f && next > 0.0f)) {
                limit = u + 1;
                break;
            }
        }
        m_profileRowLimits[static_cast<std::size_t>(j)] = limit;
        m_profileRowLimits[static_cast<std::size_t>(m_last - j)] = limit;
    }
}

void CTaperCutKernel::BuildHeightRowLimits()
{
    const int h = m_half;
    const float top = m_flankHeight;
    for (int j = 0; j <= h; ++j) {
        int limit = h;
        for (int u = 0; u < h; ++u) {
            if (m_offsets[h + u][j] >= top || m_offsets[h + u + 1][j] >= top) {
                limit = u + 1;
                break;
            }
        }
        m_heightRowLimits[static_cast<std::size_t>(j)] = limit;
        m_heightRowLimits[static_cast<std::size_t>(m_last - j)] = limit;
    }
}

void CTaperCutKernel::BuildTopRowCells()
{
    BuildDiscRowWidths(m_topRowCells, m_topRadius);
}

void CTaperCutKernel::BuildBottomRowWidths()
{
    BuildDiscHalfWidths(m_bottomRowWidths, m_bottomRadius);
}

void CTaperCutKernel::BuildTopRowWidths()
{
    BuildDiscHalfWidths(m_topRowWidths, m_topRadius);
}

void CTaperCutKernel::FindFlatSpan()
{
    m_flatFirst = -1;
    m_flatLast = -1;
    for (int j = 0; j <= m_last; ++j) {
        if (m_centreProfile[j] == 0.0f) {
            m_flatFirst = m_flatFirst < 0 ? j : m_flatFirst;
            m_flatLast = j;
        }
    }
    if (m_flatFirst < 0) {
        m_flatFirst = 0;
        m_flatLast = m_last;
    }
}

void CTaperCutKernel::StampTaper(float z, int col, int row)
{
    StampLifts(z, col, row);
}

void CTaperCutKernel::StampLifts(float z, int col, int row)
{
    const int h = m_half;
    const auto side = static_cast<std::size_t>(m_last) + 1;
    forEachStampRow(row, m_stampFirst.data(), m_stampLast.data(), [&](int g, int i, int first, int last) {
        const int k0 = std::max(first, h - col);
        const int k1 = std::min(last, m_columns - 1 - col + h);
        float* __restrict cells = m_grid[g];
        const float* __restrict lifts = m_stampLift.data() + static_cast<std::size_t>(i) * side;
        const int base = col - h;
        m_cellsVisited += static_cast<std::uint64_t>(std::max(k1 - k0 + 1, 0));
        for (int k = k0; k <= k1; ++k) {
            const float v = z + lifts[k];
            float& cell = cells[base + k];
            cell = v < cell ? v : cell;
        }
    });
}

void CTaperCutKernel::CutPoint(float x, float y, float z)
{
    StampEnd(z, CellOf(x), CellOf(y));
}

CTaperCutKernel::Contact CTaperCutKernel::Rules::contactAt(float ax, float bottomWidth, float topWidth, bool steep,
                                                           float q, float g) const
{
    // Behind the cell by d the tool stands k d lower; its surface there is m (rho - r)
    // above its tip. The sum is least at the bottom disc's edge, at the rim, or between
    // them where the flank's slope along the move equals k: d = ax q, rho = ax g.
    const float d = ax * q;
    if (steep || !(d < topWidth)) {
        return {topWidth, flankHeight};
    }
    if (!(d > bottomWidth)) {
        return {bottomWidth, 0.0f};
    }
    return {d, flankSlope * std::max(ax * g - bottomRadius, 0.0f)};
}

namespace {

// The ramp slope as a share of the flank slope, as the contact search needs it: q, g
// for a ramp shallower than the flank; the rim alone for one as steep or steeper.
struct SlopeShare {
    bool rim;
    float q;
    float g;
};

SlopeShare slopeShare(float k, float m)
{
    const float ratio = k / m;
    if (!(ratio < 1.0f)) {
        return {true, 0.0f, 0.0f};
    }
    const float root = std::sqrt(1.0f - ratio * ratio);
    return {false, ratio / root, 1.0f / root};
}

}  // namespace

int CTaperCutKernel::Extension(float share, float rho) const
{
    return static_cast<int>(share * rho / m_cell + 2.0f);
}

CTaperCutKernel::Rules::Index CTaperCutKernel::Rules::indexAcross(float across) const
{
    const float q = topRadius - across;
    const float u = std::clamp(q / cell, 0.0f, static_cast<float>(last));
    const int t = static_cast<int>(u);
    const float f = u - static_cast<float>(t);
    return {t, f == 0.0f ? t : std::min(t + 1, last), f};
}

float CTaperCutKernel::Rules::readAcross(const float* table, float across) const
{
    const Index i = indexAcross(across);
    return table[i.t] + (table[i.t2] - table[i.t]) * i.f;
}

namespace {

// The greatest float in [from, +inf] for which `holds` is true, given that it holds at
// `from` and, once false, stays false for every greater float. Non-negative floats order
// as their bit patterns.
template <class Holds>
float lastHolding(float from, Holds&& holds)
{
    auto bits = [](float v) {
        std::uint32_t b = 0;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    auto value = [](std::uint32_t b) {
        float v = 0.0f;
        std::memcpy(&v, &b, sizeof v);
        return v;
    };
    std::uint32_t good = bits(from);
    std::uint32_t bad = bits(std::numeric_limits<float>::infinity());
    if (holds(value(bad))) {
        return value(bad);
    }
    while (bad - good > 1) {
        const std::uint32_t mid = good + (bad - good) / 2;
        (holds(value(mid)) ? good : bad) = mid;
    }
    return value(good);
}

}  // namespace

void CTaperCutKernel::FindFlatAcross()
{
    m_flatAcrossLow = 1.0f;
    m_flatAcrossHigh = 0.0f;
    for (int j = m_flatFirst; j <= m_flatLast; ++j) {
        if (m_centreProfile[j] != 0.0f || std::signbit(m_centreProfile[j])) {
            return;
        }
    }
    // Both index tests are monotone in the offset: the index falls as the offset grows.
    // The reading is table[t] + (table[t2] - table[t]) * f, +0 when both entries are.
    const Rules shape = rules();
    const auto reachesFirst = [&](float ax) { return shape.indexAcross(ax).t >= m_flatFirst; };
    const auto pastLast = [&](float ax) { return shape.indexAcross(ax).t2 > m_flatLast; };
    if (!reachesFirst(0.0f)) {
        return;
    }
    const float high = lastHolding(0.0f, reachesFirst);
    const float low = pastLast(0.0f) ? std::nextafter(lastHolding(0.0f, pastLast), high + 1.0f) : 0.0f;
    if (low <= high) {
        m_flatAcrossLow = low;
        m_flatAcrossHigh = high;
    }
}

void CTaperCutKernel::LevelAlongAxis(SweepAxis axis, float x0, float y0, float z, float x1, float y1)
{
    // The prism's walk cells, as LevelAxisMove orders the ends (rounding keeps the order).
    const int w0 = Round((axis.alongY ? y0 : x0) / m_cell);
    const int w1 = Round((axis.alongY ? y1 : x1) / m_cell);
    const int walkFirst = std::min(w0, w1);
    const int walkLast = std::max(w0, w1);
    LevelAxisMove(
        axis, x0, y0, z, x1, y1, m_lastStamp, [&](float, float, int col, int row) { StampEnd(z, col, row); },
        [&](int col, int row) { StampLevelEnd(axis, col, row, z, walkFirst, walkLast); });
}

void CTaperCutKernel::RampAlongAxis(SweepAxis axis, float x0, float y0, float z0, float x1, float y1, float z1)
{
    if (ShortAxisRamp(axis, x0, y0, z0, x1, y1, z1,
                      [&](float, float, float z, int col, int row) { StampEnd(z, col, row); })) {
        return;
    }
    const float w0 = axis.alongY ? y0 : x0;
    const float w1 = axis.alongY ? y1 : x1;
    m_rampSlope = AbsFloat((z1 - z0) / (w1 - w0));
    const Ramp ramp{x0, y0, z0, x1, y1, z1};
    if (m_rampSlope > m_flankSlope) {
        ++m_steepRamps;
        const int w = static_cast<int>(m_topRadius / m_cell + 2.0f);
        AxisRamp(axis, ramp, true, z1 >= z0 ? Reach{0, w} : Reach{w, 0});
    } else {
        ++m_shallowRamps;
        ShallowAxisRamp(axis, ramp);
    }
}

void CTaperCutKernel::ShallowAxisRamp(SweepAxis axis, const Ramp& ramp)
{
    const int w = static_cast<int>(m_bottomRadius / m_cell + 2.0f);
    AxisRamp(axis, ramp, false, ramp.z1 >= ramp.z0 ? Reach{0, w} : Reach{w, 0});
}

void CTaperCutKernel::AxisRamp(SweepAxis axis, const Ramp& ramp, bool steep, Reach reach)
{
    const float w0 = axis.alongY ? ramp.y0 : ramp.x0;
    const float w1 = axis.alongY ? ramp.y1 : ramp.x1;
    const int a0 = CellOf(w0);
    const int a1 = CellOf(w1);
    const int b = CellOf(axis.alongY ? ramp.x0 : ramp.y0);
    const float k = m_rampSlope;
    const bool rising = ramp.z1 >= ramp.z0;
    // The ramp carried on to the end cells' centres; a centre beyond the move's lower
    // end would put the tool below it, where it never goes.
    const float zLow = std::min(ramp.z0, ramp.z1);
    const float shift0 = k * m_cell * (static_cast<float>(a0) - w0 / m_cell);
    const float shift1 = k * m_cell * (static_cast<float>(a1) - w1 / m_cell);
    const float z0c = std::max(rising ? ramp.z0 + shift0 : ramp.z0 - shift0, zLow);
    const float z1c = std::max(rising ? ramp.z1 + shift1 : ramp.z1 - shift1, zLow);
    // The heights compared and recorded are those laid, so that a level move that goes on
    // at the bare height still lays its own start stamp.
    if (!m_lastStamp.isCell(axis.column(a0, b), axis.row(a0, b), z0c + m_rampZOffset)) {
        StampEnd(z0c + m_rampZOffset, axis.column(a0, b), axis.row(a0, b));
    }
    StampEnd(z1c + m_rampZOffset, axis.column(a1, b), axis.row(a1, b));
    m_lastStamp.recordCell(axis.column(a1, b), axis.row(a1, b), z1c + m_rampZOffset);

    const float length = static_cast<float>(a1 - a0) * m_cell;
    const float slope = (z1c - z0c) / length;
    // No cell of the band below the lower end, nor below the lower end plus H when the rim
    // cuts: lower than that only the end stamps go.
    const float floor = std::min(z0c, z1c) + (steep ? m_flankHeight : 0.0f);
    const SlopeShare share = slopeShare(AbsFloat(slope), m_flankSlope);
    const int h = m_half;
    const Rules shape = rules();
    for (int j = 0; j <= m_last; ++j) {
        const float ax = AbsInt(j - h) * m_cell;
        const float bottom = m_cone || steep ? 0.0f : m_bottomRowWidths[static_cast<std::size_t>(j)];
        const Contact c = shape.contactAt(ax, bottom, m_topRowWidths[static_cast<std::size_t>(j)], steep || share.rim,
                                    share.q, share.g);
        m_contactReach[static_cast<std::size_t>(j)] = rising ? -c.reach : c.reach;
        m_contactLift[static_cast<std::size_t>(j)] = c.lift;
    }
    const float* __restrict contactReach = m_contactReach.data();
    const float* __restrict contactLift = m_contactLift.data();
    const int left = b - h;
    const float cell = m_cell;
    const auto rule = [&, shape](float& height, int walk, int cross) {
        const int j = cross - left;
        const float along = static_cast<float>(walk - a0) * cell;
        const float ax = AbsInt(j - h) * cell;
        const Pass pass = shape.passWithin(along, ax, contactReach[j], contactLift[j], length);
        const float v = std::max(z0c + slope * pass.at + pass.lift, floor);
        height = v < height ? v : height;  // false for a cell out of reach
    };
#if defined(__SSE2__)
    // walkAxis's cells, four along each grid row at a time, the rest one by one.
    const SweepGrid grid = sweepGrid();
    const int walkFirst = std::max(a0 - reach.before, 0);
    const int walkLast = std::min(a1 + reach.after, axis.walkSize(grid) - 1);
    const int crossFirst = std::max(left, 0);
    const int crossLast = std::min(b + h, axis.crossSize(grid) - 1);
    if (walkLast < walkFirst || crossLast < crossFirst) {
        return;
    }
    const LowestPassFour lowest(shape, kOutOfReach, length, z0c, slope, floor);
    const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
    const __m128 cellV = _mm_set1_ps(cell);
    // AbsInt(i) * cell for four whole numbers.
    const auto distance = [&](__m128i i) {
        const __m128i sign = _mm_srai_epi32(i, 31);
        return _mm_mul_ps(_mm_cvtepi32_ps(_mm_sub_epi32(_mm_xor_si128(i, sign), sign)), cellV);
    };
    if (axis.alongY) {
        for (int w = walkFirst; w <= walkLast; ++w) {
            if (!grid.stripes.holds(w)) {
                continue;
            }
            float* __restrict cells = grid.rows[w];
            const __m128 along = _mm_set1_ps(static_cast<float>(w - a0) * cell);
            int k = crossFirst;
            for (; k + 3 <= crossLast; k += 4) {
                const int j = k - left;
                const __m128 ax = distance(_mm_add_epi32(_mm_set1_epi32(j - h), lanes));
                _mm_storeu_ps(cells + k, lowest.lower(_mm_loadu_ps(cells + k), along, ax,
                                                      _mm_loadu_ps(contactReach + j), _mm_loadu_ps(contactLift + j)));
            }
            for (; k <= crossLast; ++k) {
                rule(cells[k], w, k);
            }
        }
    } else {
        for (int k = crossFirst; k <= crossLast; ++k) {
            if (!grid.stripes.holds(k)) {
                continue;
            }
            float* __restrict cells = grid.rows[k];
            const int j = k - left;
            const __m128 ax = _mm_set1_ps(AbsInt(j - h) * cell);
            const __m128 contact = _mm_set1_ps(contactReach[j]);
            const __m128 lift = _mm_set1_ps(contactLift[j]);
            int w = walkFirst;
            for (; w + 3 <= walkLast; w += 4) {
                const __m128 along =
                    _mm_mul_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(w - a0), lanes)), cellV);
                _mm_storeu_ps(cells + w, lowest.lower(_mm_loadu_ps(cells + w), along, ax, contact, lift));
            }
            for (; w <= walkLast; ++w) {
                rule(cells[w], w, k);
            }
        }
    }
    m_cellsVisited += static_cast<std::uint64_t>(walkLast - walkFirst + 1) * static_cast<std::uint64_t>(crossLast - crossFirst + 1);
#else
    m_cellsVisited += walkAxis(sweepGrid(), axis, a0 - reach.before, a1 + reach.after, left, b + h, rule);
#endif
}

CTaperCutKernel::Pass CTaperCutKernel::Rules::passWithin(float along, float ax, float reach, float lift,
                                                         float length) const
{
    // The tool's position from which it passes lowest over the cell, counted from the
    // first end; where that lies beyond an end, the end itself is the lowest within the
    // move (the height along the move is convex).
    const float p = along + reach;
    if (p >= 0.0f && p <= length) {
        return {p, lift};
    }
    const float at = p < 0.0f ? 0.0f : length;
    const float e = along - at;
    const float d2 = ax * ax + e * e;
    if (!(d2 <= topRadius * topRadius)) {
        return {0.0f, kOutOfReach};
    }
    return {at, flankSlope * std::max(std::sqrt(d2) - bottomRadius, 0.0f)};
}

bool CTaperCutKernel::SweepDirection(float& cosPhi, float& sinPhi)
{
    // The sweeps of moves with dy/dx <= 0 leave its absolute value behind.
    m_moveSlope = AbsFloat(m_moveSlope);
    cosPhi = 1.0f / std::sqrt(1.0f + m_moveSlope * m_moveSlope);
    sinPhi = cosPhi * m_moveSlope;
    return cosPhi > 0.0f && sinPhi > 0.0f;  // false for NaN too
}

void CTaperCutKernel::BandLimits(const Ramp& ramp, bool xMajor, int first, int last, SweepBand& band) const
{
    const float dx = ramp.x1 - ramp.x0;
    const float dy = ramp.y1 - ramp.y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    // The ends are ordered along the major axis, so its share of the direction is
    // positive; a major cell index maps to a distance along the move through it.
    const float share = (xMajor ? dx : dy) / length;
    const float origin = xMajor ? ramp.x0 : ramp.y0;
    band.alongFirst = (static_cast<float>(first) * m_cell - origin) / share;
    band.alongLast = (static_cast<float>(last) * m_cell - origin) / share;
}

void CTaperCutKernel::CutLevel(float x0, float y0, float z, float x1, float y1)
{
    if (AbsFloat(y0 - y1) < m_cell && AbsFloat(x0 - x1) < m_cell) {
        m_lastStamp.recordCell(CellOf(x0), CellOf(y0), z);
        StampEnd(z, CellOf(x0), CellOf(y0));
        return;
    }
    float endZ = z;  // level: both ends at z
    const GeneralMove move = orderGeneralMove(x0, y0, z, x1, y1, endZ);
    m_moveSlope = move.slope;
    const int p0 = CellOf(move.xMajor ? x0 : y0);
    const int p1 = CellOf(move.xMajor ? x1 : y1);
    const int c0 = move.xMajor ? p0 : CellOf(x0);
    const int r0 = move.xMajor ? CellOf(y0) : p0;
    if (p0 == p1) {
        m_lastStamp.recordCell(c0, r0, z);
        StampEnd(z, c0, r0);
        return;
    }
    float cosPhi = 0.0f, sinPhi = 0.0f;
    if (!SweepDirection(cosPhi, sinPhi)) {
        return;
    }
    const int c1 = move.xMajor ? p1 : CellOf(x1);
    const int r1 = move.xMajor ? CellOf(y1) : p1;
    if (!m_lastStamp.isCell(c0, r0, z)) {
        StampEnd(z, c0, r0);
    }
    m_lastStamp.recordCell(c1, r1, z);
    StampEnd(z, c1, r1);
    LevelBand(x0, y0, z, x1, y1, move.xMajor, p0, p1);
}

void CTaperCutKernel::LevelBand(float x0, float y0, float z, float x1, float y1, bool xMajor, int p0, int p1)
{
    const float* profile = m_centreProfile;
    const float flatLow = m_flatAcrossLow;
    const float flatHigh = m_flatAcrossHigh;
    const auto height = [=, shape = rules()](float across) {
        const float ax = AbsFloat(across);
        // Within the flat span the reading is +0; z + 0.0f keeps the sum's bits.
        return ax >= flatLow && ax <= flatHigh ? z + 0.0f : z + shape.readAcross(profile, ax);
    };
#if defined(__SSE2__)
    SweepBand band{x0, y0, x1, y1, m_topRadius, 0.0f, 0.0f, false};
    BandLimits(Ramp{x0, y0, 0.0f, x1, y1, 0.0f}, xMajor, p0, p1, band);
    const AcrossReader reader(m_topRadius, m_cell, m_last);
    const __m128 zV = _mm_set1_ps(z);
    const __m128 flatZ = _mm_add_ps(zV, _mm_setzero_ps());
    const __m128 lowV = _mm_set1_ps(flatLow);
    const __m128 highV = _mm_set1_ps(flatHigh);
    m_cellsVisited += walkBandFours(
        sweepGrid(), m_cell, band,
        [&](__m128 cells, __m128, __m128 across) {
            const __m128 ax = absFour(across);
            const __m128 flat = _mm_and_ps(_mm_cmpge_ps(ax, lowV), _mm_cmple_ps(ax, highV));
            if (_mm_movemask_ps(flat) == 0xF) {
                return _mm_min_ps(flatZ, cells);  // the table is not read over the flat span
            }
            const __m128 v = selectFour(flat, flatZ, _mm_add_ps(zV, AcrossReader::read(profile, reader.index(ax))));
            return _mm_min_ps(v, cells);
        },
        [&](float& cell, float, float across) {
            const float v = height(across);
            cell = v < cell ? v : cell;
        });
#else
    WalkLevelBand(x0, y0, x1, y1, xMajor, p0, p1, height);
#endif
}

void CTaperCutKernel::CutLevelArc(const LevelArc& arc)
{
    const float z = arc.z;
    const int c0 = CellOf(arc.x0);
    const int r0 = CellOf(arc.y0);
    const int c1 = CellOf(arc.x1);
    const int r1 = CellOf(arc.y1);
    if (!m_lastStamp.isCell(c0, r0, z)) {
        StampEnd(z, c0, r0);
    }
    m_lastStamp.recordCell(c1, r1, z);
    StampEnd(z, c1, r1);
    // Across the arc the tool stands lowest where it passes abreast: its flank rises at
    // slope m from the bottom circle (none for the chamfer) to the top circle.
    ArcBand band = arc.band;
    band.halfWidth = m_topRadius;
    const float bottom = m_bottomRadius;
    const float m = m_flankSlope;
    const auto height = [=](float across) { return z + (across > bottom ? across - bottom : 0.0f) * m; };
#if defined(__SSE2__)
    const __m128 bottomV = _mm_set1_ps(bottom);
    const __m128 mV = _mm_set1_ps(m);
    const __m128 zV = _mm_set1_ps(z);
    const auto heightFour = [=](__m128 across) {
        return _mm_add_ps(zV, _mm_mul_ps(_mm_max_ps(_mm_sub_ps(across, bottomV), _mm_setzero_ps()), mV));
    };
#else
    const auto heightFour = height;
#endif
    m_cellsVisited += walkArcBand(sweepGrid(), m_cell, band, floorBelow(z, 0.0f), height, heightFour);
}

void CTaperCutKernel::CutRamp(float x0, float y0, float z0, float x1, float y1, float z1)
{
    const auto stampLowerEnd = [&](int col, int row, float z) {
        m_lastStamp.recordCell(col, row, z + m_rampZOffset);
        StampEnd(z + m_rampZOffset, col, row);
    };
    if (AbsFloat(y0 - y1) < m_cell && AbsFloat(x0 - x1) < m_cell) {
        const bool endLower = z1 < z0;
        stampLowerEnd(CellOf(endLower ? x1 : x0), CellOf(endLower ? y1 : y0), endLower ? z1 : z0);
        return;
    }
    const GeneralMove move = orderGeneralMove(x0, y0, z0, x1, y1, z1);
    m_moveSlope = move.slope;
    const int p0 = CellOf(move.xMajor ? x0 : y0);
    const int p1 = CellOf(move.xMajor ? x1 : y1);
    if (p0 == p1) {
        const bool endLower = z1 < z0;
        const int minor = CellOf(move.xMajor ? (endLower ? y1 : y0) : (endLower ? x1 : x0));
        stampLowerEnd(move.xMajor ? p0 : minor, move.xMajor ? minor : p0, endLower ? z1 : z0);
        return;
    }
    m_rampSlope = AbsFloat(z1 - z0) / std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    SweepRamp(Ramp{x0, y0, z0, x1, y1, z1}, move.xMajor, p0, p1);
}

void CTaperCutKernel::SweepRamp(const Ramp& ramp, bool xMajor, int p0, int p1)
{
    const bool positive = m_moveSlope > 0.0f;
    float cosPhi = 0.0f, sinPhi = 0.0f;
    if (!SweepDirection(cosPhi, sinPhi) || !(m_rampSlope > 0.0f) || !std::isfinite(m_rampSlope)) {
        return;
    }
    const int c0 = xMajor ? p0 : CellOf(ramp.x0);
    const int r0 = xMajor ? CellOf(ramp.y0) : p0;
    const int c1 = xMajor ? p1 : CellOf(ramp.x1);
    const int r1 = xMajor ? CellOf(ramp.y1) : p1;
    if (!m_lastStamp.isCell(c0, r0, ramp.z0 + m_rampZOffset)) {
        StampEnd(ramp.z0 + m_rampZOffset, c0, r0);
    }
    m_lastStamp.recordCell(c1, r1, ramp.z1 + m_rampZOffset);
    StampEnd(ramp.z1 + m_rampZOffset, c1, r1);
    if (m_rampSlope > m_flankSlope) {
        ++m_steepRamps;
        const int w = Extension(xMajor ? cosPhi : sinPhi, m_topRadius);
        RampBand(ramp, xMajor, p0, p1, ramp.z1 >= ramp.z0 ? Reach{0, w} : Reach{w, 0}, true, false);
    } else {
        ++m_shallowRamps;
        ShallowBand(ramp, xMajor, positive, p0, p1);
    }
}

void CTaperCutKernel::ShallowBand(const Ramp& ramp, bool xMajor, bool, int p0, int p1)
{
    const float share = xMajor ? 1.0f / std::sqrt(1.0f + m_moveSlope * m_moveSlope)
                               : m_moveSlope / std::sqrt(1.0f + m_moveSlope * m_moveSlope);
    const int w = Extension(share, m_bottomRadius);
    RampBand(ramp, xMajor, p0, p1, ramp.z1 >= ramp.z0 ? Reach{0, w} : Reach{w, 0}, false, false);
}

void CTaperCutKernel::RampBand(const Ramp& ramp, bool xMajor, int p0, int p1, Reach reach, bool steep,
                               bool passBehindStart)
{
    SweepBand band{ramp.x0, ramp.y0, ramp.x1, ramp.y1, m_topRadius, 0.0f, 0.0f, false};
    BandLimits(ramp, xMajor, p0 - reach.before, p1 + reach.after, band);
    const float dx = ramp.x1 - ramp.x0;
    const float dy = ramp.y1 - ramp.y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    const bool rising = ramp.z1 >= ramp.z0;
    const float k = m_rampSlope;
    const float slope = rising ? k : -k;
    const float sign = rising ? -1.0f : 1.0f;  // the lowest pass lies behind a rising cell
    const float z0 = ramp.z0;
    const float floor = std::min(ramp.z0, ramp.z1) + (steep ? m_flankHeight : 0.0f);
    const SlopeShare share = slopeShare(k, m_flankSlope);
    const bool rim = steep || share.rim;
    const bool noBottom = m_cone || rim;
    const float* topWidths = m_topRowWidths.data();
    const float* bottomWidths = m_bottomRowWidths.data();
    const auto rule = [&, shape = rules()](float& height, float along, float across) {
        if (passBehindStart && along < 0.0f) {
            return;
        }
        const float ax = AbsFloat(across);
        const float top = shape.readAcross(topWidths, ax);
        const float bottom = noBottom ? 0.0f : shape.readAcross(bottomWidths, ax);
        const Contact c = shape.contactAt(ax, bottom, top, rim, share.q, share.g);
        const Pass pass = shape.passWithin(along, ax, sign * c.reach, c.lift, length);
        const float v = std::max(z0 + slope * pass.at + pass.lift, floor);
        height = v < height ? v : height;  // false for a cell out of reach
    };
#if defined(__SSE2__)
    // contactAt and passWithin of the rule above, each branch worked out in every lane and
    // the lane's own taken.
    const AcrossReader reader(m_topRadius, m_cell, m_last);
    const __m128 zero = _mm_setzero_ps();
    const __m128 qV = _mm_set1_ps(share.q);
    const __m128 gV = _mm_set1_ps(share.g);
    const __m128 bottomRadiusV = _mm_set1_ps(m_bottomRadius);
    const __m128 flankSlopeV = _mm_set1_ps(m_flankSlope);
    const __m128 flankHeightV = _mm_set1_ps(m_flankHeight);
    const __m128 signV = _mm_set1_ps(sign);
    const LowestPassFour lowest(rules(), kOutOfReach, length, z0, slope, floor);
    const auto four = [&](__m128 cells, __m128 along, __m128 across) {
        const __m128 ax = absFour(across);
        const AcrossReader::Index at = reader.index(ax);
        const __m128 top = AcrossReader::read(topWidths, at);
        __m128 reach = top;
        __m128 lift = flankHeightV;
        if (!rim) {
            const __m128 bottom = noBottom ? zero : AcrossReader::read(bottomWidths, at);
            const __m128 d = _mm_mul_ps(ax, qV);
            const __m128 useTop = _mm_cmpnlt_ps(d, top);
            const __m128 useBottom = _mm_cmpngt_ps(d, bottom);
            const __m128 between =
                _mm_mul_ps(flankSlopeV, _mm_max_ps(zero, _mm_sub_ps(_mm_mul_ps(ax, gV), bottomRadiusV)));
            reach = selectFour(useTop, top, selectFour(useBottom, bottom, d));
            lift = selectFour(useTop, flankHeightV, selectFour(useBottom, zero, between));
        }
        const __m128 lowered = lowest.lower(cells, along, ax, _mm_mul_ps(signV, reach), lift);
        return passBehindStart ? selectFour(_mm_cmplt_ps(along, zero), cells, lowered) : lowered;
    };
    m_cellsVisited += walkBandFours(sweepGrid(), m_cell, band, four, rule);
#else
    m_cellsVisited += walkBand(sweepGrid(), m_cell, band,
                               [&](float& height, int, int, float along, float across) { rule(height, along, across); });
#endif
}

}  // namespace zmap
