#pragma once

// The tool-path view's view changes as commands: the seven standard views, fit, and the
// rotate, pan, zoom and zoom-window mouse modes, each enabled by the view's rule.

#include "docview/command_set.h"

namespace toolpath {

class SimuView;

void AddViewChangeCommands(quorel::CommandSet& commands, SimuView& view);

}  // namespace toolpath
