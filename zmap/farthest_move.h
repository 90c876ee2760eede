#pragma once

// The move of a program that lies farthest out, for the message that its extent is too
// large to simulate.

#include "nc/path_records.h"

namespace zmap {

struct FarthestMove {
    int sourceLine = -1;  // 0-based; -1 without moves
    float reach = 0.0f;   // the largest |x| or |y| of its points, in machine coordinates
};

// Over every line and arc of the path: their ends and the arcs' centres, taken through
// the transform in force. A coordinate that is not a number counts as farthest.
FarthestMove farthestMove(const nc::PathRecordsView& path);

}  // namespace zmap
