#pragma once

// What the drawing and the tool frames read off the move records, as plain functions over
// the records and CPU matrices (no GL), so every rule is tested without a context: a
// move's transform, whether a move moves the tool, and the point a tool is shown at.

#include "nc/path_records.h"
#include "simulate/arc_vertices.h"
#include "simulate/matrix4.h"
#include "simulate/point3f.h"

#include <cstdint>
#include <optional>

namespace toolpath {

// Writes the record's twelve floats, in record order, into the axis columns and the
// translation (elements 0-2, 4-6, 8-10, 12-14); elements 3, 7, 11 and 15 keep theirs.
void LoadPathMatrix(simulate::Matrix4& matrix, const nc::PathMatrix& record);

// Loads the move's transform record into transform and returns modelView x transform.
// Nothing, and both unchanged (the returned matrix is modelView), when the move index is
// not below the item count or its transform index is not below the record count (a move
// before the first transform): outOfRange then says which index it was.
simulate::Matrix4 MultiplyItemTransform(const nc::PathRecordsView& records, std::uint32_t move,
                                        simulate::Matrix4& transform, const simulate::Matrix4& modelView,
                                        std::optional<std::uint32_t>* outOfRange = nullptr);

// Kinds 0, 1, 2, 3 and 5 below the item count; tool changes, program ends, transform
// changes and unknown kinds are no motion.
bool IsMotionItem(const nc::PathRecordsView& records, std::uint32_t move);

enum class MoveEnd { Start = 0, End = 1 };

// The start or end of a line or arc move; nothing for other kinds and for an index (move
// or record) out of range.
std::optional<simulate::Point3f> MovePoint(const nc::PathRecordsView& records, std::uint32_t move, MoveEnd which);

// An arc record as drawn, always counter-clockwise: a clockwise arc from its end back to
// its start, its two angles exchanged.
simulate::ArcSpan CcwSpan(const nc::PathArc& arc, bool clockwise);

// Where a run stopped inside a move at the leading edge of the shown path: the drawing
// adds the piece of that move from its start to the point.
struct EdgeStop {
    simulate::Point3f point{};
    std::uint32_t move = 0;
    bool set = false;
};

}  // namespace toolpath
