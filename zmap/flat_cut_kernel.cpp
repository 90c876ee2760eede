#include "zmap/flat_cut_kernel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace zmap {

namespace {

// The values of X for which a * X + b lies in [lo, hi].
struct Interval {
    float lo;
    float hi;
    bool empty() const { return !(lo <= hi); }
};

constexpr float kInfinity = std::numeric_limits<float>::infinity();

Interval solveLinear(float a, float b, float lo, float hi)
{
    if (a > 1e-9f) {
        return {(lo - b) / a, (hi - b) / a};
    }
    if (a < -1e-9f) {
        return {(hi - b) / a, (lo - b) / a};
    }
    if (b >= lo && b <= hi) {
        return {-kInfinity, kInfinity};
    }
    return {1.0f, 0.0f};
}

Interval intersect(Interval a, Interval b)
{
    return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

Interval unite(Interval a, Interval b)
{
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

// Grid index range [first, last] of the positions origin + [lo, hi], clamped to a little
// beyond the grid so that the conversion to int cannot overflow.
void indexRange(Interval span, float origin, float cell, int count, int& first, int& last)
{
    const float limit = static_cast<float>(count) + 1.0f;
    const float lo = std::clamp(std::ceil((origin + span.lo) / cell), -1.0f, limit);
    const float hi = std::clamp(std::floor((origin + span.hi) / cell), -1.0f, limit);
    first = std::max(static_cast<int>(lo), 0);
    last = std::min(static_cast<int>(hi), count - 1);
}

}  // namespace

bool CFlatCutKernel::BuildTables()
{
    try {
        m_rowLimits.assign(static_cast<std::size_t>(m_last) + 1, 0);
        m_discRowWidths.assign(static_cast<std::size_t>(m_last) + 1, 0);
        BuildFlatRowLimits();
        BuildDiscRowWidths(m_discRowWidths);
        BuildDiscHalfWidths(m_discHalfWidths);
        m_discFirst.assign(static_cast<std::size_t>(m_last) + 1, -1);
        m_discLast.assign(static_cast<std::size_t>(m_last) + 1, -1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_stampReach2 = (m_toolRadius - m_cell * 0.5f) * (m_toolRadius - m_cell * 0.5f);
    m_centreProfile = m_offsets ? m_offsets[m_half] : nullptr;
    // The disc of each footprint row is one run of columns; find it once.
    for (int j = 0; j <= m_last; ++j) {
        const int first = m_firstColumns[j];
        const int last = m_lastColumns[j];
        if (first < 0 || last < 0 || first > m_last || last > m_last) {
            continue;
        }
        const float dy = static_cast<float>(j - m_half) * m_cell;
        for (int k = first; k <= last; ++k) {
            const float dx = static_cast<float>(k - m_half) * m_cell;
            if (dx * dx + dy * dy <= m_stampReach2) {
                if (m_discFirst[static_cast<std::size_t>(j)] < 0) {
                    m_discFirst[static_cast<std::size_t>(j)] = k;
                }
                m_discLast[static_cast<std::size_t>(j)] = k;
            }
        }
    }
    return true;
}

int CFlatCutKernel::BeginCut()
{
    if (!BuildTables()) {
        return kCutFailed;
    }
    m_lastZ = 3.4028235e38f;
    m_lastCol = 2147483647;
    m_lastRow = 2147483647;
    m_moveSlope = 1.0f;
    m_runFlag.store(true, std::memory_order_relaxed);
    return CutPath();
}

void CFlatCutKernel::BuildFlatRowLimits()
{
    const int n = m_last;
    const int h = m_half;
    m_rowLimits.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int k = 0; k <= h; ++k) {
        for (int i = 0; i <= h; ++i) {
            const int row = h + i;
            const bool stop = row >= n || m_offsets[row][k] > 0.0f ||
                              (m_offsets[row][k] == 0.0f && m_offsets[row + 1][k] > 0.0f);
            if (stop) {
                m_rowLimits[static_cast<std::size_t>(k)] = i;
                m_rowLimits[static_cast<std::size_t>(n - k)] = i;
                break;
            }
        }
    }
}

void CFlatCutKernel::StampFlat(int col, int row, float z)
{
    forEachFootprintRow(row, [&](int g, int, int first, int last) {
        lowerSpan(g, col - m_half + first, col - m_half + last, z);
    });
}

void CFlatCutKernel::StampFlatDisc(float z, int col, int row)
{
    for (int j = 0; j <= m_last; ++j) {
        const int g = row - m_half + j;
        if (g < 0) {
            continue;
        }
        if (g >= m_rows) {
            break;
        }
        const int first = m_discFirst[static_cast<std::size_t>(j)];
        if (first < 0) {
            continue;
        }
        lowerSpan(g, col - m_half + first, col - m_half + m_discLast[static_cast<std::size_t>(j)], z);
    }
}

void CFlatCutKernel::CutPoint(float x, float y, float z)
{
    StampFlatDisc(z, CellOf(x), CellOf(y));
}

void CFlatCutKernel::Record(CellRef cell, float z)
{
    m_lastCol = cell.col;
    m_lastRow = cell.row;
    m_lastZ = z;
}

void CFlatCutKernel::EndStamps(CellRef start, float startZ, CellRef end, float endZ)
{
    if (!IsLastStamp(start, startZ)) {
        StampFlatDisc(startZ, start.col, start.row);
    }
    Record(end, endZ);
    StampFlatDisc(endZ, end.col, end.row);
}

void CFlatCutKernel::CutLevelAlongX(float x0, float y0, float z, float x1, float y1)
{
    if (AbsFloat(x0 - x1) < m_cell) {
        StampFlatDisc(z, CellOf(x0), CellOf(y0));
        return;
    }
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    int c0 = CellOf(x0);
    int c1 = CellOf(x1);
    const int r = CellOf(y0);
    if (c0 == c1) {
        StampFlatDisc(z, c0, r);
        return;
    }
    if (!IsLastStamp({c0, r}, z)) {
        StampFlat(c0, r, z);
    }
    Record({c1, r}, z);
    StampFlat(c1, r, z);
    if (c0 >= m_columns || c1 < 0 || r - m_half >= m_rows || r + m_half < 0) {
        return;
    }
    // The prism between the two footprints: rows r - h .. r + h over the columns walked.
    for (int k = 0; k <= m_last; ++k) {
        const int gy = r - m_half + k;
        if (gy < 0) {
            continue;
        }
        if (gy >= m_rows) {
            break;
        }
        lowerSpan(gy, c0, c1, z + m_centreProfile[k]);
    }
}

void CFlatCutKernel::CutLevelAlongY(float x0, float y0, float z, float x1, float y1)
{
    if (AbsFloat(y0 - y1) < m_cell) {
        StampFlatDisc(z, CellOf(x0), CellOf(y0));
        return;
    }
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int r0 = CellOf(y0);
    const int r1 = CellOf(y1);
    const int cx = CellOf(x0);
    if (r0 == r1) {
        StampFlatDisc(z, cx, r0);
        return;
    }
    if (!IsLastStamp({cx, r0}, z)) {
        StampFlat(cx, r0, z);
    }
    Record({cx, r1}, z);
    StampFlat(cx, r1, z);
    if (r0 >= m_rows || r1 < 0 || cx - m_half >= m_columns || cx + m_half < 0) {
        return;
    }
    const int left = cx - m_half;
    const int k0 = std::max(0, -left);
    const int k1 = std::min(m_last, m_columns - 1 - left);
    const float* __restrict profile = m_centreProfile;
    for (int gy = std::max(r0, 0); gy <= std::min(r1, m_rows - 1); ++gy) {
        float* __restrict cells = m_grid[gy];
        m_cellsVisited += static_cast<std::uint64_t>(std::max(k1 - k0 + 1, 0));
        for (int k = k0; k <= k1; ++k) {
            const float v = z + profile[k];
            float& cell = cells[left + k];
            cell = v < cell ? v : cell;
        }
    }
}

void CFlatCutKernel::CutRampAlongX(float x0, float y0, float z0, float x1, float y1, float z1)
{
    if (AbsFloat(x0 - x1) < m_cell) {
        const bool endLower = z1 < z0;
        StampFlatDisc((endLower ? z1 : z0) + m_rampZOffset, CellOf(endLower ? x1 : x0), CellOf(endLower ? y1 : y0));
        return;
    }
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        std::swap(z0, z1);
    }
    const int c0 = CellOf(x0);
    const int c1 = CellOf(x1);
    const int r = CellOf(y0);
    if (c0 == c1) {
        if (z0 < z1) {
            StampFlatDisc(z0 + m_rampZOffset, c0, r);
        } else {
            StampFlatDisc(z1 + m_rampZOffset, c1, r);
        }
        return;
    }
    Record({c1, r}, z1);
    RampBand(x0, y0, z0, x1, y1, z1);
}

void CFlatCutKernel::CutRampAlongY(float x0, float y0, float z0, float x1, float y1, float z1)
{
    if (AbsFloat(y0 - y1) < m_cell) {
        const bool endLower = z1 < z0;
        StampFlatDisc((endLower ? z1 : z0) + m_rampZOffset, CellOf(endLower ? x1 : x0), CellOf(endLower ? y1 : y0));
        return;
    }
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        std::swap(z0, z1);
    }
    const int r0 = CellOf(y0);
    const int r1 = CellOf(y1);
    const int cx = CellOf(x0);
    if (r0 == r1) {
        if (z0 < z1) {
            StampFlatDisc(z0 + m_rampZOffset, cx, r0);
        } else {
            StampFlatDisc(z1 + m_rampZOffset, cx, r1);
        }
        return;
    }
    Record({cx, r1}, z1);
    RampBand(x0, y0, z0, x1, y1, z1);
}

void CFlatCutKernel::CutLevel(float x0, float y0, float z, float x1, float y1)
{
    if (AbsFloat(y0 - y1) < m_cell && AbsFloat(x0 - x1) < m_cell) {
        const CellRef cell{CellOf(x0), CellOf(y0)};
        Record(cell, z);
        StampFlatDisc(z, cell.col, cell.row);
        return;
    }
    m_moveSlope = (y1 - y0) / (x1 - x0);
    if (AbsFloat(m_moveSlope) <= 1.0f) {
        if (x1 < x0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const int c0 = CellOf(x0);
        const int c1 = CellOf(x1);
        if (c0 == c1) {
            const CellRef cell{c0, CellOf(y0)};
            Record(cell, z);
            StampFlatDisc(z, cell.col, cell.row);
            return;
        }
        if (m_moveSlope > 0.0f) {
            SweepLevelXPos(x0, y0, z, x1, y1, c0, c1);
        } else {
            SweepLevelXNeg(x0, y0, z, x1, y1, c0, c1);
        }
        return;
    }
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int r0 = CellOf(y0);
    const int r1 = CellOf(y1);
    if (r0 == r1) {
        const CellRef cell{CellOf(x0), r0};
        Record(cell, z);
        StampFlatDisc(z, cell.col, cell.row);
        return;
    }
    if (m_moveSlope > 0.0f) {
        SweepLevelYPos(x0, y0, z, x1, y1, r0, r1);
    } else {
        SweepLevelYNeg(x0, y0, z, x1, y1, r0, r1);
    }
}

void CFlatCutKernel::CutRamp(float x0, float y0, float z0, float x1, float y1, float z1)
{
    // The height recorded is the one laid, so that a level move that follows at the bare
    // height still lays its own start disc.
    const auto stampLowerEnd = [&](CellRef cell, float z) {
        Record(cell, z + m_rampZOffset);
        StampFlatDisc(z + m_rampZOffset, cell.col, cell.row);
    };
    if (AbsFloat(x0 - x1) < m_cell && AbsFloat(y0 - y1) < m_cell) {
        const bool endLower = z1 < z0;
        stampLowerEnd({CellOf(endLower ? x1 : x0), CellOf(endLower ? y1 : y0)}, endLower ? z1 : z0);
        return;
    }
    m_moveSlope = (y1 - y0) / (x1 - x0);
    if (AbsFloat(m_moveSlope) <= 1.0f) {
        if (x1 < x0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            std::swap(z0, z1);
        }
        const int c0 = CellOf(x0);
        const int c1 = CellOf(x1);
        if (c0 == c1) {
            const bool endLower = z1 < z0;
            stampLowerEnd({c0, CellOf(endLower ? y1 : y0)}, endLower ? z1 : z0);
            return;
        }
        if (m_moveSlope > 0.0f) {
            SweepRampXPos(x0, y0, z0, x1, y1, z1, c0, c1);
        } else {
            SweepRampXNeg(x0, y0, z0, x1, y1, z1, c0, c1);
        }
        return;
    }
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        std::swap(z0, z1);
    }
    const int r0 = CellOf(y0);
    const int r1 = CellOf(y1);
    if (r0 == r1) {
        const bool endLower = z1 < z0;
        stampLowerEnd({CellOf(endLower ? x1 : x0), r0}, endLower ? z1 : z0);
        return;
    }
    if (m_moveSlope > 0.0f) {
        SweepRampYPos(x0, y0, z0, x1, y1, z1, r0, r1);
    } else {
        SweepRampYNeg(x0, y0, z0, x1, y1, z1, r0, r1);
    }
}

// The sweeps differ only in which end cells they are given and in what they leave in the
// move slope; the band itself is found row by row from the move's geometry, so all eight
// share one level band and one ramp band.

void CFlatCutKernel::SweepLevelXPos(float x0, float y0, float z, float x1, float y1, int p0, int p1)
{
    if (!(m_moveSlope > 0.0f) || std::isinf(m_moveSlope)) {
        return;
    }
    LevelBand(x0, y0, z, x1, y1, {p0, CellOf(y0)}, {p1, CellOf(y1)});
}

void CFlatCutKernel::SweepLevelXNeg(float x0, float y0, float z, float x1, float y1, int p0, int p1)
{
    m_moveSlope = AbsFloat(m_moveSlope);
    if (!(m_moveSlope > 0.0f) || std::isinf(m_moveSlope)) {
        return;
    }
    LevelBand(x0, y0, z, x1, y1, {p0, CellOf(y0)}, {p1, CellOf(y1)});
}

void CFlatCutKernel::SweepLevelYPos(float x0, float y0, float z, float x1, float y1, int p0, int p1)
{
    if (!(m_moveSlope > 0.0f) || std::isinf(m_moveSlope)) {
        return;
    }
    LevelBand(x0, y0, z, x1, y1, {CellOf(x0), p0}, {CellOf(x1), p1});
}

void CFlatCutKernel::SweepLevelYNeg(float x0, float y0, float z, float x1, float y1, int p0, int p1)
{
    m_moveSlope = AbsFloat(m_moveSlope);
    if (!(m_moveSlope > 0.0f) || std::isinf(m_moveSlope)) {
        return;
    }
    LevelBand(x0, y0, z, x1, y1, {CellOf(x0), p0}, {CellOf(x1), p1});
}

void CFlatCutKernel::SweepRampXPos(float x0, float y0, float z0, float x1, float y1, float z1, int, int p1)
{
    if (!(m_moveSlope > 0.0f) || std::isinf(m_moveSlope) || z0 == z1) {
        return;
    }
    Record({p1, CellOf(y1)}, z1);
    RampBand(x0, y0, z0, x1, y1, z1);
}

void CFlatCutKernel::SweepRampXNeg(float x0, float y0, float z0, float x1, float y1, float z1, int, int p1)
{
    m_moveSlope = AbsFloat(m_moveSlope);
    if (!(m_moveSlope > 0.0f) || std::isinf(m_moveSlope) || z0 == z1) {
        return;
    }
    Record({p1, CellOf(y1)}, z1);
    RampBand(x0, y0, z0, x1, y1, z1);
}

void CFlatCutKernel::SweepRampYPos(float x0, float y0, float z0, float x1, float y1, float z1, int, int p1)
{
    if (!(m_moveSlope > 0.0f) || std::isinf(m_moveSlope) || z0 == z1) {
        return;
    }
    Record({CellOf(x1), p1}, z1);
    RampBand(x0, y0, z0, x1, y1, z1);
}

void CFlatCutKernel::SweepRampYNeg(float x0, float y0, float z0, float x1, float y1, float z1, int, int p1)
{
    m_moveSlope = AbsFloat(m_moveSlope);
    if (!(m_moveSlope > 0.0f) || std::isinf(m_moveSlope) || z0 == z1) {
        return;
    }
    Record({CellOf(x1), p1}, z1);
    RampBand(x0, y0, z0, x1, y1, z1);
}

void CFlatCutKernel::LevelBand(float x0, float y0, float z, float x1, float y1, CellRef start, CellRef end)
{
    EndStamps(start, z, end, z);
    const float ex = x1 - x0;
    const float ey = y1 - y0;
    const float length = std::sqrt(ex * ex + ey * ey);
    if (!(length > 0.0f)) {
        return;
    }
    const float ux = ex / length;
    const float uy = ey / length;
    const float r = m_toolRadius;
    int rowFirst = 0, rowLast = 0;
    indexRange({std::min(0.0f, ey) - r, std::max(0.0f, ey) + r}, y0, m_cell, m_rows, rowFirst, rowLast);
    for (int gy = rowFirst; gy <= rowLast; ++gy) {
        const float y = static_cast<float>(gy) * m_cell - y0;
        // along = X ux + y uy in [0, L]; across = X uy - y ux in [-R, R].
        const Interval band = intersect(solveLinear(ux, y * uy, 0.0f, length), solveLinear(uy, -y * ux, -r, r));
        if (band.empty()) {
            continue;
        }
        int c0 = 0, c1 = 0;
        indexRange(band, x0, m_cell, m_columns, c0, c1);
        lowerSpan(gy, c0, c1, z);
    }
}

void CFlatCutKernel::RampBand(float x0, float y0, float z0, float x1, float y1, float z1)
{
    const float ex = x1 - x0;
    const float ey = y1 - y0;
    const float length = std::sqrt(ex * ex + ey * ey);
    if (!(length > 0.0f)) {
        return;
    }
    const float ux = ex / length;
    const float uy = ey / length;
    const float r = m_toolRadius;
    const float r2 = r * r;
    const float rise = (z1 - z0) / length;
    // The lowest tool position over a cell lies one half chord behind it on a rising move
    // and one ahead of it on a falling one, never beyond the move's ends.
    const float side = z1 >= z0 ? -1.0f : 1.0f;
    const float cell = m_cell;
    int rowFirst = 0, rowLast = 0;
    indexRange({std::min(0.0f, ey) - r, std::max(0.0f, ey) + r}, y0, cell, m_rows, rowFirst, rowLast);
    for (int gy = rowFirst; gy <= rowLast; ++gy) {
        const float y = static_cast<float>(gy) * cell - y0;
        Interval span = intersect(solveLinear(ux, y * uy, 0.0f, length), solveLinear(uy, -y * ux, -r, r));
        if (y * y <= r2) {
            const float w = std::sqrt(r2 - y * y);
            span = unite(span, {-w, w});
        }
        const float yEnd = y - ey;
        if (yEnd * yEnd <= r2) {
            const float w = std::sqrt(r2 - yEnd * yEnd);
            span = unite(span, {ex - w, ex + w});
        }
        if (span.empty()) {
            continue;
        }
        int c0 = 0, c1 = 0;
        indexRange(span, x0, cell, m_columns, c0, c1);
        float* __restrict cells = m_grid[gy];
        const float alongY = y * uy;
        const float acrossY = y * ux;
        m_cellsVisited += static_cast<std::uint64_t>(std::max(c1 - c0 + 1, 0));
        for (int c = c0; c <= c1; ++c) {
            const float x = static_cast<float>(c) * cell - x0;
            const float along = x * ux + alongY;
            const float across = x * uy - acrossY;
            const float chord2 = r2 - across * across;
            const float halfChord = std::sqrt(chord2 > 0.0f ? chord2 : 0.0f);
            float t = along + side * halfChord;
            t = t > 0.0f ? t : 0.0f;
            t = t < length ? t : length;
            const float v = z0 + rise * t;
            cells[c] = v < cells[c] ? v : cells[c];
        }
    }
}

}  // namespace zmap
