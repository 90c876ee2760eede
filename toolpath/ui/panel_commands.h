#pragma once

// The tool-path view's panel commands: "显示操作面板" (cmd::ShowSimPanel) shows the simulation panel,
// the toolbar's "显示层" (cmd::DisplayLayer) shows the current layer or all layers as chosen there;
// each enabled by the view's state.

#include "docview/command_set.h"

namespace toolpath {

class SimuView;

void PanelCommands(quorel::CommandSet& commands, SimuView& view);

}  // namespace toolpath
