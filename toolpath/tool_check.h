#pragma once

// Whether the tool-path view can take a tool (simulator kinds): the solid kinds by the
// cutting model's tool-shape rules, the point, the line and no tool by their shank and
// holder alone. Bounds are on radii, so a diameter just under 20000 passes here although
// the editing dialogs refuse it.

#include "tools/tool_record.h"

#include <optional>
#include <string_view>

namespace toolpath {

inline constexpr std::string_view kToolKindError = "刀具参数错误";

// The message (UTF-8) for a tool the view cannot take, nothing when it can.
std::optional<std::string_view> toolCheckMessage(const tools::ToolRecord& tool);

}  // namespace toolpath
