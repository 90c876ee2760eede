// The editor view's editing: keys, typed and composed characters, the mouse, the clipboard
// and the edit commands, all carried out by the view's CTextEditor.

#include "editor/view/editor_messages.h"
#include "editor/view/gbk_text_metrics.h"
#include "editor/view/quorel_view.h"

#include "editor/dialogs/find_dialog.h"

#include "platform/gbk.h"
#include "platform/ui/message_box.h"

#include <QClipboard>
#include <QMimeData>
#include <QPointer>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace editor {
namespace {

// Converts the UTF-8 message text and shows it in the platform message box, as a warning unless
// another icon is given.
void showError(const char* text, QMessageBox::Icon icon = QMessageBox::Warning)
{
    platform::ui::showMessage(QString::fromUtf8(text), icon);
}

// Whether the clipboard offers text, by its MIME types, kept by its change signal: the
// enable check runs four times a second and must not fetch the contents each time.
bool clipboardHasText()
{
    // The QPointer drops to null if the clipboard object is destroyed, so a replacement clipboard
    // fails the comparison below and gets its own connection; hasText is static, so the lambda
    // writes it without capturing it.
    static QPointer<QClipboard> watched;
    static bool hasText = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (watched != clipboard) {
        const auto look = [clipboard] {
            const QMimeData* data = clipboard->mimeData();
            hasText = data != nullptr && data->hasText();
        };
        watched = clipboard;
        QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, look);
        // Runs once right away so the first answer reflects the current contents rather than the
        // initial false.
        look();
    }
    return hasText;
}

}  // namespace

// With no simulation attached, editing is never locked; otherwise it is locked while the
// simulation holds its editing lock or is in locate mode, and every Can* check below starts from
// this.
bool CQuorelView::EditingLocked() const
{
    return m_simulation != nullptr && (m_simulation->HoldsEditingLock() || m_simulation->InLocateMode());
}

// Recomputes the gutter and longest-line widths before ResetScrollSizes so the scroll ranges match
// the edited text, and only then moves the caret into view.
void CQuorelView::AfterEdit()
{
    if (!m_bShowLineNumbers) {
        m_nGutterWidth = 0;
    }
    CalcLineNumberWidth();
    CalcLongestLineWidth();
    ResetScrollSizes();
    // Bringing the caret into view marks the changed rows (a scroll marks what it moves)
    // and shows the caret's position; a key does neither twice.
    if (!ScrollToCaret()) {
        ShowCaretPosition();
        UpdateChangedRows();
    }
}

// Takes one GBK byte, or the control bytes 8, 9 and 13 sent for Backspace, Tab and Enter; a failed
// split shows an error, and any result other than Typed leaves the view as it is.
void CQuorelView::OnChar(unsigned char c)
{
    if (EditingLocked()) {
        return;
    }
    const CTextEditor::TypeResult result = m_editor.TypeCharacter(c);
    if (result == CTextEditor::TypeResult::SplitFailed) {
        showError(msg::kOperationError);
        return;
    }
    if (result == CTextEditor::TypeResult::Typed) {
        AfterEdit();
    }
}

// A two-byte GBK character becomes two OnChar calls, each checking the lock and each running
// AfterEdit when its byte is typed.
void CQuorelView::TypeBytes(const QString& text)
{
    for (const char byte : platform::toGbk(text)) {
        OnChar(static_cast<unsigned char>(byte));
    }
}

void CQuorelView::keyPressEvent(QKeyEvent* event)
{
    // Only Shift, Ctrl and Alt are kept, so keypad or other flags don't spoil the matches; ctrl
    // holds for Ctrl alone, so Ctrl+Shift+Z is not undo.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    const bool ctrl = mods == Qt::ControlModifier;
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && (key == Qt::Key_Home || key == Qt::Key_End)) {
        if (GetLineCount() > 0) {
            if (key == Qt::Key_Home) {
                m_editor.ExtendSelectionToStart();
                verticalScrollBar()->setValue(0);
            } else {
                m_editor.ExtendSelectionToEnd();
                // The scroll bar clamps a value past its maximum, so this lands on the last page.
                verticalScrollBar()->setValue(GetLineCount() * m_nLineHeight);
            }
            viewport()->update();
        }
        return;
    }
    // Arrow keys act the same whatever modifiers are held, and do nothing in an empty document.
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (GetLineCount() > 0) {
            if (key == Qt::Key_Left) {
                m_editor.MoveCaretLeft();
            } else if (key == Qt::Key_Right) {
                m_editor.MoveCaretRight();
            } else if (key == Qt::Key_Up) {
                m_editor.MoveCaretUp();
            } else {
                m_editor.MoveCaretDown();
            }
            ScrollToCaret();
            // The typing run is closed after each caret move, as after clicks, copies and focus
            // loss.
            m_editor.EndTypingRun();
            UpdateChangedRows();
        }
        return;
    case Qt::Key_Delete:
        OnEditDelete();
        m_editor.EndTypingRun();
        return;
    // Backspace, Tab and Enter go through OnChar, so they obey the editing lock and the
    // split-failure handling like typed characters.
    case Qt::Key_Backspace:
        OnChar(8);
        return;
    case Qt::Key_Tab:
        OnChar(9);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnChar(13);
        return;
    default:
        break;
    }
    // The edit accelerators, when no menu action took them first.
    if (ctrl) {
        switch (key) {
        case Qt::Key_Z:
            OnEditUndo();
            return;
        case Qt::Key_R:
            OnEditRedo();
            return;
        case Qt::Key_X:
            OnEditCut();
            return;
        case Qt::Key_C:
            OnEditCopy();
            return;
        case Qt::Key_V:
            OnEditPaste();
            return;
        case Qt::Key_D:
            OnEditDelete();
            return;
        case Qt::Key_A:
            OnEditSelectAll();
            return;
        default:
            // Any other Ctrl key is swallowed: neither typed nor passed to the base class.
            return;
        }
    }
    // Text from Ctrl+Shift, Alt or other Ctrl/Alt combinations is not typed and falls to the base
    // class.
    if (!event->text().isEmpty() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        TypeBytes(event->text());
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Returning false keeps Tab and Shift+Tab from moving focus, so Tab reaches keyPressEvent and is
// typed as byte 9.
bool CQuorelView::focusNextPrevChild(bool) { return false; }

// Only the commit string is used; preedit text is not drawn, so nothing appears until the input
// method commits.
void CQuorelView::inputMethodEvent(QInputMethodEvent* event)
{
    // Composed text (Chinese from an input method) arrives whole; it is stored as GBK.
    if (!event->commitString().isEmpty()) {
        TypeBytes(event->commitString());
    }
    event->accept();
}

// ImEnabled lets input methods attach to the view, and the caret rectangle places their candidate
// window at the caret.
QVariant CQuorelView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return CaretRect();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// Maps a viewport point to a line and column and returns the caret's viewport position; a column
// is the index of the last byte before the caret, so -1 is the start of a line.
QPoint CQuorelView::PlaceCaretAtPoint(QPoint point)
{
    if (!m_bShowLineNumbers) {
        m_nGutterWidth = 0;
    }
    const QPoint offset = VisibleContent().topLeft();
    // A click in the gutter is clamped to the text's left edge.
    int x = std::max(point.x() + offset.x(), m_nGutterWidth);
    int line = std::max(0, point.y() + offset.y()) / m_nLineHeight;
    // An empty document puts the caret at {0, -1} at the gutter edge.
    if (GetLineCount() == 0) {
        m_editor.SetCaret({0, -1});
        return QPoint(m_nGutterWidth, 0) - offset;
    }
    line = std::min(line, GetLineCount() - 1);
    const std::string_view text = GetLines().Line(line);
    // These defaults stand when the click lies past the last character or beyond a line break.
    int column = static_cast<int>(text.size()) - 1;
    int caretX = m_nGutterWidth + TextWidth(text);
    int left = m_nGutterWidth;
    std::size_t taken = 0;
    while (taken < text.size() && text[taken] != '\r' && text[taken] != '\n') {
        // A byte of 0x80 or more leads a two-byte GBK character, so the caret steps over both and
        // never lands between them.
        const std::size_t step = static_cast<unsigned char>(text[taken]) >= 0x80 ? 2 : 1;
        // The min guards a lead byte that ends the text.
        taken = std::min(text.size(), taken + step);
        const int right = m_nGutterWidth + TextWidth(text.substr(0, taken));
        if (right >= x && x >= left) {
            // The caret snaps to the nearer edge: for a character spanning left 40 to right 56, x
            // 50 gives 96 < 100 and the caret goes right; x 47 gives 96 >= 94 and it goes left.
            if (left + right < 2 * x) {
                caretX = right;
                column = static_cast<int>(taken) - 1;
            } else {
                caretX = left;
                column = static_cast<int>(taken - step) - 1;
            }
            break;
        }
        left = right;
    }
    m_editor.PlaceCaret({line, column});
    // PlaceCaret may settle on another column, so caretX is recomputed from the editor's column.
    if (m_editor.Caret().column != column) {
        caretX = m_nGutterWidth + TextWidth(text.substr(0, static_cast<std::size_t>(m_editor.Caret().column + 1)));
    }
    viewport()->update();
    return QPoint(caretX, line * m_nLineHeight) - offset;
}

// Non-left buttons only close the typing run; a left click outside locate mode first releases the
// simulation's editing lock.
void CQuorelView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        m_editor.EndTypingRun();
        return;
    }
    if (m_simulation != nullptr && !m_simulation->InLocateMode()) {
        m_simulation->ClearEditingLock();
    }
    PlaceCaretAtPoint(event->position().toPoint());
    if (event->modifiers() & Qt::ShiftModifier) {
        // Shift-click keeps the existing anchor and extends the selection to the clicked caret.
        m_editor.SetSelEnd(m_editor.Caret());
        m_editor.SetSelCollapsed(false);
    } else {
        m_editor.SetSelStart(m_editor.Caret());
        // A plain click anchors at the caret and collapses the selection, with SelEnd's line set
        // to -1.
        m_editor.SetSelEnd({-1, m_editor.Caret().column});
        m_editor.SetSelCollapsed(true);
        if (m_simulation != nullptr && m_simulation->InLocateMode()) {
            const int line = m_editor.SelStart().line;
            m_simulation->LocateProgramLine(line);
            // The clicked line is selected whether or not the path has a move there.
            if (line < 0 || line >= GetLineCount()) {
                return;
            }
            m_editor.SetSelStart({line, -1});
            m_editor.SetSelEnd({line, GetLines().LastColumn(line)});
        }
    }
    // A click starts the next search where it placed the anchor.
    if (m_findDlg) {
        m_findDlg->StartSearch(m_editor.SelStart().line, m_editor.SelStart().column);
    }
    ShowCaretPosition();
    viewport()->update();
    m_editor.EndTypingRun();
}

void CQuorelView::AutoScrollForDrag(QPoint point)
{
    // The margin is half a line: near or below the bottom the view scrolls down two lines, near or
    // above the top up two lines, and only between them does it scroll sideways by one line height
    // at the left or right edge.
    const int margin = m_nLineHeight / 2;
    const QRect client = viewport()->rect();
    if (point.y() >= client.bottom() - margin) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 2 * m_nLineHeight);
    } else if (point.y() > client.top() + margin) {
        if (point.x() <= client.left() + margin) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - m_nLineHeight);
        } else if (point.x() >= client.right() - margin) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + m_nLineHeight);
        }
    } else {
        verticalScrollBar()->setValue(verticalScrollBar()->value() - 2 * m_nLineHeight);
    }
}

void CQuorelView::mouseMoveEvent(QMouseEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    // Drags select only with the left button alone, held with no modifier or with both Shift and
    // Ctrl, and only after the view has been painted once.
    if (!m_bPainted || event->buttons() != Qt::LeftButton ||
        (mods != Qt::NoModifier && mods != (Qt::ShiftModifier | Qt::ControlModifier))) {
        return;
    }
    m_editor.EndTypingRun();
    // Locate mode selects whole lines on click, so dragging does not change the selection.
    if (m_simulation != nullptr && m_simulation->InLocateMode()) {
        return;
    }
    const QRect client = viewport()->rect();
    QPoint point = event->position().toPoint();
    // The point is clamped inside the text area so dragging outside the viewport still tracks the
    // nearest edge and triggers auto-scroll.
    point.setX(std::min(std::max(point.x(), TextLeft()), client.right()));
    point.setY(std::clamp(point.y(), client.top(), client.bottom()));
    PlaceCaretAtPoint(point);
    AutoScrollForDrag(point);
    ShowCaretPosition();
    const TextPosition previous = m_editor.SelEnd();
    m_editor.SetSelEnd(m_editor.Caret());
    // The selection is uncollapsed and repainted only when its end moved and differs from the
    // anchor.
    if (previous != m_editor.SelEnd() && m_editor.SelEnd() != m_editor.SelStart()) {
        m_editor.SetSelCollapsed(false);
        viewport()->update();
    }
}

void CQuorelView::mouseReleaseEvent(QMouseEvent*) { m_editor.EndTypingRun(); }

void CQuorelView::mouseDoubleClickEvent(QMouseEvent*) { m_editor.EndTypingRun(); }

void CQuorelView::focusOutEvent(QFocusEvent* event)
{
    m_editor.EndTypingRun();
    QAbstractScrollArea::focusOutEvent(event);
}

// Every Can* check is false while editing is locked; paste reads the clipboard state cached by
// clipboardHasText.
bool CQuorelView::CanEditCopy() const { return !EditingLocked() && m_editor.CanCopy(); }

bool CQuorelView::CanEditPaste() const { return !EditingLocked() && m_editor.CanPaste(clipboardHasText()); }

bool CQuorelView::CanEditDelete() const { return !EditingLocked() && m_editor.CanDelete(); }

bool CQuorelView::CanEditSelectAll() const { return !EditingLocked() && m_editor.HasText(); }

bool CQuorelView::CanEditUndo() const { return !EditingLocked() && m_editor.CanUndo(); }

bool CQuorelView::CanEditRedo() const { return !EditingLocked() && m_editor.CanRedo(); }

void CQuorelView::OnEditCopy()
{
    if (!CanEditCopy()) {
        return;
    }
    m_editor.EndTypingRun();
    TextError error = TextError::None;
    // Selected text is GBK and is converted back for the clipboard; nullopt means failure,
    // reported as too large or as a general error.
    const std::optional<std::string> text = m_editor.SelectedText(&error);
    if (!text) {
        showError(error == TextError::TooLarge ? msg::kFileTooLarge : msg::kOperationError);
        return;
    }
    // An empty selection leaves the clipboard unchanged.
    if (!text->empty()) {
        QGuiApplication::clipboard()->setText(platform::fromGbk(*text));
    }
}

void CQuorelView::OnEditCut()
{
    if (!CanEditCopy()) {
        return;
    }
    // OnEditDelete runs after OnEditCopy returns and makes its own CanEditDelete check.
    OnEditCopy();
    OnEditDelete();
    m_editor.EndTypingRun();
}

void CQuorelView::OnEditPaste()
{
    if (!CanEditPaste()) {
        return;
    }
    TextError error = TextError::None;
    const QString clip = QGuiApplication::clipboard()->text();
    // The editor supplies the byte buffer, sized from the clipboard's UTF-16 length, and toGbk
    // fills it before it is moved into Paste.
    std::string bytes = m_editor.TakePasteBuffer(static_cast<std::size_t>(clip.size()));
    platform::toGbk(clip, bytes);
    if (!m_editor.Paste(std::move(bytes), &error)) {
        // Only too-large and out-of-memory failures are reported; any other failure just repaints.
        if (error == TextError::TooLarge) {
            showError(msg::kFileTooLarge);
        } else if (error == TextError::OutOfMemory) {
            showError(msg::kOutOfMemory, QMessageBox::Critical);
        }
        viewport()->update();
        return;
    }
    AfterEdit();
}

void CQuorelView::OnEditDelete()
{
    if (!CanEditDelete()) {
        return;
    }
    // DeleteCommand returns true when the text changed; otherwise only the selection is redrawn.
    if (m_editor.DeleteCommand()) {
        AfterEdit();
    } else {
        viewport()->update();
    }
}

void CQuorelView::OnEditSelectAll()
{
    if (!CanEditSelectAll()) {
        return;
    }
    m_editor.SelectAll();
    viewport()->update();
}

void CQuorelView::OnEditUndo()
{
    if (!CanEditUndo()) {
        return;
    }
    // The kind is read before Undo moves UndoPosition: the entry at UndoPosition is the one
    // undone, while Redo reads the one after it; replace-all entries also call UpdateTextExtent
    // before AfterEdit.
    const int kind = m_editor.UndoHistory()[static_cast<std::size_t>(m_editor.UndoPosition())].kind;
    if (m_editor.Undo()) {
        if (kind == undo_kind::kReplaceAll) {
            UpdateTextExtent();
        }
        AfterEdit();
    }
}

void CQuorelView::OnEditRedo()
{
    if (!CanEditRedo()) {
        return;
    }
    const int kind = m_editor.UndoHistory()[static_cast<std::size_t>(m_editor.UndoPosition() + 1)].kind;
    if (m_editor.Redo()) {
        if (kind == undo_kind::kReplaceAll) {
            UpdateTextExtent();
        }
        AfterEdit();
    }
}

}  // namespace editor
