// Typing into the text: characters, Backspace, Enter and Tab, the typing run that gathers
// them into one undo record, and the caret keys.

#include "editor/model/gbk_caret.h"
#include "editor/model/text_editor.h"

#include <algorithm>

namespace editor {
namespace {

constexpr unsigned char kBackspace = 8;
constexpr unsigned char kTab = 9;
constexpr unsigned char kEnter = 13;

// True for bytes that change nothing: every byte below 0x20 except 8, 9 and 13, plus 0x7F. For
// example, 10 is ignored while 13 splits the line.
bool isIgnoredControl(unsigned char c)
{
    return (c < 0x20 && c != kBackspace && c != kTab && c != kEnter) || c == 0x7F;
}

}  // namespace

// Gives an empty text its first, empty line, so that typing and pasting have a line to write into.
// The caret's column is left unchanged.
bool CTextEditor::EnsureFirstLine()
{
    // Both conditions must hold: a text flagged as holding text but having no lines still gets a
    // line inserted.
    if (m_bHasText && m_text.GetLineCount() > 0) {
        return true;
    }
    const std::string_view empty;
    if (m_text.InsertLines(0, std::span(&empty, 1)) != TextError::None) {
        return false;
    }
    m_bHasText = true;
    m_caret.line = 0;
    return true;
}

// Ending a run only resets run state. The records already pushed stay in the history, and the next
// typed byte begins a record of its own.
void CTextEditor::EndTypingRun()
{
    m_bNewRun = true;
    m_strRunDeleted.clear();
    m_runRecord = -1;
}

// The record starts with empty typed text and the bytes the run has deleted so far.
// AppendToTypingRecord then refreshes end, start, typed and deleted after each keystroke.
void CTextEditor::BeginTypingRecord()
{
    const std::size_t before = m_undo.size();
    PushRecord(undo_kind::kTyping, TypingRecord{m_runOrig, m_caret, m_runStart, {}, m_strRunDeleted});
    // When the record could not be made, this run records nothing.
    m_runRecord = m_undo.size() > before ? m_undoPos : -1;
}

void CTextEditor::AppendToTypingRecord(unsigned char c, int removedFromTyped)
{
    // Only the record this run began takes its characters.
    if (m_runRecord < 0 || m_runRecord != m_undoPos || m_undo[static_cast<std::size_t>(m_runRecord)].kind != undo_kind::kTyping) {
        return;
    }
    auto& record = std::get<TypingRecord>(m_undo[static_cast<std::size_t>(m_runRecord)].data);
    record.end = m_runEnd;
    record.start = m_runStart;
    record.deleted = m_strRunDeleted;
    switch (c) {
    case kBackspace:
        // A Backspace inside the run's typed text drops removedFromTyped bytes from the end of
        // typed, clamped to its size. For example, 4 typed bytes ending in a double-byte character
        // lose 2 and keep 2. A removal before the run start arrives with 0 and changes only
        // deleted.
        record.typed.erase(record.typed.size() - std::min<std::size_t>(static_cast<std::size_t>(removedFromTyped), record.typed.size()));
        break;
    case kEnter:
        record.typed += "\r\n";
        break;
    case kTab:
        record.typed += "    ";
        break;
    default:
        record.typed += static_cast<char>(c);
        break;
    }
}

// Removes the byte or double-byte character before the caret, or joins the line to the one above
// when the caret is at column -1. Text typed in this run is reported through removedFromTyped.
// Text from before the run start is prepended to m_strRunDeleted instead, and m_runStart moves
// back over it.
bool CTextEditor::Backspace(bool& endsRun, int& removedFromTyped)
{
    const std::string line(m_text.Line(m_caret.line));
    // Decided before the edit: a caret at or before the run start means the removed bytes predate
    // this run.
    const bool atOrBeforeStart =
        m_caret.line < m_runStart.line || (m_caret.line == m_runStart.line && m_caret.column <= m_runStart.column);
    if (m_caret.column >= 0) {
        const int col = m_caret.column;
        int from = col;
        int count = 1;
        // The caret column is the index of the byte just before the caret. A high byte there with
        // a byte before it is taken as the second half of a pair. For example, a caret at column 5
        // on a high byte removes bytes 4 and 5.
        if (static_cast<unsigned char>(line[static_cast<std::size_t>(col)]) >= 0x80 && col > 0) {
            from = col - 1;
            count = 2;
        }
        // Two bytes that would take half of a GB2312 character take only the byte before
        // the caret.
        if (count == 2 && SplitsGb2312(line, col - 2)) {
            from = col;
            count = 1;
        }
        const std::string removed = line.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
        std::string changed = line;
        changed.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
        if (m_text.SetLine(m_caret.line, changed) != TextError::None) {
            return false;
        }
        // The caret lands before the first removed byte: with from at 4, it goes to column 3.
        m_caret.column = from - 1;
        if (atOrBeforeStart) {
            m_strRunDeleted.insert(0, removed);
            m_runStart = m_caret;
        } else {
            removedFromTyped = count;
        }
    } else {
        const int previous = m_caret.line - 1;
        const std::string joined = std::string(m_text.Line(previous)) + line;
        // Taken before the join: the old last column of the line above is where the caret lands,
        // between the two joined parts.
        const int joinColumn = m_text.LastColumn(previous);
        const std::string_view view(joined);
        if (m_text.ReplaceLines(previous, 2, std::span(&view, 1)) != TextError::None) {
            return false;
        }
        m_caret = {previous, joinColumn};
        // Joined at or before the run start: the caret line was the start line or earlier.
        if (previous + 1 <= m_runStart.line) {
            m_strRunDeleted.insert(0, "\r\n");
            m_runStart = m_caret;
            // The next keystroke starts a new record once a line break from before the run has
            // been removed.
            endsRun = true;
        } else {
            // The line break removed was typed in this run, where Enter appended it to typed as
            // two bytes, so two come off.
            removedFromTyped = 2;
        }
    }
    m_text.RemeasureAll();
    return true;
}

// Each accepted byte first trims the redo tail. It then continues the current typing record or
// begins a new one, applies the edit, and rewrites that record through AppendToTypingRecord. A
// selection is deleted first, and its text becomes the run's deleted bytes, so the deletion and
// the typed byte land in one record.
CTextEditor::TypeResult CTextEditor::TypeCharacter(unsigned char c)
{
    if (isIgnoredControl(c)) {
        return TypeResult::Ignored;
    }
    TrimRedoTail();
    bool replaced = false;
    if (HasSelection() && m_text.IsValidPosition(m_selStart) && m_text.IsValidPosition(m_selEnd)) {
        m_bNewRun = true;
        m_runRecord = -1;
        const TextPosition later = std::max(m_selStart, m_selEnd);
        const TextPosition earlier = std::min(m_selStart, m_selEnd);
        m_selStart = later;
        m_selEnd = earlier;
        std::optional<std::string> removed = m_text.ExtractText(later, earlier);
        if (!removed || !DeleteRange(later, earlier)) {
            return TypeResult::Ignored;
        }
        // The removed selection becomes the run's deleted bytes. m_runOrig keeps the later end of
        // the selection, and m_runStart keeps the earlier one, where the new text begins.
        m_strRunDeleted = std::move(*removed);
        m_runOrig = later;
        m_runStart = earlier;
        replaced = true;
    }
    if (!m_bHasText && !EnsureFirstLine()) {
        return TypeResult::Ignored;
    }
    if (!m_text.IsValidPosition(m_caret)) {
        // The selection was already removed, so the call reports Typed even though no byte is
        // inserted.
        return replaced ? TypeResult::Typed : TypeResult::Ignored;
    }
    // A Backspace at the very start of the text has nothing to remove.
    if (c == kBackspace && !replaced && m_caret == TextPosition{0, -1}) {
        return TypeResult::Ignored;
    }
    // A run whose record is no longer the current one (another action was recorded since)
    // starts a record of its own.
    if (m_bNewRun || m_runRecord < 0 || m_runRecord != m_undoPos) {
        // A run that was not ended but lost its record drops its deleted bytes, since they belong
        // to the earlier record. After a replaced selection, they are the selection's text and
        // stay.
        if (!replaced && !m_bNewRun) {
            m_strRunDeleted.clear();
        }
        if (!replaced) {
            m_runOrig = m_caret;
            m_runStart = m_caret;
        }
        BeginTypingRecord();
        m_bNewRun = false;
    }

    // Replacing a selection ends the run after this keystroke, so the next byte begins a new
    // record.
    bool endsRun = replaced;
    int removedFromTyped = 0;
    if (c == kBackspace) {
        // A Backspace that replaced a selection has done its work.
        if (!replaced && !Backspace(endsRun, removedFromTyped)) {
            return TypeResult::Ignored;
        }
    } else if (c == kEnter) {
        const std::string line(m_text.Line(m_caret.line));
        // The line splits after the caret's byte. For example, caret column 2 on "G01X5" gives
        // "G01" and "X5", and the caret moves to column -1 of the second line.
        const auto split = static_cast<std::size_t>(m_caret.column + 1);
        const std::string_view halves[2] = {std::string_view(line).substr(0, split), std::string_view(line).substr(split)};
        if (m_text.ReplaceLines(m_caret.line, 1, halves) != TextError::None) {
            return TypeResult::SplitFailed;
        }
        m_caret = {m_caret.line + 1, -1};
        m_text.RemeasureAll();
    } else {
        // Tab inserts four spaces, the same four bytes AppendToTypingRecord adds to typed.
        const std::string inserted = c == kTab ? std::string(4, ' ') : std::string(1, static_cast<char>(c));
        std::string line(m_text.Line(m_caret.line));
        line.insert(static_cast<std::size_t>(m_caret.column + 1), inserted);
        if (m_text.SetLine(m_caret.line, line) != TextError::None) {
            return TypeResult::Ignored;
        }
        // The caret moves past the inserted bytes: column 2 plus a Tab gives column 6.
        m_caret.column += static_cast<int>(inserted.size());
        m_text.MeasureLine(m_caret.line);
    }
    m_runEnd = m_caret;
    AppendToTypingRecord(c, removedFromTyped);
    if (endsRun) {
        EndTypingRun();
    }
    return TypeResult::Typed;
}

void CTextEditor::MoveCaretLeft()
{
    if (m_text.IsEmpty() || !m_text.IsValidPosition(m_caret)) {
        return;
    }
    const std::string_view line = m_text.Line(m_caret.line);
    if (m_caret.column == -1) {
        if (m_caret.line > 0) {
            m_caret = {m_caret.line - 1, m_text.LastColumn(m_caret.line - 1)};
        }
        return;
    }
    const bool high = static_cast<unsigned char>(line[static_cast<std::size_t>(m_caret.column)]) >= 0x80;
    // The step never goes below -1. For example, a caret at column 0 on a high byte goes to -1
    // rather than -2.
    const int back = std::max(-1, m_caret.column - (high ? 2 : 1));
    // A two-byte step that would end inside a GB2312 character takes one byte.
    m_caret.column = SplitsGb2312(line, back) ? m_caret.column - 1 : back;
}

void CTextEditor::MoveCaretRight()
{
    if (m_text.IsEmpty() || !m_text.IsValidPosition(m_caret)) {
        return;
    }
    const std::string_view line = m_text.Line(m_caret.line);
    const int last = m_text.LastColumn(m_caret.line);
    if (m_caret.column < last) {
        const bool high = static_cast<unsigned char>(line[static_cast<std::size_t>(m_caret.column + 1)]) >= 0x80;
        // The step is capped at the last column, so a high byte at the end of the line moves the
        // caret by one byte.
        const int forward = std::min(last, m_caret.column + (high ? 2 : 1));
        // A two-byte step that would end inside a GB2312 character takes one byte.
        m_caret.column = SplitsGb2312(line, forward) ? m_caret.column + 1 : forward;
    } else if (m_caret.line < m_text.GetLineCount() - 1) {
        // At the end of a line, the caret goes to the start of the next line; on the last line it
        // stays.
        m_caret = {m_caret.line + 1, -1};
    }
}

void CTextEditor::PlaceCaret(TextPosition caret)
{
    // A column that SplitsGb2312 reports as inside a character moves back one byte.
    if (m_text.IsValidPosition(caret) && SplitsGb2312(m_text.Line(caret.line), caret.column)) {
        caret.column -= 1;
    }
    m_caret = caret;
}

namespace {

// The caret on a neighbouring line keeps its column, within the line, and does not end
// inside a double-byte character.
int columnOnLine(std::string_view line, int column)
{
    // Clamped to the line's last byte; an empty line gives -1.
    column = std::min(column, static_cast<int>(line.size()) - 1);
    // Counts the high bytes up to the column. An odd count means the column ends after the first
    // byte of a pair, so it moves back one. For example, with two ASCII bytes then a pair, column
    // 2 counts one high byte and becomes 1.
    int high = 0;
    for (int i = 0; i <= column; ++i) {
        if (static_cast<unsigned char>(line[static_cast<std::size_t>(i)]) >= 0x80) {
            ++high;
        }
    }
    if (high % 2 == 1) {
        column -= 1;
    }
    if (SplitsGb2312(line, column)) {
        column -= 1;
    }
    return column;
}

}  // namespace

// The first line stops the caret. Otherwise the caret keeps its column through columnOnLine.
void CTextEditor::MoveCaretUp()
{
    if (m_text.IsEmpty() || !m_text.IsValidPosition(m_caret) || m_caret.line == 0) {
        return;
    }
    m_caret = {m_caret.line - 1, columnOnLine(m_text.Line(m_caret.line - 1), m_caret.column)};
}

void CTextEditor::MoveCaretDown()
{
    if (m_text.IsEmpty() || !m_text.IsValidPosition(m_caret) || m_caret.line + 1 >= m_text.GetLineCount()) {
        return;
    }
    m_caret = {m_caret.line + 1, columnOnLine(m_text.Line(m_caret.line + 1), m_caret.column)};
}

// Only the selection end moves. The anchor and the caret stay, so the selection runs from the
// anchor to the start of the text.
void CTextEditor::ExtendSelectionToStart()
{
    if (m_text.IsEmpty()) {
        return;
    }
    m_selEnd = {0, -1};
    EndTypingRun();
    m_bSelCollapsed = false;
}

// The end goes to the last column of the last line, the same end SelectAll uses.
void CTextEditor::ExtendSelectionToEnd()
{
    if (m_text.IsEmpty()) {
        return;
    }
    const int last = m_text.GetLineCount() - 1;
    m_selEnd = {last, m_text.LastColumn(last)};
    EndTypingRun();
    m_bSelCollapsed = false;
}

}  // namespace editor
