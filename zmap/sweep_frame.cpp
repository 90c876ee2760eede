#include "zmap/sweep_frame.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zmap {

namespace {

// Coordinates beyond this many cells from the grid's origin are taken for a move that
// cannot reach the grid (CCutKernel::Round holds cell indices to the same bound).
constexpr float kFarCells = 1.0e9f;

bool near(float v, float limit)
{
    return v >= -limit && v <= limit;  // false for NaN
}

}  // namespace

using sweepdetail::indexRange;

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

}  // namespace zmap
