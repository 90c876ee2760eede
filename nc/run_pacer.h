#pragma once

// How a pass reports its progress and learns that it should stop: the caller's progress
// is told the line index and asked whether it was cancelled at most every few
// milliseconds, never per line.

#include "platform/progress.h"

#include <chrono>
#include <cstddef>

namespace nc {

class RunPacer {
public:
    explicit RunPacer(platform::IProgress& progress) : m_progress(progress) {}

    void Begin(std::size_t lineCount)
    {
        m_progress.setRange(static_cast<std::int64_t>(lineCount));
        m_progress.setPosition(0);
        m_last = std::chrono::steady_clock::now();
        m_positioned = true;
    }

    // False when the run is to stop before line i. Before Begin (the pre-pass) only the
    // cancel state is asked.
    bool BeforeLine(std::size_t i)
    {
        if ((++m_tick & kLinesBetweenClockReads) != 0) {
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - m_last < kInterval) {
            return true;
        }
        m_last = now;
        if (m_positioned) {
            m_progress.setPosition(static_cast<std::int64_t>(i));
        }
        return !m_progress.cancelled();
    }

private:
    static constexpr unsigned kLinesBetweenClockReads = 127;  // a mask: every 128 lines
    static constexpr std::chrono::milliseconds kInterval{5};

    platform::IProgress& m_progress;
    unsigned m_tick = 0;
    bool m_positioned = false;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

}  // namespace nc
