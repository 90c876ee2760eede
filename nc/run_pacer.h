#pragma once

// How a pass reports its progress and learns that it should stop: the stop flag is read
// before every line, the caller's progress is told the line index and asked whether it
// was cancelled at most every few milliseconds, never per line.

#include "platform/progress.h"

#include <atomic>
#include <chrono>
#include <cstddef>

namespace nc {

class RunPacer {
public:
    RunPacer(platform::IProgress* progress, const std::atomic<bool>& keepRunning)
        : m_progress(progress), m_keepRunning(keepRunning)
    {
    }

    void Begin(std::size_t lineCount)
    {
        if (m_progress != nullptr) {
            m_progress->setRange(static_cast<std::int64_t>(lineCount));
            m_progress->setPosition(0);
        }
        m_last = std::chrono::steady_clock::now();
    }

    // False when the run is to stop before line i.
    bool BeforeLine(std::size_t i)
    {
        if (!m_keepRunning.load(std::memory_order_relaxed)) {
            return false;
        }
        if ((++m_tick & kLinesBetweenClockReads) != 0 || m_progress == nullptr) {
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - m_last >= kInterval) {
            m_last = now;
            m_progress->setPosition(static_cast<std::int64_t>(i));
            return !m_progress->cancelled();
        }
        return true;
    }

private:
    static constexpr unsigned kLinesBetweenClockReads = 127;  // a mask: every 128 lines
    static constexpr std::chrono::milliseconds kInterval{5};

    platform::IProgress* m_progress;
    const std::atomic<bool>& m_keepRunning;
    unsigned m_tick = 0;
    std::chrono::steady_clock::time_point m_last{};
};

}  // namespace nc
