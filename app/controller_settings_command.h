#pragma once

// "环境设置 → 机床及控制系统" (32989): the machine-and-controller setup dialog, and the
// chosen definition stored in Simulator.ini for the next start.

#include "docview/command_set.h"

#include <QString>

namespace quorel {

class CQuorelApp;

void addControllerSettingsCommand(CommandSet& commands, CQuorelApp& app);

void OnControllerSettings(CQuorelApp& app);

// After the dialog's OK: a changed path is written and the user told to restart; an
// unchanged one writes nothing and says nothing.
void storeControllerChoice(CQuorelApp& app, const QString& path, bool changed);

}  // namespace quorel
