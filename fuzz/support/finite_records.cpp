/*
 * Checks an interpreter run's output and aborts at the first property FUZZ_CHECK finds false.
 * Every line, arc and matrix record must hold only finite numbers, and the extents must too unless
 * they are empty. Each rapid, feed or cycle-feed item must index an existing line record, and each
 * arc item an existing arc record.
 */
#include "finite_records.h"

#include "fuzz_check.h"

#include <cmath>
#include <initializer_list>

namespace fuzzsupport {
namespace {

// Returns false at the first value that is not finite; an empty list counts as finite.
bool allFinite(std::initializer_list<float> values)
{
    for (float v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void checkRecords(const nc::PathResults& results, const nc::PathExtents& extents)
{
    for (const nc::PathLine& l : results.lines) {
        FUZZ_CHECK(allFinite({l.startX, l.startY, l.startZ, l.endX, l.endY, l.endZ, l.feed, l.angle4, l.angle5}),
                   "line record finite");
    }
    for (const nc::PathArc& a : results.arcs) {
        FUZZ_CHECK(allFinite({a.startX, a.startY, a.startZ, a.endX, a.endY, a.endZ, a.centreX, a.centreY, a.centreZ,
                              a.radius, a.startAngle, a.endAngle, a.feed}),
                   "arc record finite");
    }
    for (const nc::PathMatrix& m : results.matrices) {
        for (float v : m.m) {
            FUZZ_CHECK(std::isfinite(v), "matrix finite");
        }
    }
    // Empty extents are not checked, so whatever bounds an empty extent keeps cannot fail the run.
    if (!extents.IsEmpty()) {
        FUZZ_CHECK(allFinite({extents.minX, extents.minY, extents.minZ, extents.maxX, extents.maxY, extents.maxZ}),
                   "extents finite");
    }
    // The sizes are widened to signed 64-bit so they compare with item.index, which may be
    // negative.
    const auto lineCount = static_cast<std::int64_t>(results.lines.size());
    const auto arcCount = static_cast<std::int64_t>(results.arcs.size());
    for (const nc::PathItem& item : results.items) {
        switch (item.kind) {
        case nc::kItemRapid:
        case nc::kItemFeed:
        case nc::kItemCycleFeed:
            FUZZ_CHECK(item.index >= 0 && item.index < lineCount, "line item points at a line record");
            break;
        case nc::kItemCwArc:
        case nc::kItemCcwArc:
            FUZZ_CHECK(item.index >= 0 && item.index < arcCount, "arc item points at an arc record");
            break;
        // Other item kinds carry no record index this check knows of, so their index is not
        // tested.
        default:
            break;
        }
    }
}

}  // namespace fuzzsupport
