#pragma once

// The cutting view's own copy of its settings: taken from the application's at the view's
// first show (the cutting tolerance at every load) and changed by 切削设置, the tool command
// and the speed slider; a fresh cut and the scene are prepared with them.

#include "cutting/part/stock_box_setting.h"
#include "settings/allowance_bands.h"
#include "tools/tool_record.h"

namespace cutting {

struct CutViewSettings {
    tools::ToolRecord tool;
    int speed = 0;  // the slider's refresh interval
    StockBoxSetting stockBoxSetting;
    float cutTolerance = 0.0f;
    float modelTolerance = 0.0f;
    float micron = 0.0f;  // the grid's smallest length in the unit shown
    bool showTool = false;
    bool spaceSaving = false;
    bool priority = false;  // analytic stamps first
    bool metric = true;
    bool toolTransparent = false;
    bool accelerate = false;
    bool loadProgress = false;  // the load interprets with the progress dialog
    settings::AllowanceBands bands;
};

// The layers the view asks the scene to show.
struct ShownLayers {
    bool blank = false;
    bool cutStock = false;
    bool part = false;
    bool allowance = false;
};

}  // namespace cutting
