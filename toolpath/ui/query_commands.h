#pragma once

// The tool-path view's queries: "刀轨报告" (cmd::ToolPathReport, Ctrl+J), the modal report of the path,
// and "加工时间估算" (cmd::MachiningTime), the modeless machining-time window. Both ask a run to stop
// first, without a message.

#include "docview/command_set.h"

namespace toolpath {

class SimuView;

void QueryCommands(quorel::CommandSet& commands, SimuView& view);

// The handlers, as the commands run them.
void OnToolPathReport(SimuView& view);
void OnMachiningTime(SimuView& view);

}  // namespace toolpath
