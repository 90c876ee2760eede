#pragma once

// The tool-path view's screen commands: "屏幕距离" (cmd::ScreenDistance), the distance between two
// points clicked on the view plane; "刷新" (cmd::RefreshView), the view drawn again; "保存为位图"
// (cmd::SaveAsPicture), what the view shows written as a JPG, BMP, JP2, PNG, JPC or TIF picture. The
// route disables them during a run; called then, the distance asks the run to stop
// silently and the other two say it must stop first.

#include "docview/command_set.h"

namespace toolpath {

class SimuView;

void ScreenCommands(quorel::CommandSet& commands, SimuView& view);

// The handlers, as the commands run them.
void OnScreenDistance(SimuView& view);
void OnRefresh(SimuView& view);
void OnSavePicture(SimuView& view);

}  // namespace toolpath
