#pragma once

#include <atomic>
#include <functional>

namespace modelgate {

// Pause, cancel and progress of one import or export. The running operation writes progress
// and polls the flags; another thread pauses, resumes or cancels; a third reads progress.
class OperationControl {
public:
    void reset();

    void pause() { m_paused.store(true); }
    void resume() { m_paused.store(false); }
    void cancel() { m_cancelled.store(true); }
    bool paused() const { return m_paused.load(std::memory_order_relaxed); }
    bool cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    int progress() const { return m_progress.load(std::memory_order_relaxed); }
    int total() const { return m_total.load(std::memory_order_relaxed); }
    void setTotal(int total) { m_total.store(total, std::memory_order_relaxed); }
    void setProgress(int progress)
    {
        m_progress.store(progress, std::memory_order_relaxed);
        if (m_observer) {
            m_observer(progress);
        }
    }
    // Moves progress forward only; safe from several threads at once.
    void advanceProgressTo(int progress);

    // The poll of every item: while paused, sleeps 10 ms at a time and looks at the cancelled
    // flag after each sleep. True when the operation must stop.
    bool shouldStop() const { return paused() ? waitWhilePaused() : cancelled(); }

    // Test seam: called with each value given to setProgress, and with each value that
    // advanceProgressTo moved to (on the thread that moved it).
    void setProgressObserver(std::function<void(int)> observer) { m_observer = std::move(observer); }

private:
    bool waitWhilePaused() const;

    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_cancelled{false};
    std::atomic<int> m_progress{0};
    std::atomic<int> m_total{0};
    std::function<void(int)> m_observer;
};

}  // namespace modelgate
