/*
 * Maps a program line to the index of an item carrying it, probing indices outwards from the one
 * equal to the line.
 */
#include "toolpath/line_search.h"

#include <algorithm>

namespace toolpath {

bool CarriesSourceLine(std::int32_t kind)
{
    return kind != nc::kItemToolChange && kind != nc::kItemProgramEnd && kind != nc::kItemTransformChange;
}

std::optional<std::uint32_t> MoveOfProgramLine(std::span<const nc::PathItem> items, std::int32_t line)
{
    // The last line-carrying item's line bounds the search: a higher line returns nothing at once.
    const auto last = std::find_if(items.rbegin(), items.rend(),
                                   [](const nc::PathItem& item) { return CarriesSourceLine(item.kind); });
    if (line < 0 || last == items.rend() || last->line < line) {
        return std::nullopt;
    }
    const auto isOfLine = [&](std::uint64_t i) {
        return CarriesSourceLine(items[i].kind) && items[i].line == line;
    };
    const std::uint64_t count = items.size();
    const auto from = static_cast<std::uint64_t>(line);
    // Distances at which the lower side is still below the count start here.
    for (std::uint64_t distance = from >= count ? from - (count - 1) : 0;; ++distance) {
        const bool lower = distance <= from;
        const bool upper = distance > 0 && from + distance < count;
        // The loop ends only when the lower side is used up and the upper side has passed the
        // count.
        if (!lower && from + distance >= count) {
            return std::nullopt;
        }
        if (lower && isOfLine(from - distance)) {
            return static_cast<std::uint32_t>(from - distance);
        }
        if (upper && isOfLine(from + distance)) {
            return static_cast<std::uint32_t>(from + distance);
        }
    }
}

}  // namespace toolpath
