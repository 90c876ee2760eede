#pragma once

// Which of the cutting view's modeless windows, the section window and the query window,
// a command leaves open. The child frame asks the view before every command; every command
// not in the table closes both (ending the section and the query first, unless the command
// ends the simulation).

namespace cutting {

struct QueryWindowsKept {
    bool section = false;
    bool query = false;
};

// The ids from first to last keep the windows marked.
struct QueryWindowRule {
    int first;
    int last;
    QueryWindowsKept kept;
};

QueryWindowsKept QueryWindowsKeptBy(int command);

}  // namespace cutting
