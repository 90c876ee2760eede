#pragma once

// Which stretch of a visible grid wall lies under a changed rectangle of the screen: the
// rectangle's corners taken onto the wall's plane along the view, their grid indices along
// the wall widened by a few cells, held to the wall's on-screen range. One rule for the four
// walls and both ways of drawing each (which corners reach furthest along it).

#include "cutting/gl/stock_faces.h"
#include "cutting/gl/tile_layout.h"

#include <optional>

namespace zmap {
class CStockGrid;
}

namespace cuttinggl {

// A rectangle of the window in eye pixels (the origin at its centre, y up).
struct ScreenRect {
    float xMax = 0.0f, xMin = 0.0f, yMax = 0.0f, yMin = 0.0f;
};

// Cells drawn beyond the rectangle's reach each way.
inline constexpr int kWallSpareCells = 5;

// The grid indices along the side's wall to draw for the rectangle; none when the view does
// not draw that wall, its on-screen range is empty, or the rectangle misses the wall between
// the blank's bottom and top or its ends.
std::optional<EdgeRange> wallSpan(StockSide side, const ScreenRect& rect, const InverseView& inverse,
                                  const WallChoice& walls, const EdgeRange& onScreen, const zmap::CStockGrid& grid);

}  // namespace cuttinggl
