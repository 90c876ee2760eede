#pragma once

// The cutting view's "程序管理器" (33016): the program manager over a copy of the view's
// programs, the view's tool for the programs it adds; 确定 makes its list the view's and,
// once something was cut, resets the cut (the dialog asked first); 取消 changes nothing.

#include "docview/command_set.h"

namespace cutting {

class CSolidCutView;

void ProgramManagerCommands(quorel::CommandSet& commands, CSolidCutView& view);

void OnProgramManager(CSolidCutView& view);

}  // namespace cutting
