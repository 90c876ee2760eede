/*
 * Reads move records for drawing and tool frames without a GL context. It copies a transform
 * record into a 4x4 matrix and composes it with the model-view, tells motion moves from other
 * moves, and gives a move's start or end point or its arc as a counter-clockwise span. Each lookup
 * checks the move index against the items and, where it reads a record, the record index against
 * that record's table, and returns a fallback instead of reading out of range.
 */
#include "toolpath/path_items.h"

#include <array>
#include <cstddef>

namespace toolpath {
namespace {

// Where the twelve floats of a PathMatrix go in a column-order 4x4 matrix.
constexpr std::array<std::size_t, 12> kRecordElements{0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};

bool isLineKind(std::int32_t kind)
{
    return kind == nc::kItemRapid || kind == nc::kItemFeed || kind == nc::kItemCycleFeed;
}

bool isArcKind(std::int32_t kind) { return kind == nc::kItemCwArc || kind == nc::kItemCcwArc; }

template <class Records>
bool holds(const Records& records, std::int32_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < records.size();
}

}  // namespace

void LoadPathMatrix(simulate::Matrix4& matrix, const nc::PathMatrix& record)
{
    for (std::size_t i = 0; i < kRecordElements.size(); ++i) {
        matrix[kRecordElements[i]] = record.m[i];
    }
}

simulate::Matrix4 MultiplyItemTransform(const nc::PathRecordsView& records, std::uint32_t move,
                                        simulate::Matrix4& transform, const simulate::Matrix4& modelView,
                                        std::optional<std::uint32_t>* outOfRange)
{
    if (move >= records.items.size()) {
        if (outOfRange != nullptr) {
            *outOfRange = move;
        }
        return modelView;
    }
    const std::int32_t matrix = records.items[move].matrix;
    // The transform index is signed. A negative one fails holds and is reported cast to unsigned,
    // so it shows up as a large value.
    if (!holds(records.matrices, matrix)) {
        if (outOfRange != nullptr) {
            *outOfRange = static_cast<std::uint32_t>(matrix);
        }
        return modelView;
    }
    // Clearing it on success keeps a value left by an earlier out-of-range call from being taken
    // as this call's result.
    if (outOfRange != nullptr) {
        outOfRange->reset();
    }
    LoadPathMatrix(transform, records.matrices[static_cast<std::size_t>(matrix)]);
    return simulate::multiply(modelView, transform);
}

bool IsMotionItem(const nc::PathRecordsView& records, std::uint32_t move)
{
    // Only the kind is checked here. Unlike MovePoint, a motion move whose record index is out of
    // range still counts as motion.
    if (move >= records.items.size()) {
        return false;
    }
    const std::int32_t kind = records.items[move].kind;
    return isLineKind(kind) || isArcKind(kind);
}

std::optional<simulate::Point3f> MovePoint(const nc::PathRecordsView& records, std::uint32_t move, MoveEnd which)
{
    if (move >= records.items.size()) {
        return std::nullopt;
    }
    const nc::PathItem& item = records.items[move];
    const bool start = which == MoveEnd::Start;
    if (isLineKind(item.kind) && holds(records.lines, item.index)) {
        const nc::PathLine& line = records.lines[static_cast<std::size_t>(item.index)];
        return start ? simulate::Point3f{line.startX, line.startY, line.startZ}
                     : simulate::Point3f{line.endX, line.endY, line.endZ};
    }
    if (isArcKind(item.kind) && holds(records.arcs, item.index)) {
        const nc::PathArc& arc = records.arcs[static_cast<std::size_t>(item.index)];
        return start ? simulate::Point3f{arc.startX, arc.startY, arc.startZ}
                     : simulate::Point3f{arc.endX, arc.endY, arc.endZ};
    }
    return std::nullopt;
}

simulate::ArcSpan CcwSpan(const nc::PathArc& arc, bool clockwise)
{
    const simulate::Point3f start{arc.startX, arc.startY, arc.startZ};
    const simulate::Point3f end{arc.endX, arc.endY, arc.endZ};
    const simulate::Point3f centre{arc.centreX, arc.centreY, arc.centreZ};
    if (clockwise) {
        // The radius keeps its sign; only the ends and the angles trade places, so the span starts
        // where the clockwise move ends.
        return {end, start, centre, arc.radius, arc.endAngle, arc.startAngle, arc.plane};
    }
    return {start, end, centre, arc.radius, arc.startAngle, arc.endAngle, arc.plane};
}

}  // namespace toolpath
