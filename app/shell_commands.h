#pragma once

// The application's Help menu (About, help file, environment information) and its two
// settings commands of its own (general, initial folders).

#include "docview/command_set.h"

namespace quorel {

class CQuorelApp;

void addShellCommands(CommandSet& commands, CQuorelApp& app);

}  // namespace quorel
