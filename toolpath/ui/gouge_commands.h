#pragma once

// The tool-path view's gouge check: "过切碰撞检查" (cmd::GougeCheck) shows the check panel, "设置"
// (cmd::GougeCheckSettings) edits the view's check settings; each enabled by the view's state.

#include "docview/command_set.h"

namespace toolpath {

class SimuView;

void GougeCommands(quorel::CommandSet& commands, SimuView& view);

}  // namespace toolpath
