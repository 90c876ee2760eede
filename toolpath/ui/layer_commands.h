#pragma once

// The tool-path view's layer commands: "向前层" (32882), "向后层" (32861), "向后至开头"
// (32860) and "向前至最后" (32883), each enabled by the view's state. During a run each
// only asks it to stop.

#include "docview/command_set.h"

namespace toolpath {

class SimuView;

void LayerCommands(quorel::CommandSet& commands, SimuView& view);

}  // namespace toolpath
