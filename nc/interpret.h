#pragma once

// The interpreter's core: one run turns program lines into move records. A run owns all
// of its state; the definition and the lines are only read, so runs on several threads
// at once may share one definition.

#include "nc/controller_model.h"
#include "nc/path_extents.h"
#include "nc/path_results.h"
#include "nc/program_lines.h"
#include "nc/run_settings.h"

#include "platform/progress.h"
#include "platform/user_prompt.h"

namespace nc {

struct InterpretResult {
    // True when the run made at least one path item (or ended at the program end
    // marker). A failed run keeps the records it made; one that fails before its pass
    // has none.
    bool ok = false;
    PathResults records;
    PathExtents extents;
    int pathKind = 1;  // 1 or 2
};

// Runs the program with the definition's tables. Progress: range = number of lines,
// position = line index, a few times a second; once cancelled the run ends before its
// next line. Questions and the too-large and out-of-memory messages go to prompt.
InterpretResult Interpret(const ControllerModel& definition, const ProgramLines& lines, RunSettings settings,
                          platform::IProgress& progress, platform::IUserPrompt& prompt);

// The same for the built-in generic dialect, used when no definition could be loaded.
InterpretResult InterpretBuiltin(const ProgramLines& lines, RunSettings settings, platform::IProgress& progress,
                                 platform::IUserPrompt& prompt);

// The greatest byte length among the lines (up to a NUL); 0 for no lines.
std::size_t LongestLineLength(const ProgramLines& lines);

// A run nobody answers: every question goes on, as "确定" would, and messages are dropped.
class GoOnPrompt final : public platform::IUserPrompt {
public:
    void message(std::string_view, platform::MessageIcon) override {}
    int choose(std::string_view, platform::MessageIcon, std::span<const std::string>, int) override { return 0; }
};

}  // namespace nc
