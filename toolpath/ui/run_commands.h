#pragma once

// The tool-path view's runs: "向前模拟" (cmd::RunForward, Ctrl+H), "向后模拟" (cmd::RunBackward), "暂停" (cmd::Pause),
// "向前步" (cmd::StepForward), "向后步" (cmd::StepBack) and the toolbar slider "模拟速度" (cmd::SimulationSpeed), each enabled
// by the view's state.

#include "docview/command_set.h"

namespace toolpath {

class SimuView;

void RunCommands(quorel::CommandSet& commands, SimuView& view);

}  // namespace toolpath
