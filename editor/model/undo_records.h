#pragma once

// The editor's undo history: one record per editing action, named by the command that
// caused it, holding what undo and redo need.

#include "editor/model/text_position.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace editor {

// Record kinds: the command ids of the actions.
namespace undo_kind {
inline constexpr int kTyping = 258;
inline constexpr int kDelete = 32844;
inline constexpr int kPaste = 57637;
inline constexpr int kReplace = 57641;
inline constexpr int kReplaceAll = 1052;
}  // namespace undo_kind

// A run of typed characters: what it inserted between start and end, and what it removed.
struct TypingRecord {
    TextPosition origin;  // where the run began (the later corner of a replaced selection)
    TextPosition end;     // the caret after the last character
    TextPosition start;   // the earliest position the run reached
    std::string typed;    // the bytes the run inserted, Enter as CR LF, Tab as four spaces
    std::string deleted;  // the bytes the run removed, in text order
};

// A deletion (positions bound the removed text) or a paste (anchor and end of the pasted
// text, and the clipboard text as it was).
struct EditRangeRecord {
    TextPosition first;
    TextPosition second;
    std::string text;
};

// One replacement of the Replace dialog.
struct ReplaceRecord {
    TextPosition at;
    std::string found;
    std::string replacement;
};

// One replaced occurrence of a replace-all: its line, its column in the line before the
// replace-all, and the bytes it replaced.
struct ReplaceAllEntry {
    int line = 0;
    int column = 0;
    std::string matched;
};

struct ReplaceAllRecord {
    std::string find;
    std::string replacement;
    bool caseSensitive = false;
    std::vector<ReplaceAllEntry> entries;  // every replaced occurrence, in text order
};

// The text before an NC function, line by line, and the parameters it ran with.
struct NcFunctionRecord {
    std::vector<std::string> lines;
    std::vector<double> parameters;
};

struct UndoRecord {
    int kind = 0;
    std::variant<TypingRecord, EditRangeRecord, ReplaceRecord, ReplaceAllRecord, NcFunctionRecord> data;
};

}  // namespace editor
