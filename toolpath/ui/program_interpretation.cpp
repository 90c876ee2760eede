/*
 * Turns one interpreter run into an Interpretation. The run is either synchronous on the UI thread
 * or through the progress dialog. StartedInterpretation owns a dialog run together with the lines
 * and prompt it borrows, and Collect waits for that run once.
 */
#include "toolpath/ui/program_interpretation.h"

#include "nc/interpret.h"
#include "nc/nc_interpreter.h"
#include "nc/ui/interpret_with_progress.h"
#include "platform/progress.h"
#include "platform/ui/message_box.h"

namespace toolpath {

namespace {

// A cancelled run never counts as ok, even when the run itself reports ok. Records, extents and
// pathKind are copied only when ok, so otherwise they keep their defaults (records empty, pathKind
// 1).
Interpretation fromOutcome(nc::ui::InterpretOutcome run)
{
    Interpretation outcome;
    outcome.cancelled = run.cancelled;
    outcome.ok = run.ok && !run.cancelled;
    if (outcome.ok) {
        outcome.records = std::move(run.results);
        outcome.extents = run.extents;
        outcome.pathKind = run.pathKind;
    }
    return outcome;
}

}  // namespace

Interpretation InterpretProgram(nc::CNcInterpreter* interpreter, const nc::ProgramLines& lines,
                                nc::RunSettings settings, bool withProgress, QWidget* dialogParent)
{
    Interpretation outcome;
    // A null interpreter yields the default: not ok and not cancelled.
    if (interpreter == nullptr) {
        return outcome;
    }
    platform::ui::MessageBoxPrompt prompt;
    if (withProgress) {
        return fromOutcome(nc::ui::InterpretWithProgress(*interpreter, lines, settings, &prompt, dialogParent));
    }
    // On the UI thread: nothing else runs meanwhile, so there is nothing to cancel.
    platform::NullProgress progress;
    const auto definition = interpreter->Definition();
    // An interpreter with a definition runs that definition; without one, the built-in interpreter
    // runs. The null progress means this path can never report a cancel.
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

// Members are built in declaration order, so m_lines and m_prompt exist before the run takes
// *m_lines and &m_prompt.
StartedInterpretation::StartedInterpretation(nc::CNcInterpreter& interpreter,
                                             std::unique_ptr<const nc::ProgramLines> lines, nc::RunSettings settings,
                                             QWidget* dialogParent)
    : m_lines(std::move(lines)),
      m_run(std::make_unique<nc::ui::CInterpretRun>(interpreter, *m_lines, settings, &m_prompt, dialogParent))
{
}

StartedInterpretation::~StartedInterpretation()
{
    if (m_run != nullptr) {
        // The stop is requested before the run is destroyed, so a question it is asking ends with
        // its cancel answer instead of being torn down mid-prompt.
        m_prompt.RequestStop();
        m_run.reset();
    }
}

Interpretation StartedInterpretation::Collect()
{
    if (m_run == nullptr) {
        // A second Collect, or one after the run has been dropped, returns the default failed
        // Interpretation.
        return {};
    }
    Interpretation outcome = fromOutcome(m_run->Wait());
    m_run.reset();
    return outcome;
}

}  // namespace toolpath
