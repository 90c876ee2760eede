#pragma once

// Presses Cancel in the next progress dialog as it shows, for as long as it lives. A run
// that starts with its command may end before a timer fires: the view's window and GL
// context come up on the UI thread meanwhile.

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QPushButton>

namespace testsupport {

class CancelProgressOnShow final : public QObject {
public:
    CancelProgressOnShow() { qApp->installEventFilter(this); }
    ~CancelProgressOnShow() override { qApp->removeEventFilter(this); }
    CancelProgressOnShow(const CancelProgressOnShow&) = delete;
    CancelProgressOnShow& operator=(const CancelProgressOnShow&) = delete;

    bool Cancelled() const { return m_cancelled; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QProgressDialog*>(watched);
        if (event->type() == QEvent::Show && dialog != nullptr && !m_cancelled) {
            if (auto* button = dialog->findChild<QPushButton*>()) {
                m_cancelled = true;
                button->click();
            }
        }
        return false;
    }

private:
    bool m_cancelled = false;
};

}  // namespace testsupport
