#pragma once

// The cutting view's "查询" group and its allowance map: "点信息" (33026), "距离" (33022),
// "表面积" (33023) and "体积" (33024) open the query dialog on the cut stock; "加工余量"
// (33017) shows or hides the machining allowance, checked while shown.

#include "docview/command_set.h"

namespace cutting {

class CSolidCutView;

void QueryCommands(quorel::CommandSet& commands, CSolidCutView& view);

}  // namespace cutting
