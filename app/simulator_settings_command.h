#pragma once

// "环境设置 → 程序模拟" (32988, the application's): the simulation settings sheet, whose
// values are stored in Simulator.ini for the next start. "视图 → 模拟器" (32950, the main
// frame's): the colours of the active tool-path view, for that view only.

#include "docview/command_set.h"

namespace settings {
struct SimulatorSettings;
}

namespace quorel {

class CQuorelApp;

void addSimulatorSettingsCommand(CommandSet& commands, CQuorelApp& app);
// Bound on the main frame's commands.
void addSimulatorColorsCommand(CommandSet& commands, CQuorelApp& app);

void OnSimulatorSettings(CQuorelApp& app);
void OnSimulatorColors(CQuorelApp& app);

// After the sheet's OK: the values written (the tool only when changed), then the restart
// message, or the failure without it (the old file stays); the active tool-path view
// holding a program is repainted either way.
void storeSimulatorSettings(CQuorelApp& app, const settings::SimulatorSettings& values, bool toolChanged);

}  // namespace quorel
