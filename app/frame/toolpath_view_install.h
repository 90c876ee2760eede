#pragma once

// Makes the tool-path view the middle column of every program window made from now on,
// its command set filled by the groups given (the view's own, and in tests theirs too).
// The program calls it once at start-up; without it a frame gets the stand-in.

#include "toolpath/ui/simu_view_commands.h"

#include "docview/command_set.h"

namespace toolpath {
class SimuView;
}

namespace quorel {

class CProgramDocTemplate;
class CQuorelApp;

void InstallToolpathView(CProgramDocTemplate& documents, CQuorelApp& app,
                         CommandGroups<toolpath::SimuView> groups = toolpath::SimuViewCommandGroups());

}  // namespace quorel
