#include "gouge/ui/gouge_hit.h"

#include <algorithm>

namespace gouge::ui {

std::optional<std::size_t> FindItemOfLine(std::span<const nc::PathItem> items, std::int64_t line)
{
    const auto count = static_cast<std::int64_t>(items.size());
    if (line < 0) {
        return std::nullopt;
    }
    const auto carries = [&](std::int64_t index) {
        return index >= 0 && index < count && items[static_cast<std::size_t>(index)].line == line;
    };
    // Each side stops at the items' ends: downward after index 0, upward at the count.
    // Indices at or past the count carry nothing, so a line beyond the items starts its
    // downward side at the last item.
    for (std::int64_t k = std::max<std::int64_t>(0, line - count + 1);; ++k) {
        const std::int64_t down = line - k;
        const std::int64_t up = line + k;
        const bool downLeft = down >= 0;
        const bool upLeft = up < count;
        if (!downLeft && !upLeft) {
            return std::nullopt;
        }
        if (downLeft && carries(down)) {
            return static_cast<std::size_t>(down);
        }
        if (upLeft && carries(up)) {
            return static_cast<std::size_t>(up);
        }
    }
}

}  // namespace gouge::ui
