#pragma once

// Makes the cutting view the third column of every program window made from now on, its
// command set filled by the groups given (the view's own, and in tests theirs too), and
// gives the documents the cutting menu's part commands. The program calls it once at
// start-up; without it a frame gets the stand-in.

#include "cutting/view/solid_cut_view_commands.h"

#include "docview/command_set.h"

namespace quorel {

class CProgramDocTemplate;
class CQuorelApp;

void InstallCuttingView(CProgramDocTemplate& documents, CQuorelApp& app,
                        quorel::CommandGroups<cutting::CSolidCutView> groups = cutting::SolidCutViewCommandGroups());

}  // namespace quorel
