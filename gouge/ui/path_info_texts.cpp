/*
 * Turns one path item into the texts of the tool-path information dialog. The item's kind picks
 * the line or arc array, and recordAt bounds-checks its index. fill then writes label/value pairs
 * with four decimals. Lines fill the first six pairs (12 strings) and arcs all ten (20).
 */
#include "gouge/ui/path_info_texts.h"

#include "numtext/read_out.h"

namespace gouge::ui {

namespace {

constexpr int kDecimals = 4;
constexpr const char* kKindPrefix = "刀轨类型：";
constexpr std::array<const char*, 10> kLabels{"X1 =", "Y1 =", "Z1 =", "X2 =", "Y2 =",
                                              "Z2 =", "CX =", "CY =", "CZ =", "Radius ="};

// Pair p puts its label at slot 2p and its reading at 2p+1. For example, pair 6 (CX) lands in
// slots 12 and 13. Each slot starts empty in a fresh PathInfoTexts.
void fill(PathInfoTexts& texts, std::size_t pair, float value)
{
    texts.pairs[2 * pair] = kLabels[pair];
    std::string& text = texts.pairs[2 * pair + 1];
    app::AppendReadOut(text, value, kDecimals);
}

// A negative index, or one at or past the array's size, gives nullptr instead of reading out of
// bounds.
template <class Record>
const Record* recordAt(std::span<const Record> records, std::int32_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < records.size() ? &records[static_cast<std::size_t>(index)]
                                                                           : nullptr;
}

}  // namespace

std::optional<PathInfoTexts> MakePathInfoTexts(const nc::PathRecordsView& records, std::size_t item)
{
    if (item >= records.items.size()) {
        return std::nullopt;
    }
    const nc::PathItem& path = records.items[item];
    PathInfoTexts texts;
    switch (path.kind) {
    case nc::kItemRapid:
    case nc::kItemFeed:
    case nc::kItemCycleFeed: {
        const nc::PathLine* line = recordAt(records.lines, path.index);
        if (line == nullptr) {
            return std::nullopt;
        }
        // Rapid and feed moves both show LINE; only a cycle feed shows FIXED_CYCLE.
        texts.kind = std::string(kKindPrefix) + (path.kind == nc::kItemCycleFeed ? "FIXED_CYCLE" : "LINE");
        const float values[6] = {line->startX, line->startY, line->startZ, line->endX, line->endY, line->endZ};
        // Slots 12 to 19 (centre and radius) stay empty for a line.
        for (std::size_t pair = 0; pair < 6; ++pair) {
            fill(texts, pair, values[pair]);
        }
        return texts;
    }
    case nc::kItemCwArc:
    case nc::kItemCcwArc: {
        const nc::PathArc* arc = recordAt(records.arcs, path.index);
        if (arc == nullptr) {
            return std::nullopt;
        }
        texts.kind = std::string(kKindPrefix) + (path.kind == nc::kItemCwArc ? "CW" : "CCW");
        const float values[10] = {arc->startX, arc->startY,  arc->startZ,  arc->endX,    arc->endY,
                                  arc->endZ,   arc->centreX, arc->centreY, arc->centreZ, arc->radius};
        for (std::size_t pair = 0; pair < 10; ++pair) {
            fill(texts, pair, values[pair]);
        }
        return texts;
    }
    // Any other kind has no info texts.
    default:
        return std::nullopt;
    }
}

}  // namespace gouge::ui
