#pragma once

// Where a 4- or 5-axis machine's rotary axes lie relative to the tool tip: the controller
// definition gives them relative to the spindle, and the tool, shank and holder hang below
// it. Plain functions over the controller's multi-axis block, without GL.

#include "toolpath/rotary_transforms.h"

#include "nc/controller_model.h"
#include "tools/tool_record.h"

namespace toolpath {

// Tool, shank (when defined) and holder (when defined) lengths summed; 0 for no tool, a
// point, and a sum whose magnitude reaches kToolLengthLimit.
float GetOverallToolLength(const tools::ToolRecord& tool);

// Stores the axes' points and raises the swivel head's axis by the overall tool length
// and the pivot length (kinds 1 and 4; a non-orthogonal axis is moved along itself to the
// pivot's height) or the double head's 5th axis (kind 3, orthogonal). False for a point
// that is not finite or a non-orthogonal axis that cannot be followed to the pivot.
bool ApplyToolLengthToAxes(const nc::MultiAxisParams& params, const tools::ToolRecord& tool, RotaryAxes& axes);

struct MultiAxisSetup {
    RotaryAxes axes;  // machine kind 0 when the set-up failed
    bool ok = false;
};

// The view's axes from the controller's block (none without an interpreter): the machine
// kind, RTCP and unit directions, and the points placed for the tool unless the
// controller keeps the tip itself (RTCP). Not ok, with machine kind 0, for a kind outside
// 0..5, a direction component outside -1..1 or not a number, or a failed placement; a
// three-axis machine is not ok either.
MultiAxisSetup setupMultiAxis(const nc::MultiAxisParams* params, const tools::ToolRecord& tool);

}  // namespace toolpath
