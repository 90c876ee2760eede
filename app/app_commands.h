#pragma once

// The application's own commands: new, open, save all and the recent files.

#include "docview/command_set.h"

namespace quorel {

class CQuorelApp;

void addApplicationCommands(CommandSet& commands, CQuorelApp& app);
// The settings menu's dialogs (app/menus/settings_menu.cpp).
void addSettingsCommands(CommandSet& commands, CQuorelApp& app);

}  // namespace quorel
