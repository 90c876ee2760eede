#pragma once

// The search of the find and replace dialogs: line by line from the selection start's
// line and the dialog's own position in it, down or up, with or without case, and with
// "search all" once around the program. The dialog shows what the result asks for.

#include "editor/model/program_text.h"

#include <string_view>

namespace editor {

struct FindOptions {
    bool down = true;
    bool matchCase = true;
    bool searchAll = false;  // wrap at the ends
};

class CFindNext {
public:
    enum class Outcome {
        Nothing,     // no lines, or the start line lies outside the text
        Found,       // at line, column (the column before the match, as the caret takes it)
        EndReached,  // without search all: the last line (down) or the first (up)
        NotFound,    // with search all: one full pass without a match
    };
    struct Result {
        Outcome outcome = Outcome::Nothing;
        int line = 0;
        int column = -1;
        // The search went past its starting point after wrapping, or hit the end: the
        // "search complete" message is due (once).
        bool completed = false;
    };

    // A new search from the caret: the search position goes after column.
    void StartSearch(int line, int column);
    // The next match of pattern from line (the selection start's line).
    Result Next(const CProgramText& text, int line, std::string_view pattern, const FindOptions& options);

    int SearchPosition() const { return m_position; }

private:
    // True when the completion message is due at position p of line.
    bool passesStart(int p, int line, const FindOptions& options);

    int m_position = 0;
    int m_startLine = 0;
    int m_startColumn = -1;
    bool m_completed = true;  // the message is not due
};

}  // namespace editor
