#pragma once

// Writes rewritten lines back into a program text a batch at a time: one ReplaceLines
// call per run of consecutive changed lines, cut at about the size of a storage chunk.
// Writing line by line would rebuild a chunk for every line (400 000 SetLine calls take
// seconds); writing the whole program at once would hold a second copy of it.

#include "editor/model/program_text.h"

#include <string>
#include <vector>

namespace editor {

class CLineBatch {
public:
    explicit CLineBatch(CProgramText& text);
    CLineBatch(const CLineBatch&) = delete;
    CLineBatch& operator=(const CLineBatch&) = delete;

    // Queues the new text of line index, taking the string's contents (the string gets
    // an old buffer back for reuse). Lines come in increasing order; a gap or a full
    // batch writes the queued lines first. Views of the text's lines are invalid after
    // a call. Once a write failed, nothing more is written and the error is returned.
    TextError Put(int index, std::string& newText);
    // Writes what is queued; the text is complete after this.
    TextError Flush();
    TextError Error() const { return m_error; }
    // After a failed write: the first line that kept its old text (every queued line
    // from there on did); -1 while nothing failed.
    int FailedFrom() const { return m_error == TextError::None ? -1 : m_failedFrom; }

private:
    CProgramText& m_text;
    std::vector<std::string> m_lines;  // reused buffers; m_count of them are queued
    std::vector<std::string_view> m_views;
    std::size_t m_count = 0;
    std::size_t m_bytes = 0;
    int m_first = 0;
    int m_failedFrom = -1;
    TextError m_error = TextError::None;
};

}  // namespace editor
