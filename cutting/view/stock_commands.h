#pragma once

// The cutting view's "设置毛坯" group: "立方体" (32992) sets the blank by a reference point
// and sizes, "由零件包围盒" (33007) by the part's box with an allowance on every side.

#include "docview/command_set.h"

namespace cutting {

class CSolidCutView;

void StockCommands(quorel::CommandSet& commands, CSolidCutView& view);

}  // namespace cutting
