#pragma once

// A long interpretation with its progress dialog: the run works on a worker thread while
// the UI thread shows CLoadProgressDlg and goes on handling events (questions the run asks
// through the prompt included). Cancel stops the run; nothing is handed on then and
// nothing is said.

#include "nc/nc_interpreter.h"

#include <memory>
#include <thread>

class QEventLoop;
class QWidget;

namespace nc::ui {

class CLoadProgressDlg;
class LoadProgress;

struct InterpretOutcome {
    bool ok = false;
    bool cancelled = false;
    PathResults results;  // empty when cancelled
    PathExtents extents;
    int pathKind = 1;
};

// A run started now and collected later, so that the UI thread can do other work while
// the worker interprets (a view's window and GL context coming up). The dialog shows from
// the start. Made and waited for on the UI thread; the lines, the interpreter and the
// prompt must outlive it. A run dropped before it is collected is cancelled and its
// worker joined.
class CInterpretRun {
public:
    CInterpretRun(CNcInterpreter& interpreter, const ProgramLines& lines, RunSettings settings,
                  platform::IUserPrompt* prompt = nullptr, QWidget* parent = nullptr);
    ~CInterpretRun();
    CInterpretRun(const CInterpretRun&) = delete;
    CInterpretRun& operator=(const CInterpretRun&) = delete;

    // Once: events handled until the run has ended, then the dialog hidden.
    InterpretOutcome Wait();

private:
    CNcInterpreter& m_interpreter;
    std::unique_ptr<CLoadProgressDlg> m_dialog;
    std::unique_ptr<LoadProgress> m_progress;
    QEventLoop* m_waiting = nullptr;  // the loop of Wait, while it runs
    bool m_ended = false;             // the worker's end has reached the UI thread
    bool m_ok = false;                // written by the worker, read after the join
    std::jthread m_worker;            // last: joined before the rest goes
};

// Call on the UI thread. The run's progress is the dialog's; the prompt, when given,
// must answer from any thread (platform::ui::MessageBoxPrompt does).
InterpretOutcome InterpretWithProgress(CNcInterpreter& interpreter, const ProgramLines& lines, RunSettings settings,
                                       platform::IUserPrompt* prompt = nullptr, QWidget* parent = nullptr);

}  // namespace nc::ui
