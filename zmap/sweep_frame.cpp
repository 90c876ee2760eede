#include "zmap/sweep_frame.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zmap {

namespace {

// The values of X for which a * X + b lies in [lo, hi].
struct Interval {
    float lo;
    float hi;
    bool empty() const { return !(lo <= hi); }
};

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Coordinates beyond this many cells from the grid's origin are taken for a move that
// cannot reach the grid (CCutKernel::Round holds cell indices to the same bound).
constexpr float kFarCells = 1.0e9f;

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

// The chord of the disc of radius r centred cx along the row, which lies dy from the
// disc's centre.
Interval discChord(float cx, float dy, float r2)
{
    if (!(dy * dy <= r2)) {
        return {1.0f, 0.0f};
    }
    const float w = std::sqrt(r2 - dy * dy);
    return {cx - w, cx + w};
}

bool near(float v, float limit)
{
    return v >= -limit && v <= limit;  // false for NaN
}

}  // namespace

bool prepareBand(const SweepBand& band, float cell, int rowCount, BandGeometry& g)
{
    const float far = kFarCells * cell;
    if (!near(band.x0, far) || !near(band.y0, far) || !near(band.x1, far) || !near(band.y1, far) ||
        !(band.halfWidth >= 0.0f) || !near(band.alongFirst, far) || !near(band.alongLast, far)) {
        return false;
    }
    g.ex = band.x1 - band.x0;
    g.ey = band.y1 - band.y0;
    g.length = std::sqrt(g.ex * g.ex + g.ey * g.ey);
    if (!(g.length > 0.0f)) {
        return false;
    }
    g.ux = g.ex / g.length;
    g.uy = g.ey / g.length;
    // Rows between the lowest and highest point the band or its discs can reach.
    const float a = band.alongFirst * g.uy;
    const float b = band.alongLast * g.uy;
    const float low = std::min(std::min(0.0f, g.ey), std::min(a, b)) - band.halfWidth;
    const float high = std::max(std::max(0.0f, g.ey), std::max(a, b)) + band.halfWidth;
    indexRange({low, high}, band.y0, cell, rowCount, g.rowFirst, g.rowLast);
    return g.rowFirst <= g.rowLast;
}

int bandRowSpans(const SweepBand& band, const BandGeometry& g, float y, float cell, int columns, ColumnSpan spans[3])
{
    // along = X ux + y uy in [first, last]; across = X uy - y ux in [-W, W].
    const float w = band.halfWidth;
    Interval pieces[3] = {
        intersect(solveLinear(g.ux, y * g.uy, band.alongFirst, band.alongLast), solveLinear(g.uy, -y * g.ux, -w, w)),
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
    // Overlapping pieces become one span; pieces that do not touch stay apart, so that no
    // cell between them is visited and none twice.
    std::sort(std::begin(pieces), std::end(pieces), [](const Interval& p, const Interval& q) {
        return !p.empty() && (q.empty() || p.lo < q.lo);
    });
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

}  // namespace zmap
