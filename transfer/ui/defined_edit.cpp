#include "transfer/ui/defined_edit.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

namespace transfer::ui {

CDefinedEdit::CDefinedEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The echo is read, not typed into: no caret is shown, and its megabytes of text
    // keep no undo steps.
    setCursorWidth(0);
    setUndoRedoEnabled(false);
}

void CDefinedEdit::bringToFront()
{
    window()->raise();
    window()->activateWindow();
}

void CDefinedEdit::mousePressEvent(QMouseEvent* event)
{
    bringToFront();
    if (event->button() == Qt::LeftButton && !InUse()) {
        QPlainTextEdit::mousePressEvent(event);
    }
}

void CDefinedEdit::mouseReleaseEvent(QMouseEvent* event)
{
    bringToFront();
    if (event->button() == Qt::LeftButton && !InUse()) {
        QPlainTextEdit::mouseReleaseEvent(event);
    }
}

void CDefinedEdit::mouseDoubleClickEvent(QMouseEvent*) { bringToFront(); }

void CDefinedEdit::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

}  // namespace transfer::ui
