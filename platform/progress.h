#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// How long work reports progress and learns that it should stop: interpreter runs and
// program loads, part import and export, the cut and transfers report through it, and
// it is their only way to be cancelled. The work rate-limits its calls (a few per frame,
// never per line or move). The status bar, the progress dialogs, the transfer list and
// tests implement it; setRange and setPosition come from the worker, so an
// implementation that shows them marshals to its UI thread.
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void setRange(std::int64_t total) = 0;
    virtual void setPosition(std::int64_t position) = 0;
    // Polled by the work from its thread; true asks it to stop at the next safe point.
    virtual bool cancelled() const = 0;
};

// Progress that nobody watches.
class NullProgress final : public IProgress {
public:
    void setRange(std::int64_t) override {}
    void setPosition(std::int64_t) override {}
    bool cancelled() const override { return false; }
};

// The progress an owner hands its worker: reports go on to the watcher's progress (if
// any), and the work counts as cancelled once the watcher cancels or the owner calls
// RequestStop from any thread.
class StoppableProgress final : public IProgress {
public:
    explicit StoppableProgress(IProgress* watcher = nullptr) : m_watcher(watcher) {}

    void setRange(std::int64_t total) override
    {
        if (m_watcher != nullptr) {
            m_watcher->setRange(total);
        }
    }
    void setPosition(std::int64_t position) override
    {
        if (m_watcher != nullptr) {
            m_watcher->setPosition(position);
        }
    }
    bool cancelled() const override
    {
        return m_stop.load(std::memory_order_relaxed) || (m_watcher != nullptr && m_watcher->cancelled());
    }

    void RequestStop() { m_stop.store(true, std::memory_order_relaxed); }

private:
    IProgress* m_watcher;
    std::atomic<bool> m_stop{false};
};

}  // namespace platform
