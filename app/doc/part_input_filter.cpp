/*
 * Blocks user input to the whole application while it is enabled and reports Esc through a signal.
 * Because it is installed on qApp, it sees every object's events before their targets do. Events
 * it does not list, such as paint and timer events, still pass, so the window keeps redrawing and
 * queued calls keep running.
 */
#include "app/doc/part_input_filter.h"

#include <QApplication>
#include <QKeyEvent>

namespace quorel {

PartInputFilter::PartInputFilter()
{
    // Installing the filter on the application, not on one window, also covers dialogs and other
    // top-level windows.
    qApp->installEventFilter(this);
}

PartInputFilter::~PartInputFilter()
{
    // Removing the filter on destruction ends the blocking, which is how PartIoRun lifts it when
    // the run finishes.
    qApp->removeEventFilter(this);
}

bool PartInputFilter::eventFilter(QObject* /*watched*/, QEvent* event)
{
    // When disabled, every event passes, so the cancel question's message box can be answered.
    if (!m_enabled) {
        return false;
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so that no shortcut fires and the key comes here as a key press.
        event->accept();
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
            && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            emit escapePressed();
        }
        // Every key press is swallowed, not only Esc, so typing reaches no widget; held-down Esc
        // repeats raise no extra signals.
        return true;
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // These mouse, wheel, touch, tablet and drag events are eaten whole and never reach any
        // widget.
        return true;
    case QEvent::Close:
        event->ignore();  // a close event arrives accepted: the window would still close
        return true;
    default:
        return false;
    }
}

}  // namespace quorel
