#pragma once

// What a run takes from the application besides the program: the two settings it reads
// and the caller's channels for progress and questions. Any may be absent.

#include "platform/progress.h"
#include "platform/user_prompt.h"

namespace nc {

struct RunSettings {
    // CheckGrammar: ask the program-error questions ("确定" goes on, "终止操作" ends the run).
    bool checkGrammar = false;
    // DecimalDot: a comma in a number is its decimal point.
    bool decimalComma = false;
    // Range = number of lines at the start, position = line index, at most every few
    // milliseconds; cancelled() stops the run before its next line.
    platform::IProgress* progress = nullptr;
    // Program-error questions and the too-large and out-of-memory messages. Without it
    // questions go on, as "确定" would.
    platform::IUserPrompt* prompt = nullptr;
};

}  // namespace nc
