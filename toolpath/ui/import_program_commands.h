#pragma once

// "导入程序" (cmd::ImportProgram): an NC file on disk loaded into the tool-path view in place of the
// editor's program.

#include "docview/command_set.h"

namespace toolpath {

class SimuView;

void ImportProgramCommands(quorel::CommandSet& commands, SimuView& view);

}  // namespace toolpath
