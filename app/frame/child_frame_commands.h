#pragma once

// The child frame's own commands: starting and ending the two simulations.

#include "docview/command_set.h"

namespace quorel {

class CChildFrame;

void addChildFrameCommands(CommandSet& commands, CChildFrame& frame);

}  // namespace quorel
