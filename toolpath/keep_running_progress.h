#pragma once

// The stop of a tool-path run as the run's progress: the view's keep-running flag, which
// every stop request clears, read as "cancelled" when clear. The view hands one to each
// run, so clearing the flag stays the one way to stop it.

#include "platform/progress.h"

#include <atomic>
#include <cstdint>

namespace toolpath {

class KeepRunningProgress final : public platform::IProgress {
public:
    explicit KeepRunningProgress(const std::atomic<bool>& keepRunning) : m_keepRunning(keepRunning) {}

    void setRange(std::int64_t) override {}
    void setPosition(std::int64_t) override {}
    bool cancelled() const override { return !m_keepRunning.load(std::memory_order_relaxed); }

private:
    const std::atomic<bool>& m_keepRunning;
};

}  // namespace toolpath
