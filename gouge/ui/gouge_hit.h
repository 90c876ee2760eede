#pragma once

// The hits of a gouge check as the panel lists them, one per path item that had any, and
// the search from a listed program line back to its path item.

#include "nc/path_records.h"

#include <cstdint>
#include <optional>
#include <span>

namespace gouge::ui {

struct GougeHit {
    std::uint32_t nLine = 0;   // program line, 1-based
    std::uint8_t nHitBits = 0;  // gouge::kGougeHit, kShankHit, kHolderHit
};

// The item whose source line is line (0-based), searching outward from index line, the
// lower index first at equal distance. Only indices within the items are read.
std::optional<std::size_t> FindItemOfLine(std::span<const nc::PathItem> items, std::int64_t line);

}  // namespace gouge::ui
