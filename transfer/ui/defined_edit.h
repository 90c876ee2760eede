#pragma once

// The monitor's echo edit. While a transfer echoes into it (the in-use flag, set from the
// transfer's thread and the UI thread) a mouse press does not move the caret, so the
// echo keeps appending at the end; every press brings the monitor to the front.

#include <QPlainTextEdit>

#include <atomic>
#include <memory>

namespace transfer::ui {

class CDefinedEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CDefinedEdit(QWidget* parent = nullptr);

    bool InUse() const { return m_inUse->load(); }
    void SetInUse(bool inUse) { m_inUse->store(inUse); }
    // The flag itself, for the transfers that outlive nothing of the edit but this.
    std::shared_ptr<std::atomic<bool>> InUseFlag() const { return m_inUse; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void bringToFront();

    std::shared_ptr<std::atomic<bool>> m_inUse = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace transfer::ui
