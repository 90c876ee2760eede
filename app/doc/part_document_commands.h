#pragma once

// The document's part command of the 程序模拟 menu: save part (32986), enabled while the
// tool-path simulation has a program loaded and is not running.

#include "docview/command_set.h"

namespace quorel {

class CQuorelDoc;

void addPartDocumentCommands(CommandSet& commands, CQuorelDoc& document);

}  // namespace quorel
