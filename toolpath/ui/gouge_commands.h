#pragma once

// The tool-path view's gouge check: "过切碰撞检查" (32976) shows the check panel, "设置"
// (32979) edits the view's check settings; each enabled by the view's state.

#include "docview/command_set.h"

namespace toolpath {

class SimuView;

void GougeCommands(quorel::CommandSet& commands, SimuView& view);

}  // namespace toolpath
