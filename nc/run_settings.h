#pragma once

// What a run takes from the application besides the program, its progress and its
// prompt: the two settings it reads.

#include "platform/progress.h"
#include "platform/user_prompt.h"

namespace nc {

struct RunSettings {
    // CheckGrammar: ask the program-error questions ("确定" goes on, "终止操作" ends the run).
    bool checkGrammar = false;
    // DecimalDot: a comma in a number is its decimal point.
    bool decimalComma = false;
};

}  // namespace nc
