#pragma once

// "刀轨报告": the envelope of the scene and, for each kind of move, its steps and length,
// with the totals, as GBK text (CR LF between lines, none after the last).

#include "nc/path_extents.h"
#include "nc/path_records.h"

#include <string>

namespace toolpath {

// sceneBox: the box the view fits (the path's, widened by the part while it is shown).
std::string BuildToolPathReport(const nc::PathRecordsView& records, const nc::PathExtents& sceneBox);

}  // namespace toolpath
