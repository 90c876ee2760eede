#pragma once

// The small modal dialog that shows how far a long interpretation has come: no caption
// text, a progress bar and the button "取消". It lives on the UI thread; the run works on
// a worker and reaches it through LoadProgress (queued calls), and Cancel stops the run.

#include "platform/progress.h"

#include <QProgressDialog>

#include <atomic>
#include <chrono>

namespace nc::ui {

class CLoadProgressDlg : public QProgressDialog {
    Q_OBJECT
public:
    explicit CLoadProgressDlg(QWidget* parent = nullptr);

public slots:
    // The range 0 .. total (the interpreter's range message).
    void OnSetRange(qint64 total);
    // The position (the interpreter's position message).
    void OnSetPos(qint64 position);
};

// The worker's side of the dialog: positions and the range go to the dialog as queued
// calls, a position at most every kPositionInterval; cancelled() turns true once the user
// pressed Cancel (or closed the dialog).
class LoadProgress final : public platform::IProgress {
public:
    explicit LoadProgress(CLoadProgressDlg& dialog);

    void setRange(std::int64_t total) override;
    void setPosition(std::int64_t position) override;
    bool cancelled() const override { return m_cancelled.load(std::memory_order_relaxed); }

    void Cancel() { m_cancelled.store(true, std::memory_order_relaxed); }

private:
    CLoadProgressDlg& m_dialog;
    std::atomic<bool> m_cancelled{false};
    std::chrono::steady_clock::time_point m_lastPosition;  // the worker's
    bool m_positioned = false;
};

}  // namespace nc::ui
