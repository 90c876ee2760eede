#pragma once

// The box the cutting view fits: the part's box taken together with the blank's.

#include "cutting/part/stock_box_setting.h"

#include <array>

namespace cutting {

// x max, x min, y max, y min, z max, z min (the part container's order).
using PartBox = std::array<float, 6>;

// A part box holding nothing: every maximum at minus the largest float, every minimum at
// the largest float.
PartBox EmptyPartBox();

// The part's box widened by the blank's; all zero when a side reaches the largest float.
PartBox CutSceneBox(const PartBox& part, const BlankBox& blank);

}  // namespace cutting
