#pragma once

// The cutting view's view changes: the seven standard views and fit turn the viewport and
// bring a full-quality frame; the rotate, pan, zoom and zoom-window modes arm the
// viewport's next left-button drag.

#include "docview/command_set.h"

namespace cutting {

class CSolidCutView;

void ViewChangeCommands(quorel::CommandSet& commands, CSolidCutView& view);

}  // namespace cutting
