#pragma once

// The editor view: shows one NC program and lets the user edit it. The program (its
// CTextEditor and path) belongs to the document; the view works on it by reference and
// keeps serving its lines to the simulations, transfers and NC functions.

#include "editor/dialogs/find_target.h"
#include "editor/dialogs/word_color_dialog.h"
#include "editor/model/text_editor.h"
#include "editor/print/view_printing.h"
#include "editor/view/editor_host.h"
#include "editor/view/painted_rows.h"

#include "docview/command_set.h"
#include "docview/document_view.h"
#include "docview/program_view_roles.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QRegion>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace editor {

class CFindDlg;
class CReplaceDlg;
class GbkTextMetrics;
class GlyphRunCache;
class RowStrip;

class CQuorelView : public QAbstractScrollArea,
                    public quorel::IProgramEditorView,
                    public quorel::DocumentView,
                    public IFindTarget,
                    private print::IPrintedView {
    Q_OBJECT
public:
    // The view's command set starts with its edit commands, then the registered groups.
    explicit CQuorelView(IEditorHost& host, QWidget* parent = nullptr,
                         const quorel::CommandGroups<CQuorelView>* commandGroups = nullptr);
    ~CQuorelView() override;

    // DocumentView
    quorel::CommandSet& ViewCommands() override { return m_commands; }

    // Takes the settings, empties the text and places the caret (the view's first show).
    void OnInitialUpdate();

    // Loads the pending open path once: false (after its message) when there is none or
    // the file cannot be read; the view then stays empty.
    bool LoadFile();
    // Reads the program's file again in place of the text (it changed on disk): the caret
    // goes to the start and the undo history, which speaks of the old text, is dropped.
    // False (after its message) when the file cannot be read; the text then stays.
    bool ReloadFile();
    // The file last read (LoadFile, ReloadFile) goes on after a NUL that ended its text.
    bool LoadedBytesAfterNul() const { return m_editor.LoadedBytesAfterNul(); }
    // The bytes of a program file in place of the text, as ReloadFile puts them; false
    // (after its message) when they cannot be held.
    bool LoadBytes(std::string_view bytes);
    // The program file's full path; empty for an untitled program.
    const QString& PathName() const { return m_host.ProgramPath(); }
    void SetPathName(const QString& path) { m_host.SetProgramPath(path); }

    // The text model.
    CProgramText& GetLines() { return m_editor.Text(); }
    const CProgramText& GetLines() const { return m_editor.Text(); }
    int GetLineCount() const { return m_editor.GetLineCount(); }
    CTextEditor& Editor() { return m_editor; }
    const CTextEditor& Editor() const { return m_editor; }

    // The text between two positions; nothing (after "文件太大或损坏" or "内存不足")
    // when it cannot be had.
    std::optional<std::string> ExtractText(int line1, int col1, int line2, int col2);
    void DeleteRange(int line1, int col1, int line2, int col2);
    void InsertText(int line, int col, std::string_view text);
    // After lines changed: line grew (first == last) or any may have shrunk.
    void FindLongestLine(int first, int last);
    int CalcLongestLineWidth();
    void UpdateTextExtent() override;

    // Display.
    int LineHeight() const { return m_nLineHeight; }
    int GutterWidth() const { return m_nGutterWidth; }
    int LongestWidth() const { return m_nLongestWidth; }
    void CalcLineNumberWidth();
    void ResetScrollSizes();
    // True when the caret was placed, brought into view and its position shown.
    bool ScrollToCaret();
    void ScrollToSelection();
    void ScrollToSelStart();
    void EnsureLineVisible(int line);
    void ShowCaretPosition() override;
    QString CaretStatusText() const;
    // Draws the rows from the vertical scroll position into a target of the viewport's
    // size (the paint event uses it; tests and benchmarks draw into images); with exposed,
    // only the rows that reach into it.
    void DrawText(QPainter& painter, const QRect& target);
    void DrawText(QPainter& painter, const QRect& target, const QRegion& exposed);
    // The caret rectangle in viewport coordinates.
    QRect CaretRect() const;

    // Services of the simulation (IProgramEditorView): the move's line selected, then the
    // caret put at its start.
    void SelectLine(int line) override;
    void SyncCaret() override { OnSyncCaret(); }
    void OnSyncCaret();

    // View commands: they change this view only and save nothing.
    void OnEditorFont();
    void OnEditorBackColor();
    void OnEditorWordColor();
    void OnShowLineNumbers();
    void OnProgramStatistics();
    const QFont& TextFont() const { return m_fontText; }
    const QColor& BackColor() const { return m_crBack; }
    // The letter colours, then the line-number colour.
    WordColours WordColors() const;
    // Ask before an NC function that clears the undo history.
    bool PromptsBeforeIrreversible() const { return m_bPrompt; }
    // Cleared when the prompt's "不再显示此窗口" is ticked.
    void SetPromptsBeforeIrreversible(bool prompt) { m_bPrompt = prompt; }

    bool IsSingleColour() const { return m_bSingleColor; }
    bool ShowsLineNumbers() const { return m_bShowLineNumbers; }
    bool IsPainted() const { return m_bPainted; }

    // The tool-path simulation of the same frame (null: none).
    void SetSimuView(ISimulationLink* link) { m_simulation = link; }

    // Edit commands with their update rules.
    bool CanEditCopy() const;
    bool CanEditPaste() const;
    bool CanEditDelete() const;
    bool CanEditSelectAll() const;
    bool CanEditUndo() const;
    bool CanEditRedo() const;
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditDelete();
    void OnEditSelectAll();
    void OnEditUndo();
    void OnEditRedo();
    // Find and replace: the view's modeless dialogs at the caret (enabled as select all).
    void OnEditFind();
    void OnEditReplace();
    CFindDlg* FindDialog() const { return m_findDlg.get(); }
    CReplaceDlg* ReplaceDialog() const { return m_replaceDlg.get(); }
    CTextEditor& SearchedEditor() override { return m_editor; }
    // One typed byte, as a character message brings it.
    void OnChar(unsigned char c);
    // The caret and the anchor for a point of the viewport.
    QPoint PlaceCaretAtPoint(QPoint point);

    // Printing: print (57607), preview (57609) and page set-up (57606) of the program.
    void OnFilePrint() { m_printing->OnFilePrint(); }
    void OnFilePrintPreview() { m_printing->OnFilePrintPreview(); }
    void OnFilePrintSetup() { m_printing->OnFilePrintSetup(); }
    // Asks a running print job to stop before its next page.
    void AbortPrinting() { m_printing->AbortPrinting(); }
    // Cancels a running print job and waits until it has ended.
    void StopPrinting() { m_printing->StopPrinting(); }
    print::CViewPrinting& Printing() { return *m_printing; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // IPrintedView
    const CProgramText& PrintedText() const override { return GetLines(); }
    QString PrintedPath() const override { return PathName(); }
    void EndTypingRun() override { m_editor.EndTypingRun(); }
    QWidget* DialogParent() override { return this; }

    QString TitleForPath(const QString& path) const;
    // The file's lines in place of the text; false (after its message) when it cannot be read.
    bool ReadProgramFile(const QString& path);
    // True for a loaded text; otherwise false after the status's message.
    bool reportLoad(LoadStatus status);
    // The caret to the start, no undo history, sizes and scrolling for the new text.
    void afterTextReplaced();
    int TextWidth(std::string_view bytes) const;
    // The caret's point in content coordinates.
    QPoint CaretPoint() const;
    void PlaceCaret();
    // The content rectangle the viewport shows.
    QRect VisibleContent() const;
    void ScrollSelStartToTopIfOutside(QPoint point);
    bool EditingLocked() const;
    // After the text changed: the column widths, scroll sizes, caret and a repaint.
    void AfterEdit();
    // Asks for a paint of the rows that differ from what the screen shows (moving the
    // rows that only moved) and of the caret where it moved; everything when the screen
    // itself changed.
    void UpdateChangedRows();
    ScreenKey CurrentScreenKey() const;
    // The looks of the rows the viewport shows now, into m_rowLooks.
    void CollectRowLooks();
    // Draws the rows reaching into exposed, as DrawText does; with copyGlyphs (a paint of
    // the viewport) they are put together from glyph blocks where that gives Qt's pixels.
    void DrawRows(QPainter& painter, const QRect& target, const QRegion& exposed, bool copyGlyphs);
    // The shown rows' pieces in drawing order: row(top, line) as each row starts, then
    // number(origin, digits, colour) and piece(origin, bytes, colour), each of which
    // returns false to stop (then false). lastShown: the last line whose row is on target.
    template <class Row, class Number, class Piece>
    bool VisitShownPieces(const QRect& target, const QRegion& exposed, int& lastShown, Row&& row, Number&& number,
                          Piece&& piece);
    // The shown rows put together from glyph blocks in painter's pixels; false when the
    // device or a glyph does not allow it (then Qt must draw them all). selectionDone:
    // the selection was inverted in them too.
    bool ComposeRows(QPainter& painter, const QRect& target, const QRegion& exposed, int& lastShown, bool& selectionDone);
    // Where the text starts across the viewport (the gutter's right, scrolled).
    int TextLeft() const;
    // Whether the row with its top at y lies outside exposed (a part of target).
    bool RowHidden(const QRect& target, const QRegion& exposed, int y) const;
    // The selection's ends in order; false when nothing is selected.
    bool SelectionBounds(TextPosition& a, TextPosition& b) const;
    // The selected pixels of line's text, from its left end: [first, second).
    std::pair<int, int> SelectedSpan(int line, TextPosition a, TextPosition b) const;
    void FillBackground(QPainter& painter, const QRect& target, const QRect& area);
    void TypeBytes(const QString& text);
    void AutoScrollForDrag(QPoint point);

    IEditorHost& m_host;
    quorel::CommandSet m_commands;
    ISimulationLink* m_simulation = nullptr;
    CTextEditor& m_editor;

    bool m_bPainted = false;
    bool m_bSparePosted = false;  // a PrepareReadyMemory waits in the event queue
    int m_nLineHeight = 16;
    int m_nGutterWidth = 0;
    int m_nLongestWidth = 0;
    bool m_bShowLineNumbers = false;
    QFont m_fontText;
    QFont m_fontLineNumber;
    std::unique_ptr<GbkTextMetrics> m_textMetrics;
    std::unique_ptr<GbkTextMetrics> m_numberMetrics;
    PaintedRows m_paintedRows;
    std::vector<RowLook> m_rowLooks;
    // What m_rowLooks were collected from: a keystroke asks for them several times (its
    // scroll, its update, its paint) and they are collected once.
    struct RowLooksSource {
        std::uint64_t textVersion = 0;
        bool hasText = false;
        int scrollY = 0;
        int height = 0;
        int lineHeight = 0;
        TextPosition selStart;
        TextPosition selEnd;
        bool singleColour = false;
        bool lineNumbers = false;
        bool operator==(const RowLooksSource&) const = default;
    };
    std::optional<RowLooksSource> m_rowLooksSource;
    QRect m_paintedCaret;  // null: no caret on the screen
    // Shaped pieces of text and line numbers, made again with the fonts.
    std::unique_ptr<GlyphRunCache> m_textGlyphs;
    std::unique_ptr<GlyphRunCache> m_numberGlyphs;
    std::unique_ptr<RowStrip> m_rowStrip;  // made at the first paint that copies glyphs
    QColor m_crBack;
    std::array<QColor, 29> m_crLetter;
    QColor m_crLineNumber;
    QColor m_crSingle;
    QColor m_crGutter;
    bool m_bSingleColor = false;
    bool m_bHScroll = true;
    bool m_bVScroll = true;
    bool m_bPrompt = true;
    // Made hidden at the first initial update, kept for the view's life.
    std::unique_ptr<CFindDlg> m_findDlg;
    std::unique_ptr<CReplaceDlg> m_replaceDlg;
    // Last, so that a running print job is joined before the rest of the view goes.
    std::unique_ptr<print::CViewPrinting> m_printing;
};

}  // namespace editor
