// The edit commands: delete, paste, select all and the selected text for copy and cut.

#include "editor/model/gbk_caret.h"
#include "editor/model/line_strings.h"
#include "editor/model/text_editor.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

namespace editor {
namespace {

// Pastes from this size on get a buffer made ready (a page: smaller ones meet at most one
// fresh page), up to a megabyte (a larger one would keep that much memory aside and take
// idle time to write; its fresh pages are little beside the rest of such a paste). The
// ready buffer holds an eighth more than the last paste; a paste takes it only when it
// fills at least half of it, since its undo record keeps the whole buffer.
constexpr std::size_t kReadyPasteFrom = 4096;
constexpr std::size_t kReadyPasteMost = std::size_t{1} << 20;
constexpr std::size_t kReadyPasteSlack = 8;
constexpr std::size_t kReadyPasteFill = 2;

}  // namespace

void CTextEditor::PushRecord(int kind, decltype(UndoRecord::data) data)
{
    try {
        TrimRedoTail();
        m_undo.push_back(UndoRecord{kind, std::move(data)});
        m_undoPos = static_cast<int>(m_undo.size()) - 1;
    } catch (const std::bad_alloc&) {
        // The action stays done, unrecorded.
    }
}

void CTextEditor::TrimRedoTail() { m_undo.resize(static_cast<std::size_t>(m_undoPos + 1)); }

void CTextEditor::ClearUndoHistory()
{
    m_undo.clear();
    m_undoPos = -1;
    m_runRecord = -1;
}

void CTextEditor::CollapseOnCaret()
{
    m_selStart = m_caret;
    m_selEnd = {-1, m_caret.column};
    m_bSelCollapsed = true;
}

bool CTextEditor::CanCopy() const
{
    return HasSelection() && m_selStart.column >= -1 && m_selEnd.column >= -1 && m_selStart.line >= 0 &&
           m_selEnd.line >= 0 && m_bHasText;
}

bool CTextEditor::CanPaste(bool clipboardHasText) const
{
    return clipboardHasText && m_selStart.column >= -1 && m_selStart.line >= 0;
}

bool CTextEditor::CanDelete() const
{
    return m_bHasText && m_selStart.column >= -1 && m_selStart.line >= 0 && m_selStart.line <= m_text.GetLineCount();
}

std::optional<std::string> CTextEditor::SelectedText(TextError* error) const
{
    if (!CanCopy()) {
        return std::nullopt;
    }
    return m_text.ExtractText(m_selStart, m_selEnd, error);
}

bool CTextEditor::DeleteCommand()
{
    const int count = m_text.GetLineCount();
    if (m_selStart.line < 0 || m_selStart.line >= count || m_selStart.column < -1 || m_selEnd.column < -1 ||
        !m_text.IsValidPosition(m_caret) || m_selEnd.line >= count) {
        return false;
    }
    const int lastLine = count - 1;
    if (m_bSelCollapsed && m_caret.line == lastLine && m_caret.column == m_text.LastColumn(lastLine)) {
        return false;
    }
    TrimRedoTail();
    EndTypingRun();

    TextPosition first = m_caret;
    TextPosition second = m_caret;
    std::string removed;
    if (m_bSelCollapsed) {
        const std::string_view line = m_text.Line(m_caret.line);
        const int last = m_text.LastColumn(m_caret.line);
        if (m_caret.column < last) {
            const int from = m_caret.column + 1;
            int width = static_cast<unsigned char>(line[static_cast<std::size_t>(from)]) >= 0x80 ? 2 : 1;
            width = std::min(width, last - m_caret.column);
            // Two bytes that would take half of a GB2312 character take only the first.
            if (width == 2 && SplitsGb2312(line, from + 1)) {
                width = 1;
            }
            removed = std::string(line.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(width)));
            std::string changed(line);
            changed.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(width));
            if (m_text.SetLine(m_caret.line, changed) != TextError::None) {
                return false;
            }
            second = {m_caret.line, m_caret.column + width};
        } else if (m_caret.line < lastLine) {
            // An empty line goes; at the end of a line the next one joins it.
            const std::string joined = std::string(line) + std::string(m_text.Line(m_caret.line + 1));
            const std::string_view view(joined);
            if (m_text.ReplaceLines(m_caret.line, 2, std::span(&view, 1)) != TextError::None) {
                return false;
            }
            removed = "\r\n";
            second = {m_caret.line + 1, -1};
        } else {
            return false;
        }
    } else {
        if (m_selEnd.line < 0 || !m_text.IsValidPosition(m_selStart) || !m_text.IsValidPosition(m_selEnd) ||
            m_selStart == m_selEnd) {
            CollapseOnCaret();
            return false;
        }
        first = std::min(m_selStart, m_selEnd);
        second = std::max(m_selStart, m_selEnd);
        std::optional<std::string> text = m_text.ExtractText(first, second);
        if (!text || !m_text.DeleteRange(first, second)) {
            return false;
        }
        removed = std::move(*text);
        m_caret = first;
    }
    CollapseOnCaret();
    m_selEnd = m_caret;
    m_text.RemeasureAll();
    PushRecord(undo_kind::kDelete, EditRangeRecord{first, second, std::move(removed)});
    return true;
}

std::string CTextEditor::TakePasteBuffer(std::size_t bytes)
{
    std::string buffer;
    if (bytes <= m_readyPaste.capacity() && bytes >= m_readyPaste.capacity() / kReadyPasteFill) {
        buffer = std::move(m_readyPaste);
        m_readyPaste = std::string();
    }
    buffer.clear();
    buffer.reserve(bytes);
    return buffer;
}

bool CTextEditor::PasteBufferLow() const
{
    return m_lastPasteBytes >= kReadyPasteFrom && m_lastPasteBytes <= kReadyPasteMost &&
           m_readyPaste.capacity() < m_lastPasteBytes;
}

bool CTextEditor::ReadyMemoryLow() const { return m_text.SpareLow() || PasteBufferLow(); }

void CTextEditor::PrepareReadyMemory()
{
    m_text.PrepareSpare();
    if (PasteBufferLow()) {
        try {
            std::string ready;
            // Written once whole, so every page of it is in memory.
            ready.resize(m_lastPasteBytes + m_lastPasteBytes / kReadyPasteSlack);
            ready.clear();
            m_readyPaste = std::move(ready);
        } catch (const std::bad_alloc&) {
            // Without it the next paste takes fresh memory, as it would have.
        }
    }
}

bool CTextEditor::Paste(std::string text, TextError* error)
{
    m_selStart = m_caret;
    m_selEnd.line = m_caret.line;
    TrimRedoTail();
    EndTypingRun();
    if (const std::size_t end = text.find('\0'); end != std::string::npos) {
        text.resize(end);
        text.shrink_to_fit();
    }
    if (text.empty()) {
        return false;
    }
    if (!m_bHasText && !EnsureFirstLine()) {
        return false;
    }
    const TextPosition anchor = m_selStart;
    if (!m_text.IsValidPosition(anchor)) {
        return false;
    }
    const std::string_view inserted = WithoutFinalLineBreak(text);
    TextPosition end = anchor;
    if (!inserted.empty()) {
        const int linesBefore = m_text.GetLineCount();
        const std::optional<TextPosition> after = m_text.InsertText(anchor, inserted, error);
        if (!after) {
            return false;
        }
        end = *after;
        if (m_text.GetLineCount() == linesBefore) {
            m_text.MeasureLine(anchor.line);
        } else {
            m_text.RemeasureAll();
        }
    }
    m_caret = end;
    m_selEnd = end;
    m_bSelCollapsed = false;
    m_lastPasteBytes = text.size();
    PushRecord(undo_kind::kPaste, EditRangeRecord{anchor, end, std::move(text)});
    return true;
}

void CTextEditor::SelectAll()
{
    if (m_text.IsEmpty()) {
        return;
    }
    const int last = m_text.GetLineCount() - 1;
    m_selStart = {0, -1};
    m_selEnd = {last, m_text.LastColumn(last)};
    EndTypingRun();
    m_bSelCollapsed = false;
}

}  // namespace editor
