#pragma once

// The tool-path view's runs: "向前模拟" (32880, Ctrl+H), "向后模拟" (32877), "暂停" (32878),
// "向前步" (32881), "向后步" (32876) and the toolbar slider "模拟速度" (32862), each enabled
// by the view's state.

#include "docview/command_set.h"

namespace toolpath {

class SimuView;

void RunCommands(quorel::CommandSet& commands, SimuView& view);

}  // namespace toolpath
