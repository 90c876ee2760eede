/*
 * Measures the tool path: the sweep of an arc, the length of one line or arc move, per-kind counts
 * and lengths over all moves, and the total length for one kind or for all of them. A line is
 * measured as its straight distance in double, an arc as its radius times its sweep. A move whose
 * record index is out of range adds zero.
 */
#include "toolpath/path_lengths.h"

#include "toolpath/arc_sub_steps.h"

#include <cmath>

namespace toolpath {

namespace {

template <class Record>
const Record* recordAt(std::span<const Record> records, std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= records.size()) {
        return nullptr;
    }
    return &records[static_cast<std::size_t>(index)];
}

bool isStraight(std::int32_t kind)
{
    return kind == nc::kItemRapid || kind == nc::kItemFeed || kind == nc::kItemCycleFeed;
}

bool countsAs(std::int32_t itemKind, int selector)
{
    // kLengthAll takes every kind numbered from rapid through the counter-clockwise arc; any other
    // selector matches exactly one kind.
    if (selector == kLengthAll) {
        return itemKind >= nc::kItemRapid && itemKind <= nc::kItemCcwArc;
    }
    return itemKind == selector;
}

}  // namespace

float ArcSweep(const nc::PathArc& arc, bool clockwise)
{
    const simulate::Point3f start{arc.startX, arc.startY, arc.startZ};
    const simulate::Point3f end{arc.endX, arc.endY, arc.endZ};
    if (isFullTurn(start, end, arc.plane, arc.startAngle, arc.endAngle)) {
        return kTwoPi;
    }
    // A clockwise sweep falls from the start angle to the end angle, and when the end angle is
    // larger the turn wraps. Example: start 0.5 and end 5.5 give 0.5 + 2π − 5.5 ≈ 1.28.
    if (clockwise) {
        return arc.endAngle <= arc.startAngle ? arc.startAngle - arc.endAngle
                                              : arc.startAngle + kTwoPi - arc.endAngle;
    }
    return arc.endAngle >= arc.startAngle ? arc.endAngle - arc.startAngle : arc.endAngle + kTwoPi - arc.startAngle;
}

double MoveLength(const nc::PathRecordsView& records, const nc::PathItem& item)
{
    if (isStraight(item.kind)) {
        const nc::PathLine* line = recordAt(records.lines, item.index);
        if (line == nullptr) {
            return 0.0;
        }
        // Products of floats are exact in a double.
        const double dx = line->endX - line->startX;
        const double dy = line->endY - line->startY;
        const double dz = line->endZ - line->startZ;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    if (item.kind == nc::kItemCwArc || item.kind == nc::kItemCcwArc) {
        const nc::PathArc* arc = recordAt(records.arcs, item.index);
        if (arc == nullptr) {
            return 0.0;
        }
        // fabs makes a negative radius give a positive length. The product is formed in float and
        // only then widened to double.
        return std::fabs(static_cast<double>(arc->radius * ArcSweep(*arc, item.kind == nc::kItemCwArc)));
    }
    return 0.0;
}

PathTally TallyPath(const nc::PathRecordsView& records)
{
    PathTally tally;
    for (const nc::PathItem& item : records.items) {
        // Counts take any kind from 0 to kKinds - 1, but lengths take only the motion kinds. Each
        // length is added both to its own kind's slot and to the kLengthAll slot.
        if (item.kind >= 0 && item.kind < PathTally::kKinds) {
            ++tally.steps[item.kind];
        }
        if (item.kind >= nc::kItemRapid && item.kind <= nc::kItemCcwArc) {
            const double length = MoveLength(records, item);
            tally.lengths[item.kind] += length;
            tally.lengths[kLengthAll] += length;
        }
    }
    return tally;
}

long double GetPathLength(const nc::PathRecordsView& records, int kind)
{
    if (kind < kLengthRapid || kind > kLengthAll) {
        return 0.0L;
    }
    long double sum = 0.0L;
    for (const nc::PathItem& item : records.items) {
        if (countsAs(item.kind, kind)) {
            sum += MoveLength(records, item);
        }
    }
    return sum;
}

}  // namespace toolpath
