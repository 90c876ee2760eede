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

#include "zmap/sweep_frame.h"

#include <array>
#include <cmath>
#include <cstdint>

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
        : m_band(band), m_piece(piece), m_cell(cell), m_columns(columns)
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
    }

    int rowFirst() const { return m_rowFirst; }
    int rowLast() const { return m_rowLast; }

    // The run of grid row gy (first > last when none), clipped to the grid.
    ColumnSpan at(int gy) const
    {
        using sweepdetail::Interval;
        const float dy = static_cast<float>(gy) * m_cell - m_band.cy;
        const float outer2 = m_outer2 - dy * dy;
        if (!(outer2 >= 0.0f)) {
            return {1, 0};
        }
        const float xo = std::sqrt(outer2);
        const float inner2 = m_inner2 - dy * dy;
        const float xi = inner2 > 0.0f ? std::sqrt(inner2) : 0.0f;
        Interval span = m_piece.right ? Interval{xi, xo} : Interval{-xo, -xi};
        // Counter-clockwise of the start direction and clockwise of the end direction.
        span = sweepdetail::intersect(
            span, sweepdetail::solveLinear(-m_piece.sy, m_piece.sx * dy, 0.0f, sweepdetail::kInfinity));
        span = sweepdetail::intersect(
            span, sweepdetail::solveLinear(m_piece.ey, -m_piece.ex * dy, 0.0f, sweepdetail::kInfinity));
        if (span.empty()) {
            return {1, 0};
        }
        ColumnSpan run{1, 0};
        sweepdetail::indexRange(span, m_band.cx, m_cell, m_columns, run.first, run.last);
        return run;
    }

private:
    ArcBand m_band;
    ArcPiece m_piece;
    float m_cell;
    int m_columns;
    float m_outer2 = 0.0f;
    float m_inner2 = 0.0f;
    int m_rowFirst = 0;
    int m_rowLast = -1;
};

// Visits the cells of the band that lie on the grid, calling rule(height, across) with
// across >= 0 the cell's distance from the arc, and returns the number visited (a cell
// on a split direction may be visited by both its pieces).
template <class Rule>
std::uint64_t walkArcBand(const SweepGrid& grid, float cell, const ArcBand& band, Rule&& rule)
{
    std::array<ArcPiece, 3> pieces;
    const int count = splitArcBand(band, pieces);
    std::uint64_t visited = 0;
    for (int p = 0; p < count; ++p) {
        const ArcBandRows rows(band, pieces[static_cast<std::size_t>(p)], cell, grid.columns, grid.rowCount);
        for (int gy = rows.rowFirst(); gy <= rows.rowLast(); ++gy) {
            const ColumnSpan run = rows.at(gy);
            if (run.first > run.last) {
                continue;
            }
            const float dy = static_cast<float>(gy) * cell - band.cy;
            const float dy2 = dy * dy;
            float* __restrict cells = grid.rows[gy];
            for (int c = run.first; c <= run.last; ++c) {
                const float dx = static_cast<float>(c) * cell - band.cx;
                rule(cells[c], std::fabs(std::sqrt(dx * dx + dy2) - band.radius));
            }
            visited += static_cast<std::uint64_t>(run.last - run.first + 1);
        }
    }
    return visited;
}

}  // namespace zmap
