#pragma once

// One interpretation of a program for the tool-path view, on the UI thread: with the
// progress dialog (the run on a worker, Cancel through its progress) or straight through
// the interpreter's definition. The view takes the records by move.

#include "nc/path_extents.h"
#include "nc/path_results.h"
#include "nc/program_lines.h"
#include "nc/run_settings.h"

class QWidget;

namespace nc {
class CNcInterpreter;
}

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

}  // namespace toolpath
