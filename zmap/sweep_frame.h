#pragma once

// The walks every cutting kernel makes across the height grid: the band of a straight
// move (row by row over contiguous column spans), the prism of a move along one grid
// axis, and the memory of the last end stamp. A kernel adds only its stamps, its tables
// and the height each visited cell gets (a cell rule, inlined into the walk).

#include <algorithm>
#include <cmath>
#include "zmap/row_stripes.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace zmap {

// The grid a walk lowers: row pointers and its size in cells, and the rows of it this
// cutter lays (the others are left to the cutters that share the grid).
struct SweepGrid {
    float* const* rows = nullptr;
    int columns = 0;
    int rowCount = 0;
    RowStripes stripes;
};

// A straight band of a move, grid-local, in length units: the cells whose distance
// across the segment P0 -> P1 is at most halfWidth and whose distance along it, counted
// from P0, lies in [alongFirst, alongLast] (a kernel passes its own end extensions);
// with endDiscs also the cells within halfWidth of P0 and of P1.
struct SweepBand {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float halfWidth = 0.0f;
    float alongFirst = 0.0f;
    float alongLast = 0.0f;
    bool endDiscs = false;
};

// A run of columns [first, last] of one grid row.
struct ColumnSpan {
    int first;
    int last;
};

// What a band walk needs of its segment, worked out once per band.
struct BandGeometry {
    float ux = 0.0f;  // unit direction of the segment
    float uy = 0.0f;
    float ex = 0.0f;  // P1 - P0
    float ey = 0.0f;
    float length = 0.0f;
    int rowFirst = 0;
    int rowLast = -1;
};

// False when the band visits no cell: a segment without length, a coordinate that is
// not a number or lies far beyond any grid, or a width or limit that is not a number.
bool prepareBand(const SweepBand& band, float cell, int rowCount, BandGeometry& geometry);

// Row by row helpers of the band walk, inline so that the walk's row loop keeps them.
namespace sweepdetail {

// The values of X for which a * X + b lies in [lo, hi].
struct Interval {
    float lo;
    float hi;
    bool empty() const { return !(lo <= hi); }
};

constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline Interval solveLinear(float a, float b, float lo, float hi)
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

inline Interval intersect(Interval a, Interval b)
{
    return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

// Grid index range [first, last] of the positions origin + [lo, hi], clamped to a little
// beyond the grid so that the conversion to int cannot overflow.
inline void indexRange(Interval span, float origin, float cell, int count, int& first, int& last)
{
    const float limit = static_cast<float>(count) + 1.0f;
    const float lo = std::clamp(std::ceil((origin + span.lo) / cell), -1.0f, limit);
    const float hi = std::clamp(std::floor((origin + span.hi) / cell), -1.0f, limit);
    first = std::max(static_cast<int>(lo), 0);
    last = std::min(static_cast<int>(hi), count - 1);
}

// The chord of the disc of radius r centred cx along the row, which lies dy from the
// disc's centre.
inline Interval discChord(float cx, float dy, float r2)
{
    if (!(dy * dy <= r2)) {
        return {1.0f, 0.0f};
    }
    const float w = std::sqrt(r2 - dy * dy);
    return {cx - w, cx + w};
}

// The band's cells in the grid row that lies y from P0: up to three disjoint spans in
// increasing order, clipped to the grid. Returns how many.
inline int bandRowSpans(const SweepBand& band, const BandGeometry& g, float y, float cell, int columns,
                        ColumnSpan spans[3])
{
    // along = X ux + y uy in [first, last]; across = X uy - y ux in [-W, W].
    const float w = band.halfWidth;
    Interval pieces[3] = {
        intersect(solveLinear(g.ux, y * g.uy, band.alongFirst, band.alongLast),
                  solveLinear(g.uy, -y * g.ux, -w, w)),
        {1.0f, 0.0f},
        {1.0f, 0.0f},
    };
    if (!band.endDiscs) {
        int first = 0, last = 0;
        indexRange(pieces[0], band.x0, cell, columns, first, last);
        if (pieces[0].empty() || first > last) {
            return 0;
        }
        spans[0] = {first, last};
        return 1;
    }
    pieces[1] = discChord(0.0f, y, w * w);
    pieces[2] = discChord(g.ex, y - g.ey, w * w);
    const bool startConvex = band.alongFirst == 0.0f || band.alongFirst <= -w;
    const bool endConvex = band.alongLast == g.length || band.alongLast >= g.length + w;
    if (startConvex && endConvex) {
        // Each disc is the band's round end or lies within it: a convex shape, one span a
        // row.
        Interval hull = pieces[0];
        for (const Interval& disc : {pieces[1], pieces[2]}) {
            if (hull.empty()) {
                hull = disc;
            } else if (!disc.empty()) {
                hull = {std::min(hull.lo, disc.lo), std::max(hull.hi, disc.hi)};
            }
        }
        int first = 0, last = 0;
        indexRange(hull, band.x0, cell, columns, first, last);
        if (hull.empty() || first > last) {
            return 0;
        }
        spans[0] = {first, last};
        return 1;
    }
    // Overlapping pieces become one span; pieces that do not touch stay apart, so that no
    // cell between them is visited and none twice. Three pieces: sort them in place, the
    // empty ones last.
    const auto before = [](const Interval& p, const Interval& q) {
        return !p.empty() && (q.empty() || p.lo < q.lo);
    };
    if (before(pieces[1], pieces[0])) {
        std::swap(pieces[0], pieces[1]);
    }
    if (before(pieces[2], pieces[1])) {
        std::swap(pieces[1], pieces[2]);
        if (before(pieces[1], pieces[0])) {
            std::swap(pieces[0], pieces[1]);
        }
    }
    int count = 0;
    Interval current{1.0f, 0.0f};
    const auto flush = [&] {
        if (current.empty()) {
            return;
        }
        int first = 0, last = 0;
        indexRange(current, band.x0, cell, columns, first, last);
        if (first <= last) {
            spans[count++] = {first, last};
        }
    };
    for (const Interval& piece : pieces) {
        if (piece.empty()) {
            break;
        }
        if (!current.empty() && piece.lo <= current.hi) {
            current.hi = std::max(current.hi, piece.hi);
            continue;
        }
        flush();
        current = piece;
    }
    flush();
    return count;
}


}  // namespace sweepdetail

// Visits each cell of the band that lies on the grid exactly once, calling
// rule(height, row, column, along, across), and returns the number of cells visited.
// along is the distance from P0 along the move, across the signed distance from its
// line (positive to the right of the direction of travel).
template <class Rule>
std::uint64_t walkBand(const SweepGrid& grid, float cell, const SweepBand& band, Rule&& rule)
{
    BandGeometry g;
    if (!prepareBand(band, cell, grid.rowCount, g)) {
        return 0;
    }
    std::uint64_t visited = 0;
    ColumnSpan spans[3];
    for (int gy = g.rowFirst; gy <= g.rowLast; ++gy) {
        if (!grid.stripes.holds(gy)) {
            continue;
        }
        const float y = static_cast<float>(gy) * cell - band.y0;
        const int count = sweepdetail::bandRowSpans(band, g, y, cell, grid.columns, spans);
        float* __restrict cells = grid.rows[gy];
        const float alongY = y * g.uy;
        const float acrossY = y * g.ux;
        for (int s = 0; s < count; ++s) {
            const ColumnSpan span = spans[s];
            visited += static_cast<std::uint64_t>(span.last - span.first + 1);
            for (int c = span.first; c <= span.last; ++c) {
                const float x = static_cast<float>(c) * cell - band.x0;
                rule(cells[c], gy, c, x * g.ux + alongY, x * g.uy - acrossY);
            }
        }
    }
    return visited;
}

// A move whose x and y both change: its slope dy/dx and its major axis (x when
// |dy/dx| <= 1, so that slope 1 is x major and 1.0001 y major).
struct GeneralMove {
    float slope;
    bool xMajor;
    bool swapped;  // the ends were exchanged: the tool travels from the second to the first
};

// Takes the move's slope and orders its ends along the major axis, exchanging all three
// coordinates of the ends when the second comes first.
inline GeneralMove orderGeneralMove(float& x0, float& y0, float& z0, float& x1, float& y1, float& z1)
{
    const float slope = (y1 - y0) / (x1 - x0);
    const bool xMajor = (slope < 0.0f ? -slope : slope) <= 1.0f;
    const bool swapped = xMajor ? x1 < x0 : y1 < y0;
    if (swapped) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        std::swap(z0, z1);
    }
    return {slope, xMajor, swapped};
}

// A move along one grid axis: the walk index runs along the move, the cross index
// across it. The axis maps the pair to a grid cell, so that one routine serves both.
struct SweepAxis {
    bool alongY = false;

    int column(int walk, int cross) const { return alongY ? cross : walk; }
    int row(int walk, int cross) const { return alongY ? walk : cross; }
    // Cells of the grid along the walk and across it.
    int walkSize(const SweepGrid& grid) const { return alongY ? grid.rowCount : grid.columns; }
    int crossSize(const SweepGrid& grid) const { return alongY ? grid.columns : grid.rowCount; }
};

// Visits the cells of walk indices [walkFirst, walkLast] and cross indices
// [crossFirst, crossLast] that lie on the grid, calling rule(height, walk, cross), and
// returns the number visited. The inner loop always runs along a grid row: over the
// walk for a move along x, over the cross index for one along y.
template <class Rule>
std::uint64_t walkAxis(const SweepGrid& grid, SweepAxis axis, int walkFirst, int walkLast, int crossFirst,
                       int crossLast, Rule&& rule)
{
    const int w0 = walkFirst < 0 ? 0 : walkFirst;
    const int w1 = walkLast < axis.walkSize(grid) ? walkLast : axis.walkSize(grid) - 1;
    const int k0 = crossFirst < 0 ? 0 : crossFirst;
    const int k1 = crossLast < axis.crossSize(grid) ? crossLast : axis.crossSize(grid) - 1;
    if (w1 < w0 || k1 < k0) {
        return 0;
    }
    if (axis.alongY) {
        for (int w = w0; w <= w1; ++w) {
            if (!grid.stripes.holds(w)) {
                continue;
            }
            float* __restrict cells = grid.rows[w];
            for (int k = k0; k <= k1; ++k) {
                rule(cells[k], w, k);
            }
        }
    } else {
        for (int k = k0; k <= k1; ++k) {
            if (!grid.stripes.holds(k)) {
                continue;
            }
            float* __restrict cells = grid.rows[k];
            for (int w = w0; w <= w1; ++w) {
                rule(cells[w], w, k);
            }
        }
    }
    return static_cast<std::uint64_t>(w1 - w0 + 1) * static_cast<std::uint64_t>(k1 - k0 + 1);
}

// Where the last move laid its end stamp, so that a move which starts there at the same
// height does not lay it again. Kernels that stamp on cells keep the cell; those that
// stamp at the exact tool position keep the point; the round kernels keep both (their
// moves along an axis stamp on cells). Each keeps its own height: a cell laid at one
// height says nothing of a point laid at another.
class LastStamp {
public:
    bool isCell(int column, int row, float z) const { return column == m_column && row == m_row && z == m_cellZ; }
    bool isPoint(float x, float y, float z) const { return x == m_x && y == m_y && z == m_pointZ; }
    void recordCell(int column, int row, float z)
    {
        m_column = column;
        m_row = row;
        m_cellZ = z;
    }
    void recordPoint(float x, float y, float z)
    {
        m_x = x;
        m_y = y;
        m_pointZ = z;
    }
    void clear() { *this = LastStamp(); }

private:
    static constexpr float kNoHeight = std::numeric_limits<float>::max();
    static constexpr int kNoCell = std::numeric_limits<int>::max();
    float m_x = kNoHeight;
    float m_y = kNoHeight;
    float m_pointZ = kNoHeight;
    int m_column = kNoCell;
    int m_row = kNoCell;
    float m_cellZ = kNoHeight;
};

}  // namespace zmap
