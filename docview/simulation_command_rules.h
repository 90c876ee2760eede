#pragma once

// The enabled and checked rules of the simulation views' own commands, read from the
// view's state: the tool-path and cutting views' command sets use them, and the child
// frame answers with them for a view that has no command set of its own yet. Nothing for
// a command the view has no rule for.

#include "docview/simulation_view_roles.h"

#include <optional>

namespace quorel {

std::optional<bool> ToolpathCommandEnabled(const IToolpathFrameView& view, int id);
std::optional<bool> ToolpathCommandChecked(const IToolpathFrameView& view, int id);
std::optional<bool> CuttingCommandEnabled(const ICuttingFrameView& view, int id);
std::optional<bool> CuttingCommandChecked(const ICuttingFrameView& view, int id);

}  // namespace quorel
