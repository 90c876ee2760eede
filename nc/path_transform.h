#pragma once

// Moves programmed under a coordinate transform (a rotation, a mirror, a scale) are
// recorded in the coordinates they were programmed in, with the transform in force beside
// them. The view multiplies it onto its model-view matrix; whoever cuts or checks the moves
// on a height grid takes them to machine coordinates here.

#include "nc/path_records.h"

#include <optional>

namespace nc {

// The transform of item `item`, or null when it is the identity (or not recorded): the
// move is in machine coordinates as it stands.
const PathMatrix* transformOf(const PathRecordsView& path, const PathItem& item);

struct WorldPoint {
    float x = 0, y = 0, z = 0;
};

WorldPoint toWorld(const PathMatrix& matrix, float x, float y, float z);

// A straight move with both ends taken to machine coordinates.
PathLine toWorld(const PathMatrix& matrix, const PathLine& line);

// An arc in the XY plane under a transform that only turns about z and moves: the same
// arc in machine coordinates (points moved, angles turned). Nothing for any other arc or
// transform: such an arc leaves its plane or its circle, and is cut as its steps taken to
// machine coordinates one by one.
std::optional<PathArc> toWorldArc(const PathMatrix& matrix, const PathArc& arc);

}  // namespace nc
