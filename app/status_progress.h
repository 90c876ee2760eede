#pragma once

// Long work reporting to the status bar's progress control (the bar over pane 2). Any
// thread may report; the bar is changed on the UI thread, in the order of the reports.
// The bar shows while the object lives; when it goes the bar reads 0 and hides, unless
// it was asked to stay.

#include "platform/progress.h"

#include <QPointer>
#include <QProgressBar>

#include <atomic>
#include <functional>

namespace quorel {

class StatusBarProgress final : public platform::IProgress {
public:
    explicit StatusBarProgress(QProgressBar* bar);
    ~StatusBarProgress() override;
    StatusBarProgress(const StatusBarProgress&) = delete;
    StatusBarProgress& operator=(const StatusBarProgress&) = delete;

    void setRange(std::int64_t total) override;
    void setPosition(std::int64_t position) override;
    bool cancelled() const override { return m_cancelled.load(); }
    // Asks the work to stop (Esc, a cancel command); callable from any thread. Work that
    // cannot poll (a library call) is told at once through the hook.
    void cancel();
    // Set before the work starts; called on the thread that cancels, once.
    void setCancelHook(std::function<void()> hook) { m_cancelHook = std::move(hook); }
    // The bar stays shown when the work is done (the cutting mode keeps it up).
    void keepShownWhenDone() { m_keepShown = true; }

private:
    QPointer<QProgressBar> m_bar;
    bool m_keepShown = false;
    std::atomic<bool> m_cancelled{false};
    std::function<void()> m_cancelHook;
};

}  // namespace quorel
