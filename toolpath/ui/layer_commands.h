#pragma once

// The tool-path view's layer commands: "向前层" (cmd::ForwardByLayer), "向后层" (cmd::BackByLayer), "向后至开头"
// (cmd::BackToStart) and "向前至最后" (cmd::ForwardToEnd), each enabled by the view's state. During a run each
// only asks it to stop.

#include "docview/command_set.h"

namespace toolpath {

class SimuView;

void LayerCommands(quorel::CommandSet& commands, SimuView& view);

}  // namespace toolpath
