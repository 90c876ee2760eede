#pragma once

// The tool-path simulation's part commands, run by the document that holds the part:
// "零件操作" (33050) and "导入零件" (33053). Enabled by the tool-path view's rule: a program shown and not running.

#include "docview/command_set.h"

namespace quorel {

class CQuorelDoc;

void ToolpathPartCommands(CommandSet& commands, CQuorelDoc& doc);

}  // namespace quorel
