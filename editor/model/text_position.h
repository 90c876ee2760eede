#pragma once

// A place in the program text: a line index and a column. The column is the index of the
// byte just before the caret: -1 is before the first byte, the line's text length - 1 is
// after its last byte. A range between two positions covers the bytes after the first
// column up to and including the second.

namespace editor {

struct TextPosition {
    int line = 0;
    int column = -1;

    friend bool operator==(const TextPosition&, const TextPosition&) = default;
    friend bool operator<(const TextPosition& a, const TextPosition& b)
    {
        return a.line < b.line || (a.line == b.line && a.column < b.column);
    }
};

}  // namespace editor
