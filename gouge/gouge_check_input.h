#pragma once

// What the tool-path view hands the gouge check when a check starts, by value: the
// interpreted program's records, the path's extents, the part and the tools, and the
// check settings.

#include "gouge/overcut_setting.h"
#include "nc/path_records.h"
#include "simulate/unit_circle_table.h"
#include "tools/tool_record.h"

#include <vector>

class QLTriangles;

namespace gouge {

struct GougeCheckInput {
    nc::PathRecordsView records;  // not owned; kept alive by the view through the check
    float fPathMaxX = 0.0f;
    float fPathMinX = 0.0f;
    float fPathMaxY = 0.0f;
    float fPathMinY = 0.0f;
    float fPartTopZ = 0.0f;  // the top of the part's bounding box
    // The current tool, simulator numbering (3 flat .. 7 chamfer).
    tools::ToolRecord tool;
    const simulate::UnitCircleTable* pUnitCircle = nullptr;
    QLTriangles* pPartTriangles = nullptr;  // not owned
    // The document's tool list, library numbering (0 flat .. 4 chamfer); read for the
    // grid margin only.
    const std::vector<tools::ToolRecord>* pToolList = nullptr;
    OverCutSetting setting;
    float fPartTolerance = 0.0f;  // the part's meshing tolerance
};

}  // namespace gouge
