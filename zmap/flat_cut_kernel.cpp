#include "zmap/flat_cut_kernel.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace zmap {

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
    m_lastStamp.clear();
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
    forEachStampRow(row, m_discFirst.data(), m_discLast.data(), [&](int g, int, int first, int last) {
        lowerSpan(g, col - m_half + first, col - m_half + last, z);
    });
}

void CFlatCutKernel::CutPoint(float x, float y, float z)
{
    StampFlatDisc(z, CellOf(x), CellOf(y));
}

void CFlatCutKernel::LevelAlongAxis(SweepAxis axis, float x0, float y0, float z, float x1, float y1)
{
    LevelAxisMove(
        axis, x0, y0, z, x1, y1, m_lastStamp, [&](float, float, int col, int row) { StampFlatDisc(z, col, row); },
        [&](int col, int row) { StampFlat(col, row, z); });
}

void CFlatCutKernel::RampAlongAxis(SweepAxis axis, float x0, float y0, float z0, float x1, float y1, float z1)
{
    if (AbsFloat(axis.alongY ? y0 - y1 : x0 - x1) < m_cell) {
        const bool endLower = z1 < z0;
        StampFlatDisc((endLower ? z1 : z0) + m_rampZOffset, CellOf(endLower ? x1 : x0), CellOf(endLower ? y1 : y0));
        return;
    }
    if (axis.alongY ? y1 < y0 : x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        std::swap(z0, z1);
    }
    const int a0 = CellOf(axis.alongY ? y0 : x0);
    const int a1 = CellOf(axis.alongY ? y1 : x1);
    const int b = CellOf(axis.alongY ? x0 : y0);
    if (a0 == a1) {
        if (z0 < z1) {
            StampFlatDisc(z0 + m_rampZOffset, axis.column(a0, b), axis.row(a0, b));
        } else {
            StampFlatDisc(z1 + m_rampZOffset, axis.column(a1, b), axis.row(a1, b));
        }
        return;
    }
    m_lastStamp.recordCell(axis.column(a1, b), axis.row(a1, b), z1);
    RampBand(x0, y0, z0, x1, y1, z1);
}

bool CFlatCutKernel::SteadyDirection()
{
    // The sweeps of moves with dy/dx <= 0 leave its absolute value behind.
    m_moveSlope = AbsFloat(m_moveSlope);
    return m_moveSlope > 0.0f && !std::isinf(m_moveSlope);
}

void CFlatCutKernel::CutLevel(float x0, float y0, float z, float x1, float y1)
{
    if (AbsFloat(y0 - y1) < m_cell && AbsFloat(x0 - x1) < m_cell) {
        m_lastStamp.recordCell(CellOf(x0), CellOf(y0), z);
        StampFlatDisc(z, CellOf(x0), CellOf(y0));
        return;
    }
    float endZ = z;  // level: both ends at z
    const GeneralMove move = orderGeneralMove(x0, y0, z, x1, y1, endZ);
    m_moveSlope = move.slope;
    const CellRef start{CellOf(x0), CellOf(y0)};
    const CellRef end{CellOf(x1), CellOf(y1)};
    if (move.xMajor ? start.col == end.col : start.row == end.row) {
        m_lastStamp.recordCell(start.col, start.row, z);
        StampFlatDisc(z, start.col, start.row);
        return;
    }
    if (!SteadyDirection()) {
        return;
    }
    if (!m_lastStamp.isCell(start.col, start.row, z)) {
        StampFlatDisc(z, start.col, start.row);
    }
    m_lastStamp.recordCell(end.col, end.row, z);
    StampFlatDisc(z, end.col, end.row);
    SweepBand band{x0, y0, x1, y1, m_toolRadius, 0.0f, 0.0f, false};
    band.alongLast = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    m_cellsVisited += walkBand(sweepGrid(), m_cell, band, [z](float& cell, int, int, float, float) {
        cell = z < cell ? z : cell;
    });
}

void CFlatCutKernel::CutRamp(float x0, float y0, float z0, float x1, float y1, float z1)
{
    // The height recorded is the one laid, so that a level move that follows at the bare
    // height still lays its own start disc.
    const auto stampLowerEnd = [&] {
        const bool endLower = z1 < z0;
        const int col = CellOf(endLower ? x1 : x0);
        const int row = CellOf(endLower ? y1 : y0);
        const float z = (endLower ? z1 : z0) + m_rampZOffset;
        m_lastStamp.recordCell(col, row, z);
        StampFlatDisc(z, col, row);
    };
    if (AbsFloat(x0 - x1) < m_cell && AbsFloat(y0 - y1) < m_cell) {
        stampLowerEnd();
        return;
    }
    const GeneralMove move = orderGeneralMove(x0, y0, z0, x1, y1, z1);
    m_moveSlope = move.slope;
    if (move.xMajor ? CellOf(x0) == CellOf(x1) : CellOf(y0) == CellOf(y1)) {
        stampLowerEnd();
        return;
    }
    if (!SteadyDirection() || z0 == z1) {
        return;
    }
    m_lastStamp.recordCell(CellOf(x1), CellOf(y1), z1);
    RampBand(x0, y0, z0, x1, y1, z1);
}

void CFlatCutKernel::RampBand(float x0, float y0, float z0, float x1, float y1, float z1)
{
    const float length = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    if (!(length > 0.0f)) {
        return;
    }
    const float r2 = m_toolRadius * m_toolRadius;
    const float rise = (z1 - z0) / length;
    // The lowest tool position over a cell lies one half chord behind it on a rising move
    // and one ahead of it on a falling one, never beyond the move's ends.
    const float side = z1 >= z0 ? -1.0f : 1.0f;
    const SweepBand band{x0, y0, x1, y1, m_toolRadius, 0.0f, length, true};
    m_cellsVisited += walkBand(sweepGrid(), m_cell, band, [&](float& cell, int, int, float along, float across) {
        const float chord2 = r2 - across * across;
        const float halfChord = std::sqrt(chord2 > 0.0f ? chord2 : 0.0f);
        float t = along + side * halfChord;
        t = t > 0.0f ? t : 0.0f;
        t = t < length ? t : length;
        const float v = z0 + rise * t;
        cell = v < cell ? v : cell;
    });
}

}  // namespace zmap
