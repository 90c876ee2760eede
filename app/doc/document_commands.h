#pragma once

// The program document's own commands: save, save as and the tool list.

#include "docview/command_set.h"

namespace quorel {

class CQuorelDoc;

void addDocumentCommands(CommandSet& commands, CQuorelDoc& document);

}  // namespace quorel
