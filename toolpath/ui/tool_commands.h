#pragma once

// The tool-path view's "刀具和夹头" group: "当前刀具和夹头" (32970) edits the view's
// current tool and holder, "刀具库" (32973) manages the tool library.

#include "docview/command_set.h"

namespace toolpath {

class SimuView;

void ToolCommands(quorel::CommandSet& commands, SimuView& view);

}  // namespace toolpath
