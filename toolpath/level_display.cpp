/*
 * Finds the Z level around the current move: skip to the first item that moves the tool, then scan
 * each way for the nearest move whose start Z differs exactly.
 */
#include "toolpath/level_display.h"

#include "toolpath/path_items.h"

namespace toolpath {
namespace {

// Nothing for an item that does not move the tool or has no start point, so such items never end a
// level.
std::optional<float> startZ(const nc::PathRecordsView& records, std::uint32_t move)
{
    if (!IsMotionItem(records, move)) {
        return std::nullopt;
    }
    const std::optional<simulate::Point3f> start = MovePoint(records, move, MoveEnd::Start);
    return start ? std::optional(start->z) : std::nullopt;
}

}  // namespace

CurrentLevel CurrentLevelRange(const nc::PathRecordsView& records, std::uint32_t current)
{
    const auto count = static_cast<std::uint32_t>(records.items.size());
    while (current < count && !IsMotionItem(records, current)) {
        ++current;
    }
    CurrentLevel level{current, std::nullopt};
    const std::optional<float> z0 = current < count ? startZ(records, current) : std::nullopt;
    if (!z0) {
        return level;
    }
    ShownRange range{0, count};
    // The first differing move always lies after current, since current starts at z0, so move - 1
    // never wraps. E.g. start Zs 10,10,5,5,5,0 with current 3 give end 4 and, below, first 1.
    for (std::uint32_t move = current; move < count; ++move) {
        const std::optional<float> z = startZ(records, move);
        if (z && *z != *z0) {
            range.end = move - 1;  // the move before leaves the level
            break;
        }
    }
    for (std::uint32_t move = current; move >= 1; --move) {
        const std::optional<float> z = startZ(records, move);
        if (z && *z != *z0) {
            range.first = move;  // it comes down to the level
            break;
        }
    }
    level.range = range;
    return level;
}

}  // namespace toolpath
