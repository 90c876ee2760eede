#pragma once

// For the tests that draw on the UI thread while a cut runs on its worker: a progress that
// holds the worker at a few of its reports until the UI thread has drawn more frames, so
// that drawings certainly fall inside the cut however the threads are scheduled.

#include "platform/progress.h"
#include "tests/support/hang_bound.h"
#include "zmap/cutting_model.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace cuttingtest {

class FrameGate final : public platform::IProgress {
public:
    // Every third report, at most pauses times, waits for framesPerPause more frames.
    FrameGate(const std::atomic<int>& frames, int framesPerPause, int pauses)
        : m_frames(frames), m_framesPerPause(framesPerPause), m_pauses(pauses)
    {
    }
    void setRange(std::int64_t) override {}
    void setPosition(std::int64_t) override
    {
        if (++m_reports % 3 != 0 || m_paused >= m_pauses) {
            return;
        }
        ++m_paused;
        const int until = m_frames.load() + m_framesPerPause;
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        while (m_frames.load() < until && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    bool cancelled() const override { return false; }

private:
    const std::atomic<int>& m_frames;
    int m_framesPerPause;
    int m_pauses;
    int m_reports = 0;
    int m_paused = 0;
};

// Draws frames on the UI thread until the cut's worker clears cutting, counting them in
// frames; returns how many were drawn while it still cut. A hang is a cut whose current item
// stops moving on for the hang bound, not a slow one: under a sanitizer on a loaded machine
// the whole cut may take longer than the bound.
template <class Draw>
int drawUntilTheCutEnds(const std::atomic<bool>& cutting, std::atomic<int>& frames, const zmap::CCuttingModel& model,
                        Draw draw)
{
    int framesDuringTheCut = 0;
    unsigned lastItem = model.GetCurrentItem();
    auto lastProgress = std::chrono::steady_clock::now();
    while (cutting && std::chrono::steady_clock::now() - lastProgress < testsupport::kHangBound) {
        draw();
        frames.fetch_add(1);
        framesDuringTheCut += cutting ? 1 : 0;
        if (const unsigned item = model.GetCurrentItem(); item != lastItem) {
            lastItem = item;
            lastProgress = std::chrono::steady_clock::now();
        }
    }
    return framesDuringTheCut;
}

}  // namespace cuttingtest
