// The replacements of the Replace dialog and their undo records.

#include "editor/model/line_batch.h"
#include "editor/model/text_editor.h"

#include "editor/text/replace_text.h"

#include <algorithm>

namespace editor {

// The replace-all record is pushed before any line changes, so AddReplaceAllEntry can append one
// entry per occurrence as lines are rewritten through the CLineBatch. Each entry keeps the bytes
// matched in the old line, so a case-insensitive match records the text exactly as it was.
int CTextEditor::ReplaceAll(std::string_view search, std::string_view replacement, bool matchCase, TextError* error)
{
    if (error != nullptr) {
        *error = TextError::None;
    }
    if (search.empty() || replacement.empty() || m_text.IsEmpty()) {
        return 0;
    }
    EndTypingRun();
    TrimRedoTail();
    PushReplaceAllRecord(std::string(search), std::string(replacement), matchCase);
    CLineBatch batch(m_text);
    std::vector<int> positions;
    int count = 0;
    const int lines = m_text.GetLineCount();
    for (int i = 0; i < lines; ++i) {
        const std::string_view line = m_text.Line(i);
        // positions receives the columns of the matches in the old line. A line for which nothing
        // is returned is not written and gets no entries.
        std::optional<std::string> replaced = ReplaceAllOccurrences(line, search, replacement, matchCase, positions);
        if (!replaced) {
            continue;
        }
        for (const int at : positions) {
            AddReplaceAllEntry(i, at, std::string(line.substr(static_cast<std::size_t>(at), search.size())));
        }
        count += static_cast<int>(positions.size());
        // A failed Put stops the loop; the outcome of the whole operation is then taken from Flush
        // below.
        if (batch.Put(i, *replaced) != TextError::None) {
            break;
        }
    }
    const TextError result = batch.Flush();
    if (result != TextError::None) {
        // Only the lines before the failed batch changed: the others' entries go.
        count = 0;
        if (m_undoPos >= 0 && m_undo[static_cast<std::size_t>(m_undoPos)].kind == undo_kind::kReplaceAll) {
            auto& entries = std::get<ReplaceAllRecord>(m_undo[static_cast<std::size_t>(m_undoPos)].data).entries;
            std::erase_if(entries, [&](const ReplaceAllEntry& e) { return e.line >= batch.FailedFrom(); });
            count = static_cast<int>(entries.size());
        }
        if (error != nullptr) {
            *error = result;
        }
    }
    AfterReplaceAllRewrite();
    CollapseOnCaret();
    return count;
}

bool CTextEditor::ReplaceOnLine(int line, int from, int to, std::string_view replacement)
{
    // Columns follow the caret convention: -1 is before the first byte, and column c is after byte
    // c. So from -1 and to 2 cover bytes 0 to 2, and found is the to - from = 3 bytes starting at
    // from + 1.
    if (line < 0 || line >= m_text.GetLineCount() || from < -1 || to < from || to > m_text.LastColumn(line)) {
        return false;
    }
    const std::string_view text = m_text.Line(line);
    std::string found(text.substr(static_cast<std::size_t>(from + 1), static_cast<std::size_t>(to - from)));
    const std::optional<std::string> replaced = ReplaceRange(text, from + 1, to + 1, replacement);
    if (!replaced || m_text.SetLine(line, *replaced) != TextError::None) {
        return false;
    }
    EndTypingRun();
    // The record is pushed only after SetLine succeeded, so a failed replace leaves the history
    // untouched.
    PushReplaceRecord({line, from}, std::move(found), std::string(replacement));
    m_text.RemeasureAll();
    m_caret = {line, from};
    m_selStart = m_caret;
    // The new selection runs from the column before the replacement to its last byte.
    m_selEnd = {line, from + static_cast<int>(replacement.size())};
    m_bSelCollapsed = false;
    return true;
}

}  // namespace editor
