#pragma once

// The cutting view's run group: "开始" (33010) starts the cut, "停止" (33009) stops it,
// "切削重置" (33012) resets it without a question, and the toolbar's "切削速度" slider
// (33014) sets the refresh interval, of a running cut too.

#include "docview/command_set.h"

namespace cutting {

class CSolidCutView;

void CutRunCommands(quorel::CommandSet& commands, CSolidCutView& view);

}  // namespace cutting
