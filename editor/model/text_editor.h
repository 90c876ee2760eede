#pragma once

// The editor's state without its window: the program text, the caret and the selection.
// The editor view shows it and turns keys, mouse and clipboard into calls on it; tests
// drive it directly.

#include "editor/model/program_file.h"
#include "editor/model/program_text.h"
#include "editor/model/text_position.h"
#include "editor/model/undo_records.h"

#include <functional>
#include <vector>

#include <optional>
#include <string>
#include <string_view>

namespace editor {

class ProgramFileRead;

class CTextEditor {
public:
    explicit CTextEditor(TextLimits limits = {});

    // An empty text with no caret, selection or history; the limits and the NC function
    // rerun stay (they belong to the program, not to one text).
    void Reset();

    CProgramText& Text() { return m_text; }
    const CProgramText& Text() const { return m_text; }
    int GetLineCount() const { return m_text.GetLineCount(); }
    // The view holds text; set by the first line and never cleared.
    bool HasText() const { return m_bHasText; }

    // Replaces the text by a program file's lines; on failure the text stays as it was.
    LoadStatus LoadFile(const std::filesystem::path& file);
    // The same from a read started beforehand (read again here when it was made for
    // other limits than the text's).
    LoadStatus LoadFile(ProgramFileRead& read);
    // The last file loaded goes on after a NUL that ended its text.
    bool LoadedBytesAfterNul() const { return m_loadedBytesAfterNul; }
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

    // Typing: one byte per call (a double-byte character comes as two). Backspace (8),
    // Tab (9) and Enter (13) edit; other control bytes (below 32, and 127) are ignored;
    // every other byte is inserted after the caret.
    enum class TypeResult {
        Ignored,     // nothing changed (the history may have lost its redo tail)
        Typed,
        SplitFailed  // Enter could not split the line ("操作错误")
    };
    TypeResult TypeCharacter(unsigned char c);
    // Ends the typing run: the next character starts a new undo record.
    void EndTypingRun();
    bool IsNewRun() const { return m_bNewRun; }

    // The arrow keys move the caret only; the selection stays.
    void MoveCaretLeft();
    void MoveCaretRight();
    void MoveCaretUp();
    void MoveCaretDown();
    // Ctrl+Shift+Home and Ctrl+Shift+End: the selection end goes to the start or the end.
    void ExtendSelectionToStart();
    void ExtendSelectionToEnd();
    // The caret at a column the hit test found: a GB2312 character is not split.
    void PlaceCaret(TextPosition caret);

    // Edit commands and whether they are available now.
    bool CanCopy() const;
    bool CanPaste(bool clipboardHasText) const;
    bool CanDelete() const;
    // The selected text (for copy and cut); nothing without a selection.
    std::optional<std::string> SelectedText(TextError* error = nullptr) const;
    // The delete command and the Delete key: the selection, or the character after the
    // caret when the selection is collapsed. True when text was removed.
    bool DeleteCommand();
    // Inserts clipboard text at the anchor; the pasted text becomes the selection. A final
    // line break of the text is not inserted. True when text was inserted. The undo
    // record keeps the text itself (a paste's text is large, and this spares a copy).
    bool Paste(std::string text, TextError* error = nullptr);
    // An empty string with room for a paste of bytes, to convert the clipboard into: the
    // one made ready after the last paste of about that size (its memory written in idle
    // time, so the paste meets no fresh pages), else a new one.
    std::string TakePasteBuffer(std::size_t bytes);
    // Whether memory the next edit writes is to be made ready, and making it ready: the
    // text's reserve (see CProgramText::PrepareSpare) and the paste buffer. For idle time.
    bool ReadyMemoryLow() const;
    void PrepareReadyMemory();
    void SelectAll();

    // Undo and redo.
    bool CanUndo() const { return m_undoPos >= 0; }
    bool CanRedo() const { return m_undoPos + 1 < static_cast<int>(m_undo.size()); }
    bool Undo();
    bool Redo();
    void TrimRedoTail();
    void ClearUndoHistory();
    const std::vector<UndoRecord>& UndoHistory() const { return m_undo; }
    int UndoPosition() const { return m_undoPos; }

    // Records of the Replace dialog: one replacement, or a replace-all with an entry for
    // every occurrence it replaced (in text order, columns as before the replace-all).
    void PushReplaceRecord(TextPosition at, std::string found, std::string replacement);
    void PushReplaceAllRecord(std::string find, std::string replacement, bool caseSensitive);
    void AddReplaceAllEntry(int line, int column, std::string matched);

    // Replace all: every occurrence of search in every line (see ReplaceAllOccurrences),
    // written back a batch of lines at a time, with one undo record that lists each
    // occurrence. Gives the number replaced; an empty search or replacement does nothing.
    // When memory runs out the lines written keep their new text (and are recorded), the
    // rest their old text, and error tells.
    int ReplaceAll(std::string_view search, std::string_view replacement, bool matchCase,
                   TextError* error = nullptr);
    // Replace: the bytes after column from up to and including column to of line become
    // replacement, recorded for undo; the replacement becomes the selection. False,
    // changing nothing, for a range outside the line.
    bool ReplaceOnLine(int line, int from, int to, std::string_view replacement);

    // Before an NC function of the given kind: records the text so undo can restore it.
    // With 1000 lines or more nothing is recorded and the history is cleared, after
    // askIrreversible (when given) agrees: it returns false to cancel the function.
    bool BeginNcFunctionUndo(int kind, const std::function<bool()>& askIrreversible = {});
    // After the function ran: its parameters, kept to run it again on redo.
    void SetNcFunctionParameters(int kind, std::vector<double> parameters);
    // Runs an NC function again on redo (the NC functions register it).
    using NcFunctionRerun = std::function<bool(int kind, const std::vector<double>& parameters, CTextEditor& editor)>;
    void SetNcFunctionRerun(NcFunctionRerun rerun) { m_rerunNcFunction = std::move(rerun); }

private:
    // What a file load leaves once its text is in.
    LoadStatus FileLoaded(LoadStatus status, bool bytesAfterNul);
    void BeginTypingRecord();
    void AppendToTypingRecord(unsigned char c, int removedBytes);
    void PushRecord(int kind, decltype(UndoRecord::data) data);
    bool Backspace(bool& endsRun, int& removedBytes);
    bool EnsureFirstLine();
    void RestoreLines(const std::vector<std::string>& lines);
    void UndoReplaceAll(const ReplaceAllRecord& record);
    void RedoReplaceAll(const ReplaceAllRecord& record);
    void AfterReplaceAllRewrite();
    void CollapseOnCaret();
    // Whether the last paste wants a buffer made ready that is not there.
    bool PasteBufferLow() const;

private:
    CProgramText m_text;
    bool m_bHasText = false;
    bool m_loadedBytesAfterNul = false;
    TextPosition m_caret{0, -1};
    TextPosition m_selStart{0, -1};
    TextPosition m_selEnd{-1, -1};
    bool m_bSelCollapsed = true;

    // The typing run.
    bool m_bNewRun = true;
    int m_runRecord = -1;  // the record this run began, -1 when it began none
    TextPosition m_runOrig{0, -1};
    TextPosition m_runEnd{0, -1};
    TextPosition m_runStart{0, -1};
    std::string m_strRunDeleted;

    std::vector<UndoRecord> m_undo;
    int m_undoPos = -1;
    NcFunctionRerun m_rerunNcFunction;

    // The paste buffer made ready, and the size of the last paste it is made for.
    std::string m_readyPaste;
    std::size_t m_lastPasteBytes = 0;
};

}  // namespace editor
