#include "zmap/stock_grid.h"

#include <cmath>

namespace zmap {

int gridNodeCount(float extent, float cellSize)
{
    if (!(cellSize > 0.0f)) {
        return 0;
    }
    const float quotient = std::fabs(extent) / cellSize;
    if (!(quotient < 2.0e9f)) {
        return 0;  // no grid of that size can exist; the caller's allocation refuses it
    }
    const auto whole = static_cast<int>(quotient);
    return static_cast<float>(whole) < quotient ? whole + 1 : whole;
}

}  // namespace zmap
