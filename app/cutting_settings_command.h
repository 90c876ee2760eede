#pragma once

// "环境设置 → 切削仿真" (33018, the application's): the cutting simulation settings sheet
// over what CuttingSetting.ini holds, its values stored there for the next start.

#include "docview/command_set.h"

namespace settings {
struct CuttingSettings;
}

namespace quorel {

class CQuorelApp;

void addCuttingSettingsCommand(CommandSet& commands, CQuorelApp& app);

void OnCuttingSettings(CQuorelApp& app);

// After the sheet's OK: the values written (the tool only when changed), then the restart
// message, or the failure without it (the old file stays).
void storeCuttingSettings(CQuorelApp& app, const settings::CuttingSettings& values, bool toolChanged);

}  // namespace quorel
