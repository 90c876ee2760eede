#pragma once

// The editor's state without its window: the program text, the caret and the selection.
// The editor view shows it and turns keys, mouse and clipboard into calls on it; tests
// drive it directly.

#include "editor/model/program_file.h"
#include "editor/model/program_text.h"
#include "editor/model/text_position.h"

#include <optional>
#include <string>
#include <string_view>

namespace editor {

class CTextEditor {
public:
    explicit CTextEditor(TextLimits limits = {});

    CProgramText& Text() { return m_text; }
    const CProgramText& Text() const { return m_text; }
    int GetLineCount() const { return m_text.GetLineCount(); }
    // The view holds text; set by the first line and never cleared.
    bool HasText() const { return m_bHasText; }

    // Replaces the text by a program file's lines; on failure the text stays as it was.
    LoadStatus LoadFile(const std::filesystem::path& file);
    // Replaces the text by the lines of bytes (as a file load splits them).
    LoadStatus LoadBytes(std::string_view bytes);

    // Caret and selection. The selection runs from its anchor (start) to its end; an end
    // line of -1 means none. Collapsed: the delete command takes the character after the
    // caret rather than the selection.
    TextPosition Caret() const { return m_caret; }
    void SetCaret(TextPosition caret) { m_caret = caret; }
    TextPosition SelStart() const { return m_selStart; }
    TextPosition SelEnd() const { return m_selEnd; }
    void SetSelStart(TextPosition p) { m_selStart = p; }
    void SetSelEnd(TextPosition p) { m_selEnd = p; }
    bool SelCollapsed() const { return m_bSelCollapsed; }
    void SetSelCollapsed(bool collapsed) { m_bSelCollapsed = collapsed; }
    bool HasSelection() const;

    // The text between two positions in either order (see CProgramText::ExtractText).
    std::optional<std::string> ExtractText(TextPosition a, TextPosition b, TextError* error = nullptr) const;
    // Removes the text between two positions; the caret, the anchor and the end go to the
    // earlier one and the selection collapses. False, changing nothing, for equal
    // positions, a position outside the text or a caret outside it.
    bool DeleteRange(TextPosition a, TextPosition b, TextError* error = nullptr);
    // Inserts text (line breaks allowed) at a position; the inserted text becomes the
    // selection with the caret at its end. False, changing nothing, for an empty text or a
    // position outside the text.
    bool InsertText(TextPosition at, std::string_view text, TextError* error = nullptr);

    // The longest line: one line that grew, or every line after lines may have shrunk.
    void FindLongestLine(int line) { m_text.MeasureLine(line); }
    void RemeasureAll() { m_text.RemeasureAll(); }

private:
    CProgramText m_text;
    bool m_bHasText = false;
    TextPosition m_caret{0, -1};
    TextPosition m_selStart{0, -1};
    TextPosition m_selEnd{-1, -1};
    bool m_bSelCollapsed = true;
};

}  // namespace editor
