#pragma once

// The cutting simulation's part commands, run by the document that holds the part:
// "导入零件" (33054) and "操作" (33051). Enabled by the cutting view's rule: a loaded
// cutting simulation whose view takes the commands.

#include "docview/command_set.h"

namespace quorel {

class CQuorelDoc;

void CuttingPartCommands(CommandSet& commands, CQuorelDoc& doc);

}  // namespace quorel
