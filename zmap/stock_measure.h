#pragma once

// The surface area and the volume of the stock left after cutting: the material between
// the blank bottom and the cut surface, with the untouched bands of blank around the grid.
// Flat blocks cost one rectangle, blocks cut to the bottom nothing; only blocks with relief
// are triangulated. Both give nothing without culling blocks, with a
// cell size of 0 or a blank whose top is not above its bottom. The caller holds the grid's
// shared lock.

#include "zmap/stock_snapshot.h"

#include <optional>

namespace zmap {

// The sums in double, nothing on failure; the queries hand them on as floats.
std::optional<double> stockSurfaceArea(const StockSnapshot& s);
std::optional<double> stockVolume(const StockSnapshot& s);

}  // namespace zmap
