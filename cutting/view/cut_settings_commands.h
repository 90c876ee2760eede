#pragma once

// The cutting view's 切削设置 (33005): the current cutting settings dialog over the view's
// tolerance, modes and bands; OK changes the loaded simulation and the application's
// current bands, and writes no file.

#include "docview/command_set.h"

namespace cutting {

class CSolidCutView;

void CutSettingsCommands(quorel::CommandSet& commands, CSolidCutView& view);

}  // namespace cutting
