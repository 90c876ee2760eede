#pragma once

// The cutting view's "显示" group: "毛胚模型" (33006), "零件模型" (33003) and "切削模型"
// (33002) show or hide the blank, the part and the cut stock, each checked while shown.
// The part needs an imported part and the cut stock a stock grid; each says so otherwise.

#include "docview/command_set.h"

namespace cutting {

class CSolidCutView;

void LayerCommands(quorel::CommandSet& commands, CSolidCutView& view);

}  // namespace cutting
