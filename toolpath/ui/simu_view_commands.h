#pragma once

// The command groups of the tool-path view: one file per menu group in this folder, each
// added by one line in SimuViewCommandGroups. The program installs them with the view's
// maker; tests add groups of their own beside them.

#include "docview/command_set.h"

namespace toolpath {

class SimuView;

quorel::CommandGroups<SimuView> SimuViewCommandGroups();

}  // namespace toolpath
