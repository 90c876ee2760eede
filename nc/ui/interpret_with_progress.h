#pragma once

// A long interpretation with its progress dialog: the run works on a worker thread while
// the UI thread shows CLoadProgressDlg and goes on handling events (questions the run asks
// through the prompt included). Cancel stops the run; nothing is handed on then and
// nothing is said.

#include "nc/nc_interpreter.h"

class QWidget;

namespace nc::ui {

struct InterpretOutcome {
    bool ok = false;
    bool cancelled = false;
    PathResults results;  // empty when cancelled
    PathExtents extents;
    int pathKind = 1;
};

// Call on the UI thread. The run's progress is the dialog's; the prompt, when given,
// must answer from any thread (platform::ui::MessageBoxPrompt does).
InterpretOutcome InterpretWithProgress(CNcInterpreter& interpreter, const ProgramLines& lines, RunSettings settings,
                                       platform::IUserPrompt* prompt = nullptr, QWidget* parent = nullptr);

}  // namespace nc::ui
