// Undo and redo of the recorded editing actions.

#include "editor/model/text_editor.h"

#include "editor/model/line_batch.h"
#include "editor/model/line_strings.h"

#include <algorithm>
#include <vector>

namespace editor {
namespace {

// Moves p along its own line by a byte count and never changes the line: {3, 4} advanced by 5
// gives {3, 9}, so a range built with it spans only bytes within that line.
TextPosition advanced(TextPosition p, std::size_t bytes) { return {p.line, p.column + static_cast<int>(bytes)}; }

// The replaced occurrences of each line, lines in order (replace all records them so),
// each with the column it has after the replace-all.
template <class Visit>
void forEachReplacedLine(const ReplaceAllRecord& record, Visit&& visit)
{
    // Pointers are sorted rather than the entries themselves, so the record stays as recorded and
    // nothing is copied.
    std::vector<const ReplaceAllEntry*> entries;
    entries.reserve(record.entries.size());
    for (const ReplaceAllEntry& entry : record.entries) {
        entries.push_back(&entry);
    }
    // The sort is stable, so occurrences of one line keep their recorded left-to-right order,
    // which the column shift below relies on.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ReplaceAllEntry* a, const ReplaceAllEntry* b) { return a->line < b->line; });
    std::vector<std::pair<int, const ReplaceAllEntry*>> occurrences;
    for (std::size_t i = 0; i < entries.size();) {
        const int line = entries[i]->line;
        occurrences.clear();
        // shift is the growth of the line caused by the earlier occurrences on it, so a recorded
        // column plus shift is where the occurrence stands after the replace-all.
        int shift = 0;
        for (; i < entries.size() && entries[i]->line == line; ++i) {
            occurrences.emplace_back(entries[i]->column + shift, entries[i]);
            // With replacement "XYZ" and matched "A" at recorded columns 2 and 6, the first stays
            // at 2 and the second moves to 6 + (3 − 1) = 8.
            shift += static_cast<int>(record.replacement.size()) - static_cast<int>(entries[i]->matched.size());
        }
        // The occurrences vector is cleared and reused for the next line, so visit must not keep a
        // reference to it.
        visit(line, occurrences);
    }
}

}  // namespace

// An occurrence whose replacement bytes are no longer at its column is left untouched, and a line
// that no longer exists is skipped.
void CTextEditor::UndoReplaceAll(const ReplaceAllRecord& record)
{
    // Exactly the replaced occurrences go back, right to left within each line; the lines
    // are written a batch at a time.
    CLineBatch batch(m_text);
    // One buffer serves every line, so a line's copy costs no new allocation once the buffer is
    // large enough.
    std::string text;
    forEachReplacedLine(record, [&](int line, const auto& occurrences) {
        if (line < 0 || line >= m_text.GetLineCount()) {
            return;
        }
        text.assign(m_text.Line(line));
        // Right to left, because restoring an occurrence changes the line only at and after its
        // column, so the columns of the occurrences left of it stay correct.
        for (auto it = occurrences.rbegin(); it != occurrences.rend(); ++it) {
            const auto at = static_cast<std::size_t>(it->first);
            if (text.compare(at, record.replacement.size(), record.replacement) == 0) {
                text.replace(at, record.replacement.size(), it->second->matched);
            }
        }
        batch.Put(line, text);
    });
    // The batch is flushed before the caret is clamped, since AfterReplaceAllRewrite reads line
    // lengths from m_text.
    batch.Flush();
    AfterReplaceAllRewrite();
}

void CTextEditor::RedoReplaceAll(const ReplaceAllRecord& record)
{
    CLineBatch batch(m_text);
    std::string text;
    forEachReplacedLine(record, [&](int line, const auto& occurrences) {
        if (line < 0 || line >= m_text.GetLineCount()) {
            return;
        }
        text.assign(m_text.Line(line));
        // Left to right: the text before each occurrence is already as the replace-all left it.
        for (const auto& [column, entry] : occurrences) {
            const auto at = static_cast<std::size_t>(column);
            if (text.compare(at, entry->matched.size(), entry->matched) == 0) {
                text.replace(at, entry->matched.size(), record.replacement);
            }
        }
        batch.Put(line, text);
    });
    batch.Flush();
    AfterReplaceAllRewrite();
}

// Shared by undo and redo of replace-all, whose rewrites change line lengths without moving the
// caret.
void CTextEditor::AfterReplaceAllRewrite()
{
    m_text.RemeasureAll();
    // The caret stays on its line, within the line's new length.
    if (m_caret.line >= 0 && m_caret.line < m_text.GetLineCount()) {
        // Only the column is clamped: a caret at column 20 on a line whose last column is now 12
        // moves to 12; a caret on a line out of range is left as it is.
        m_caret.column = std::min(m_caret.column, m_text.LastColumn(m_caret.line));
    }
}

void CTextEditor::RestoreLines(const std::vector<std::string>& lines)
{
    // The views point into lines, which must stay alive for the ReplaceLines call.
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    m_text.ReplaceLines(0, m_text.GetLineCount(), views);
    m_text.RemeasureAll();
    m_caret = {0, -1};
    m_selStart = {0, -1};
    m_selEnd.line = -1;
    m_bSelCollapsed = true;
}

bool CTextEditor::Undo()
{
    // m_undoPos is the index of the last record done; -1 means nothing is left to undo.
    if (m_undoPos < 0) {
        return false;
    }
    EndTypingRun();
    const UndoRecord& record = m_undo[static_cast<std::size_t>(m_undoPos)];
    switch (record.kind) {
    // Undo of typing removes what the run inserted between start and end, puts the caret at start,
    // and then puts back the bytes the run removed.
    case undo_kind::kTyping: {
        const auto& typing = std::get<TypingRecord>(record.data);
        if (typing.start != typing.end) {
            DeleteRange(typing.start, typing.end);
        }
        m_caret = typing.start;
        if (!typing.deleted.empty()) {
            InsertText(typing.start, typing.deleted);
        }
        break;
    }
    // The removed text goes back at the deletion's first position.
    case undo_kind::kDelete: {
        const auto& range = std::get<EditRangeRecord>(record.data);
        InsertText(range.first, range.text);
        break;
    }
    case undo_kind::kPaste: {
        const auto& range = std::get<EditRangeRecord>(record.data);
        // An empty paste left equal positions and has nothing to remove.
        if (range.first != range.second) {
            DeleteRange(range.first, range.second);
        }
        break;
    }
    case undo_kind::kReplace: {
        const auto& replace = std::get<ReplaceRecord>(record.data);
        // Removes the replacement's bytes after at and puts the found text back: at {2, 4} with
        // replacement "G01" deletes {2, 4} to {2, 7}.
        DeleteRange(replace.at, advanced(replace.at, replace.replacement.size()));
        InsertText(replace.at, replace.found);
        break;
    }
    case undo_kind::kReplaceAll:
        UndoReplaceAll(std::get<ReplaceAllRecord>(record.data));
        break;
    // An NC function record restores the lines saved before the function ran; a record of any
    // other unlisted kind makes undo fail with m_undoPos unchanged.
    default:
        if (const auto* nc = std::get_if<NcFunctionRecord>(&record.data)) {
            RestoreLines(nc->lines);
            break;
        }
        return false;
    }
    // m_undoPos moves only after a record was undone, so a failed undo can be retried.
    --m_undoPos;
    if (record.kind == undo_kind::kTyping || record.kind == undo_kind::kReplace || record.kind == undo_kind::kReplaceAll) {
        CollapseOnCaret();
    }
    return true;
}

bool CTextEditor::Redo()
{
    if (!CanRedo()) {
        return false;
    }
    EndTypingRun();
    // The record to redo is the one right after the last record done.
    ++m_undoPos;
    const UndoRecord& record = m_undo[static_cast<std::size_t>(m_undoPos)];
    switch (record.kind) {
    case undo_kind::kTyping: {
        const auto& typing = std::get<TypingRecord>(record.data);
        // Removes what lies between origin and start, the selection the run replaced and the bytes
        // it erased backwards, before typing the run's bytes again at start.
        if (typing.origin != typing.start) {
            DeleteRange(typing.origin, typing.start);
        }
        m_caret = typing.start;
        if (!typing.typed.empty()) {
            InsertText(typing.start, typing.typed);
        }
        break;
    }
    case undo_kind::kDelete: {
        const auto& range = std::get<EditRangeRecord>(record.data);
        DeleteRange(range.first, range.second);
        break;
    }
    case undo_kind::kPaste: {
        // Exactly what the paste inserted: without the text's final line break.
        const auto& range = std::get<EditRangeRecord>(record.data);
        const std::string_view text = WithoutFinalLineBreak(range.text);
        if (!text.empty()) {
            InsertText(range.first, text);
        }
        break;
    }
    case undo_kind::kReplace: {
        const auto& replace = std::get<ReplaceRecord>(record.data);
        // Removes the found bytes after at and inserts the replacement: found "X10" at {5, 2}
        // deletes {5, 2} to {5, 5}.
        DeleteRange(replace.at, advanced(replace.at, replace.found.size()));
        InsertText(replace.at, replace.replacement);
        break;
    }
    case undo_kind::kReplaceAll:
        RedoReplaceAll(std::get<ReplaceAllRecord>(record.data));
        break;
    default:
        // Redo of an NC function runs it again through the callback with the saved kind and
        // parameters; without a callback the text stays as is, but the caret and selection are
        // still reset, and the record counts as redone.
        if (const auto* nc = std::get_if<NcFunctionRecord>(&record.data)) {
            if (m_rerunNcFunction) {
                m_rerunNcFunction(record.kind, nc->parameters, *this);
            }
            m_caret = {0, -1};
            m_selStart = {0, -1};
            m_selEnd.line = -1;
            m_bSelCollapsed = true;
        }
        break;
    }
    if (record.kind == undo_kind::kTyping || record.kind == undo_kind::kReplace || record.kind == undo_kind::kReplaceAll) {
        CollapseOnCaret();
    }
    return true;
}

void CTextEditor::PushReplaceRecord(TextPosition at, std::string found, std::string replacement)
{
    PushRecord(undo_kind::kReplace, ReplaceRecord{at, std::move(found), std::move(replacement)});
}

void CTextEditor::PushReplaceAllRecord(std::string find, std::string replacement, bool caseSensitive)
{
    // The record starts with no entries; AddReplaceAllEntry fills them in as the replace-all finds
    // occurrences.
    PushRecord(undo_kind::kReplaceAll, ReplaceAllRecord{std::move(find), std::move(replacement), caseSensitive, {}});
}

void CTextEditor::AddReplaceAllEntry(int line, int column, std::string matched)
{
    // An entry is kept only while the last record done is a replace-all, so entries must be added
    // after PushReplaceAllRecord and before any other record is pushed; otherwise they are
    // dropped.
    if (m_undoPos < 0 || m_undo[static_cast<std::size_t>(m_undoPos)].kind != undo_kind::kReplaceAll) {
        return;
    }
    std::get<ReplaceAllRecord>(m_undo[static_cast<std::size_t>(m_undoPos)].data)
        .entries.push_back(ReplaceAllEntry{line, column, std::move(matched)});
}

void CTextEditor::Reset()
{
    // The callback is moved out before the assignment overwrites it and put back afterwards, so
    // only it outlives the reset; everything else returns to what a new editor with the same
    // limits holds.
    NcFunctionRerun rerun = std::move(m_rerunNcFunction);
    *this = CTextEditor(m_text.Limits());
    m_rerunNcFunction = std::move(rerun);
}

// true lets the NC function run; false means it must not run, because the text is empty or the
// user declined an irreversible run.
bool CTextEditor::BeginNcFunctionUndo(int kind, const std::function<bool()>& askIrreversible)
{
    if (m_text.IsEmpty()) {
        return false;
    }
    EndTypingRun();
    constexpr int kUnrecordedFrom = 1000;
    // From 1000 lines on no snapshot is taken: with 999 lines the text is saved, with 1000 the
    // user is asked; a null askIrreversible proceeds without asking, and the history is cleared so
    // nothing before the function can be undone either.
    if (m_text.GetLineCount() >= kUnrecordedFrom) {
        if (askIrreversible && !askIrreversible()) {
            return false;
        }
        ClearUndoHistory();
        return true;
    }
    TrimRedoTail();
    NcFunctionRecord record;
    // Every line is copied into the record, which RestoreLines puts back on undo.
    m_text.ForEachLine([&](std::string_view line) { record.lines.emplace_back(line); });
    PushRecord(kind, std::move(record));
    return true;
}

void CTextEditor::SetNcFunctionParameters(int kind, std::vector<double> parameters)
{
    // Parameters go only into the last record done, and only when it has the same kind and holds
    // an NC function snapshot; otherwise they are dropped.
    if (m_undoPos < 0 || m_undo[static_cast<std::size_t>(m_undoPos)].kind != kind) {
        return;
    }
    if (auto* nc = std::get_if<NcFunctionRecord>(&m_undo[static_cast<std::size_t>(m_undoPos)].data)) {
        nc->parameters = std::move(parameters);
    }
}

}  // namespace editor
