#pragma once

// One interpretation of a program for the tool-path view, on the UI thread: with the
// progress dialog (the run on a worker, Cancel through its progress) or straight through
// the interpreter's definition. The view takes the records by move. A run with the dialog
// can also start at once and be collected later, so that the view's column, window and GL
// context come up while the worker reads the program.

#include "nc/path_extents.h"
#include "nc/path_results.h"
#include "nc/program_lines.h"
#include "nc/run_settings.h"
#include "platform/ui/message_box.h"

#include <memory>

class QWidget;

namespace nc {
class CNcInterpreter;
namespace ui {
class CInterpretRun;
}
}  // namespace nc

namespace toolpath {

struct Interpretation {
    bool ok = false;
    bool cancelled = false;
    nc::PathResults records;  // empty unless ok
    nc::PathExtents extents;
    int pathKind = 1;
};

// Without an interpreter the run counts as failed. The interpreter's own messages and
// questions go to message boxes; a cancel says nothing.
Interpretation InterpretProgram(nc::CNcInterpreter* interpreter, const nc::ProgramLines& lines,
                                nc::RunSettings settings, bool withProgress, QWidget* dialogParent);

// A run with the progress dialog, started when made. Collect once, on the UI thread; a run
// dropped before it is collected is cancelled, and a question it is asking gets its cancel
// answer.
class StartedInterpretation {
public:
    StartedInterpretation(nc::CNcInterpreter& interpreter, std::unique_ptr<const nc::ProgramLines> lines,
                          nc::RunSettings settings, QWidget* dialogParent);
    ~StartedInterpretation();
    StartedInterpretation(const StartedInterpretation&) = delete;
    StartedInterpretation& operator=(const StartedInterpretation&) = delete;

    // Events are handled until the run ends.
    Interpretation Collect();

private:
    std::unique_ptr<const nc::ProgramLines> m_lines;
    platform::ui::MessageBoxPrompt m_prompt;
    std::unique_ptr<nc::ui::CInterpretRun> m_run;  // last: goes before the lines and the prompt
};

}  // namespace toolpath
