#pragma once

// The tool-path view's "刀具和夹头" group: "当前刀具和夹头" (cmd::SimToolAndHolder) edits the view's
// current tool and holder, "刀具库" (cmd::SimToolLibrary) manages the tool library.

#include "docview/command_set.h"

namespace toolpath {

class SimuView;

void ToolCommands(quorel::CommandSet& commands, SimuView& view);

}  // namespace toolpath
