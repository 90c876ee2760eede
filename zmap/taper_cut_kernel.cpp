#include "zmap/taper_cut_kernel.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace zmap {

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

CTaperCutKernel::Contact CTaperCutKernel::ContactAt(float ax, float bottomWidth, float topWidth, bool steep, float q,
                                                    float g) const
{
    // Behind the cell by d the tool stands k d lower; its surface there is m (rho - r)
    // above its tip. The sum is least at the bottom disc's edge, at the rim, or between
    // them where the flank's slope along the move equals k: d = ax q, rho = ax g.
    const float d = ax * q;
    if (steep || !(d < topWidth)) {
        return {topWidth, m_flankHeight};
    }
    if (!(d > bottomWidth)) {
        return {bottomWidth, 0.0f};
    }
    return {d, m_flankSlope * std::max(ax * g - m_bottomRadius, 0.0f)};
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

float CTaperCutKernel::ReadAcross(const float* table, float across) const
{
    const float q = m_topRadius - across;
    const float u = std::clamp(q / m_cell, 0.0f, static_cast<float>(m_last));
    const int t = static_cast<int>(u);
    const float f = u - static_cast<float>(t);
    const int t2 = f == 0.0f ? t : std::min(t + 1, m_last);
    return table[t] + (table[t2] - table[t]) * f;
}

void CTaperCutKernel::LevelAlongAxis(SweepAxis axis, float x0, float y0, float z, float x1, float y1)
{
    LevelAxisMove(
        axis, x0, y0, z, x1, y1, m_lastStamp, [&](float, float, int col, int row) { StampEnd(z, col, row); },
        [&](int col, int row) { StampAtCell(col, row, z); });
}

void CTaperCutKernel::RampAlongAxis(SweepAxis axis, float x0, float y0, float z0, float x1, float y1, float z1)
{
    if (AbsFloat(axis.alongY ? y0 - y1 : x0 - x1) < m_cell) {
        const bool endLower = z1 < z0;
        StampEnd((endLower ? z1 : z0) + m_rampZOffset, CellOf(endLower ? x1 : x0), CellOf(endLower ? y1 : y0));
        return;
    }
    if (axis.alongY ? y1 < y0 : x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        std::swap(z0, z1);
    }
    const float w0 = axis.alongY ? y0 : x0;
    const float w1 = axis.alongY ? y1 : x1;
    const int a0 = CellOf(w0);
    const int a1 = CellOf(w1);
    const int b = CellOf(axis.alongY ? x0 : y0);
    if (a0 == a1) {
        if (z0 < z1) {
            StampEnd(z0 + m_rampZOffset, axis.column(a0, b), axis.row(a0, b));
        } else {
            StampEnd(z1 + m_rampZOffset, axis.column(a1, b), axis.row(a1, b));
        }
        return;
    }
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
    for (int j = 0; j <= m_last; ++j) {
        const float ax = AbsInt(j - h) * m_cell;
        const float bottom = m_cone || steep ? 0.0f : m_bottomRowWidths[static_cast<std::size_t>(j)];
        const Contact c = ContactAt(ax, bottom, m_topRowWidths[static_cast<std::size_t>(j)], steep || share.rim,
                                    share.q, share.g);
        m_contactReach[static_cast<std::size_t>(j)] = rising ? -c.reach : c.reach;
        m_contactLift[static_cast<std::size_t>(j)] = c.lift;
    }
    const float* __restrict contactReach = m_contactReach.data();
    const float* __restrict contactLift = m_contactLift.data();
    const int left = b - h;
    const float cell = m_cell;
    m_cellsVisited += walkAxis(sweepGrid(), axis, a0 - reach.before, a1 + reach.after, left, b + h,
                               [&](float& height, int walk, int cross) {
                                   const int j = cross - left;
                                   const float along = static_cast<float>(walk - a0) * cell;
                                   const float ax = AbsInt(j - h) * cell;
                                   const Pass pass = PassWithin(along, ax, contactReach[j], contactLift[j], length);
                                   const float v = std::max(z0c + slope * pass.at + pass.lift, floor);
                                   height = v < height ? v : height;  // false for a cell out of reach
                               });
}

CTaperCutKernel::Pass CTaperCutKernel::PassWithin(float along, float ax, float reach, float lift, float length) const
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
    if (!(d2 <= m_topRadius * m_topRadius)) {
        return {0.0f, kOutOfReach};
    }
    return {at, m_flankSlope * std::max(std::sqrt(d2) - m_bottomRadius, 0.0f)};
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
    WalkLevelBand(x0, y0, x1, y1, xMajor, p0, p1,
                  [&](float across) { return z + ReadAcross(profile, AbsFloat(across)); });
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
    m_cellsVisited += walkBand(sweepGrid(), m_cell, band, [&](float& height, int, int, float along, float across) {
        if (passBehindStart && along < 0.0f) {
            return;
        }
        const float ax = AbsFloat(across);
        const float top = ReadAcross(topWidths, ax);
        const float bottom = noBottom ? 0.0f : ReadAcross(bottomWidths, ax);
        const Contact c = ContactAt(ax, bottom, top, rim, share.q, share.g);
        const Pass pass = PassWithin(along, ax, sign * c.reach, c.lift, length);
        const float v = std::max(z0 + slope * pass.at + pass.lift, floor);
        height = v < height ? v : height;  // false for a cell out of reach
    });
}

}  // namespace zmap
