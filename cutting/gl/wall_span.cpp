#include "cutting/gl/wall_span.h"

#include "zmap/stock_grid.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace cuttinggl {

namespace {

// What tells the four walls apart.
struct WallRow {
    StockSide side;
    WallVariant WallChoice::*variant;
    float zmap::CStockGrid::*plane;
    bool alongX;  // a y wall: it runs along x, its plane is a y
};

constexpr WallRow kWalls[] = {
    {StockSide::MinY, &WallChoice::minY, &zmap::CStockGrid::m_BlankMinY, true},
    {StockSide::MaxY, &WallChoice::maxY, &zmap::CStockGrid::m_BlankMaxY, true},
    {StockSide::MaxX, &WallChoice::maxX, &zmap::CStockGrid::m_BlankMaxX, false},
    {StockSide::MinX, &WallChoice::minX, &zmap::CStockGrid::m_BlankMinX, false},
};

const WallRow& rowOf(StockSide side)
{
    return *std::find_if(std::begin(kWalls), std::end(kWalls), [side](const WallRow& w) { return w.side == side; });
}

// trunc, held within int: a corner far off the wall's end lands far off the grid.
int indexAt(double along)
{
    return static_cast<int>(std::clamp(std::trunc(along), static_cast<double>(INT_MIN / 2), static_cast<double>(INT_MAX / 2)));
}

}  // namespace

std::optional<EdgeRange> wallSpan(StockSide side, const ScreenRect& rect, const InverseView& inv,
                                  const WallChoice& walls, const EdgeRange& onScreen, const zmap::CStockGrid& g)
{
    const WallRow& wall = rowOf(side);
    const WallVariant variant = walls.*wall.variant;
    if (variant == WallVariant::None || onScreen.last < 0) {
        return std::nullopt;
    }
    const bool diagonal = variant == WallVariant::Diagonal;
    const float plane = g.*wall.plane;
    const float along = wall.alongX ? walls.xPerY : walls.yPerX;
    const float rise = wall.alongX ? walls.zPerY : walls.zPerX;
    const float origin = wall.alongX ? g.m_GridMinX : g.m_GridMinY;
    const int count = wall.alongX ? g.m_Cols : g.m_Rows;

    // The corners (x max, y max) and (x min, y min), or (x max, y min) and (x min, y max),
    // slid along the view onto the wall's plane.
    const float ey[2] = {diagonal ? rect.yMax : rect.yMin, diagonal ? rect.yMin : rect.yMax};
    const float ex[2] = {rect.xMax, rect.xMin};
    double position[2];
    float z[2];
    for (int i = 0; i < 2; ++i) {
        const std::array<float, 3> p = eyeToModel(inv, ex[i], ey[i], 0.0f);
        const float off = plane - (wall.alongX ? p[1] : p[0]);
        position[i] = static_cast<double>(wall.alongX ? p[0] : p[1]) + static_cast<double>(off) * along;
        z[i] = p[2] + off * rise;
    }
    // Where the wall tilts the other way the other two corners reach highest and lowest:
    // their heights differ from these by what the rectangle's height adds.
    const bool tilt = wall.alongX ? walls.yWallTilt : walls.xWallTilt;
    if (diagonal != tilt) {
        const float k = (inv[9] - (wall.alongX ? inv[5] : inv[1]) * rise) * (rect.yMax - rect.yMin);
        const float sign = diagonal ? 1.0f : -1.0f;
        z[0] -= sign * k;
        z[1] += sign * k;
    }
    if (std::max(z[0], z[1]) <= g.m_BlankMinZ || std::min(z[0], z[1]) >= g.m_BlankMaxZ) {
        return std::nullopt;
    }
    const double cell = g.m_CellSize;
    const int a = indexAt((position[0] - origin) / cell);
    const int b = indexAt((position[1] - origin) / cell);
    EdgeRange span{std::min(a, b) - kWallSpareCells, std::max(a, b) + kWallSpareCells};
    if (span.first >= count || span.last <= 0) {
        return std::nullopt;
    }
    span.first = std::max({span.first, 0, onScreen.first});
    span.last = std::min({span.last, count - 1, onScreen.last});
    if (span.first > span.last) {
        return std::nullopt;
    }
    return span;
}

}  // namespace cuttinggl
