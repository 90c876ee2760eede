#pragma once

// The tool-path view's pick commands: "选取刀轨定位程序" (cmd::PickPath), the move under the
// cursor locates its program line, and "选取程序定位刀轨" (cmd::PickProgram), a program line locates
// its move. Each toggles its own mode, checked while on, and ends the other.

#include "docview/command_set.h"

namespace toolpath {

class SimuView;

void PickCommands(quorel::CommandSet& commands, SimuView& view);

}  // namespace toolpath
