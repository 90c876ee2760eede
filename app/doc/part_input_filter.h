#pragma once

// While a part import or export runs, the program takes no mouse or keyboard input (nor
// window closes) except Esc, which asks whether to stop. Installed on the application.

#include <QObject>

namespace quorel {

class PartInputFilter final : public QObject {
    Q_OBJECT
public:
    PartInputFilter();
    ~PartInputFilter() override;

    // Off while the run's own question is on screen.
    void setEnabled(bool enabled) { m_enabled = enabled; }

signals:
    // Queued to the receiver: the question must not run inside event delivery.
    void escapePressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_enabled = true;
};

}  // namespace quorel
