/*
 * Filters what reaches Qt line edits. FilteredLineEdit catches every inserting route: typed keys
 * and input-method commits go one character at a time to typeCharacter, while paste keys, the
 * context menu's paste, the middle-button selection paste and drops are judged whole by
 * acceptsPaste. A subclass decides only those two things. NumberEdit checks each character against
 * its NumberKind and each paste with pasteAllowed. CNumberTipEdit answers a wrong key with a
 * tooltip and remembers that it showed one. CDisplayOnlyEdit swallows mouse and menu events, and
 * CLockableEdit swallows every key but Left and Right, as well as non-left clicks.
 */
#include "controls/widgets/number_edits.h"

#include "numtext/typed_number.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QToolTip>

#include <memory>

namespace controls {

namespace {

const QString kNumberTip = QStringLiteral("请输入数字");

// A key event that types text, as opposed to a command key or a shortcut.
bool typesText(const QKeyEvent* event)
{
    // Empty text marks a command key, and Ctrl, Alt or Meta marks a shortcut; Shift+A still counts
    // as typing.
    if (event->text().isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        return false;
    }
    // Any control character in the text sends the whole key to QLineEdit's own handling.
    for (const QChar ch : event->text()) {
        if (!ch.isPrint()) {
            return false;
        }
    }
    return true;
}

bool isPasteKey(const QKeyEvent* event)
{
    // Shift+Insert is tested besides the platform's paste sequence, so both routes reach
    // pasteChecked.
    return event->matches(QKeySequence::Paste)
        || (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ShiftModifier);
}

bool kindAllows(NumberKind kind, QChar ch)
{
    // Only ASCII digits pass; isDigit alone would also let in other Unicode digits, such as
    // full-width ones.
    if (ch.isDigit() && ch.unicode() < 0x80) {
        return true;
    }
    switch (kind) {
    case NumberKind::Signed: return ch == u'+' || ch == u'-' || ch == u'.';
    case NumberKind::Unsigned: return ch == u'+' || ch == u'.';
    case NumberKind::Integer: return false;
    }
    // Reached only for a value outside the enum.
    return false;
}

}  // namespace

bool pasteAllowed(NumberKind kind, const QString& text)
{
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar ch : text) {
        if (!kindAllows(kind, ch)) {
            return false;
        }
    }
    // Every character is ASCII by now, so the UTF-8 byte count equals the character count.
    const std::string bytes = text.toStdString();
    // The scan must take the whole text: for example "1.5" passes as long as all three bytes are
    // scanned.
    return app::ScanTypedNumber(bytes, kind != NumberKind::Integer).size() == bytes.size();
}

FilteredLineEdit::FilteredLineEdit(QWidget* parent) : QLineEdit(parent) {}

void FilteredLineEdit::insertPlain(QChar ch)
{
    insert(QString(ch));
}

void FilteredLineEdit::keyPressEvent(QKeyEvent* event)
{
    // A paste key is accepted even when the edit is read-only, so the base class never pastes
    // unchecked text.
    if (isPasteKey(event)) {
        if (!isReadOnly()) {
            pasteChecked();
        }
        event->accept();
        return;
    }
    // Each character of the key's text is judged on its own; a read-only edit falls through to the
    // base class.
    if (typesText(event) && !isReadOnly()) {
        for (const QChar ch : event->text()) {
            typeCharacter(ch);
        }
        event->accept();
        return;
    }
    // Arrows, Backspace, Delete and shortcuts other than paste keep QLineEdit's behaviour.
    QLineEdit::keyPressEvent(event);
}

void FilteredLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Composed text arrives as typed characters; a composition in progress is not shown.
    if (!isReadOnly()) {
        // Only the committed string is used; the event is accepted even when read-only, so nothing
        // reaches the base class.
        for (const QChar ch : event->commitString()) {
            typeCharacter(ch);
        }
    }
    event->accept();
}

void FilteredLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        const QClipboard* clipboard = QApplication::clipboard();
        // Refused text swallows the release; this check applies only where the platform has a
        // selection clipboard.
        if (clipboard->supportsSelection() && !acceptsPaste(clipboard->text(QClipboard::Selection))) {
            event->accept();
            return;
        }
    }
    QLineEdit::mouseReleaseEvent(event);
}

void FilteredLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The menu's paste entry is the one with the line edit's own paste text.
    const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu->actions()) {
        // Matching on the prefix lets the entry still match when text such as a shortcut follows
        // the translated word.
        if (action->text().startsWith(pasteText)) {
            // Dropping the base class's connection leaves the checked paste as the only action on
            // the entry.
            action->disconnect();
            connect(action, &QAction::triggered, this, &FilteredLineEdit::pasteChecked);
        }
    }
    menu->exec(event->globalPos());
}

bool FilteredLineEdit::acceptsDropped(const QDropEvent* event) const
{
    return event->mimeData()->hasText() && acceptsPaste(event->mimeData()->text());
}

void FilteredLineEdit::dragEnterEvent(QDragEnterEvent* event)
{
    // Ignoring the event refuses the drag, so the drop is never offered.
    acceptsDropped(event) ? QLineEdit::dragEnterEvent(event) : event->ignore();
}

void FilteredLineEdit::dragMoveEvent(QDragMoveEvent* event)
{
    acceptsDropped(event) ? QLineEdit::dragMoveEvent(event) : event->ignore();
}

void FilteredLineEdit::dropEvent(QDropEvent* event)
{
    acceptsDropped(event) ? QLineEdit::dropEvent(event) : event->ignore();
}

void FilteredLineEdit::pasteChecked()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText()) {
        return;
    }
    if (acceptsPaste(data->text())) {
        // paste() reads the clipboard again and replaces any selection.
        paste();
    }
}

NumberEdit::NumberEdit(NumberKind kind, QWidget* parent) : FilteredLineEdit(parent), m_kind(kind) {}

void NumberEdit::typeCharacter(QChar ch)
{
    if (!kindAllows(m_kind, ch)) {
        return;
    }
    // remaining is the text as it would be after deleting the selection; it is both the check's
    // baseline and what is restored on refusal.
    QString remaining = text();
    // A lone "0" takes no second zero, though "0" then "5" gives "05".
    if (remaining == QLatin1String("0") && ch == u'0') {
        return;
    }
    int start = cursorPosition();
    if (hasSelectedText()) {
        start = selectionStart();
        remaining.remove(start, selectedText().size());
    }
    insertPlain(ch);
    const QString typed = text();
    const auto signOutOfPlace = [&typed](QChar sign) {
        return typed.contains(sign) && typed.front() != sign;
    };
    // The test uses remaining, so replacing a selected point with a point is allowed: "1.5" with
    // ".5" selected, then '.', gives "1.".
    const bool second = (ch == u'.' || ch == u'+' || ch == u'-') && remaining.contains(ch);
    // Example: "12" with the cursor at 1 and '-' typed gives "1-2"; the sign is not first, so "12"
    // returns with the cursor at 1.
    if (!typed.isEmpty() && (signOutOfPlace(u'+') || signOutOfPlace(u'-') || second)) {
        // A refused character leaves the text as if the selection had been deleted.
        setText(remaining);
        setCursorPosition(start);
    }
}

CNumberTipEdit::CNumberTipEdit(QWidget* parent) : FilteredLineEdit(parent) {}

void CNumberTipEdit::typeCharacter(QChar ch)
{
    // ASCII digits and points are inserted with no count of points; anything else leaves the text
    // alone.
    if ((ch.isDigit() && ch.unicode() < 0x80) || ch == u'.') {
        hideTip();
        insertPlain(ch);
        return;
    }
    m_tipShown = true;
    // The tip appears at the edit's bottom-left corner, in global coordinates.
    QToolTip::showText(mapToGlobal(QPoint(0, height())), kNumberTip, this);
}

void CNumberTipEdit::hideTip()
{
    // hideText is called only when this edit showed the tip, so other widgets' tooltips are left
    // alone.
    if (m_tipShown) {
        m_tipShown = false;
        QToolTip::hideText();
    }
}

void CNumberTipEdit::mousePressEvent(QMouseEvent* event)
{
    hideTip();
    FilteredLineEdit::mousePressEvent(event);
}

void CNumberTipEdit::focusOutEvent(QFocusEvent* event)
{
    hideTip();
    FilteredLineEdit::focusOutEvent(event);
}

CDisplayOnlyEdit::CDisplayOnlyEdit(QWidget* parent) : QLineEdit(parent)
{
    // With TabFocus the field can be reached by Tab but not by a click, and the pointer never
    // becomes an I-beam.
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::TabFocus);
}

// Every mouse event is accepted and dropped, so no caret, selection or drag starts.
void CDisplayOnlyEdit::mousePressEvent(QMouseEvent* event) { event->accept(); }
void CDisplayOnlyEdit::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void CDisplayOnlyEdit::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void CDisplayOnlyEdit::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void CDisplayOnlyEdit::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

CLockableEdit::CLockableEdit(QWidget* parent) : QLineEdit(parent)
{
    // Refusing drops closes the one inserting route that key and mouse filtering would not cover.
    setAcceptDrops(false);
}

void CLockableEdit::keyPressEvent(QKeyEvent* event)
{
    // Left and Right go to the base class with their modifiers, so Shift+Left still extends a
    // selection.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Every other key is swallowed, including Backspace, Delete and Ctrl shortcuts.
    event->accept();
}

void CLockableEdit::keyReleaseEvent(QKeyEvent* event) { event->accept(); }
void CLockableEdit::inputMethodEvent(QInputMethodEvent* event) { event->accept(); }

void CLockableEdit::mousePressEvent(QMouseEvent* event)
{
    // Only the left button may place the caret or start a selection.
    if (event->button() == Qt::LeftButton) {
        QLineEdit::mousePressEvent(event);
    } else {
        event->accept();
    }
}

void CLockableEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button's release is where a selection paste would happen.
    if (event->button() == Qt::LeftButton) {
        QLineEdit::mouseReleaseEvent(event);
    } else {
        event->accept();
    }
}

// Double clicks are swallowed, so they do not select a word.
void CLockableEdit::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void CLockableEdit::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

}  // namespace controls
