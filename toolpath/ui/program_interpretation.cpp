#include "toolpath/ui/program_interpretation.h"

#include "nc/interpret.h"
#include "nc/nc_interpreter.h"
#include "nc/ui/interpret_with_progress.h"
#include "platform/progress.h"
#include "platform/ui/message_box.h"

namespace toolpath {

Interpretation InterpretProgram(nc::CNcInterpreter* interpreter, const nc::ProgramLines& lines,
                                nc::RunSettings settings, bool withProgress, QWidget* dialogParent)
{
    Interpretation outcome;
    if (interpreter == nullptr) {
        return outcome;
    }
    platform::ui::MessageBoxPrompt prompt;
    if (withProgress) {
        nc::ui::InterpretOutcome run = nc::ui::InterpretWithProgress(*interpreter, lines, settings, &prompt, dialogParent);
        outcome.cancelled = run.cancelled;
        outcome.ok = run.ok && !run.cancelled;
        if (outcome.ok) {
            outcome.records = std::move(run.results);
            outcome.extents = run.extents;
            outcome.pathKind = run.pathKind;
        }
        return outcome;
    }
    // On the UI thread: nothing else runs meanwhile, so there is nothing to cancel.
    platform::NullProgress progress;
    const auto definition = interpreter->Definition();
    nc::InterpretResult run = definition ? nc::Interpret(*definition, lines, settings, progress, prompt)
                                         : nc::InterpretBuiltin(lines, settings, progress, prompt);
    outcome.ok = run.ok;
    if (outcome.ok) {
        outcome.records = std::move(run.records);
        outcome.extents = run.extents;
        outcome.pathKind = run.pathKind;
    }
    return outcome;
}

}  // namespace toolpath
