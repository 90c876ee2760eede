/*
 * Turns one entry of the move list into the panel's text. It picks the move to show, names its
 * kind, and formats the coordinates of its line or arc record to four decimals, leaving the values
 * out when the record index does not point into its table.
 */
#include "toolpath/move_info.h"

#include "numtext/read_out.h"

namespace toolpath {
namespace {

constexpr int kDecimals = 4;

std::string fixed(float value) { return app::ReadOut(value, kDecimals); }

const char* typeText(std::int32_t kind)
{
    switch (kind) {
    case nc::kItemRapid:
    case nc::kItemFeed:
        return "LINE";
    case nc::kItemCwArc:
        return "CW";
    case nc::kItemCcwArc:
        return "CCW";
    case nc::kItemCycleFeed:
        return "FIXED_CYCLE";
    default:
        // Any other kind comes here, and the null makes moveInfo return nothing.
        return nullptr;
    }
}

template <class Record>
const Record* recordAt(std::span<const Record> records, std::int32_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < records.size() ? &records[static_cast<std::size_t>(index)]
                                                                           : nullptr;
}

}  // namespace

std::optional<MoveInfo> moveInfo(const nc::PathRecordsView& records, std::uint32_t n)
{
    const std::size_t count = records.items.size();
    // The count check must come first: with no moves, an n of 0 would equal the count and n - 1
    // would wrap. With five moves, n = 5 shows move 4 and n = 6 gives nothing.
    if (n > count || count == 0) {
        return std::nullopt;
    }
    const std::uint32_t shown = n == count ? n - 1 : n;
    const nc::PathItem& item = records.items[shown];
    const char* type = typeText(item.kind);
    if (type == nullptr) {
        return std::nullopt;
    }
    MoveInfo info{shown, type, std::nullopt};
    if (item.kind == nc::kItemCwArc || item.kind == nc::kItemCcwArc) {
        if (const nc::PathArc* arc = recordAt(records.arcs, item.index)) {
            info.values = {fixed(arc->startX),  fixed(arc->startY),  fixed(arc->startZ),  fixed(arc->endX),
                           fixed(arc->endY),    fixed(arc->endZ),    fixed(arc->centreX), fixed(arc->centreY),
                           fixed(arc->centreZ), fixed(arc->radius)};
        }
    } else if (const nc::PathLine* line = recordAt(records.lines, item.index)) {
        info.values = {fixed(line->startX), fixed(line->startY), fixed(line->startZ), fixed(line->endX),
                       fixed(line->endY),   fixed(line->endZ),   {},
                       {},                  {},                  {}};
    }
    return info;
}

}  // namespace toolpath
