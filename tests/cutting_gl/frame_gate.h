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
        m_holding = true;
        // A hang is the UI thread drawing no frame for the hang bound, not a slow one: under
        // a sanitizer on a loaded machine the frames asked for may take longer than the bound.
        int seen = m_frames.load();
        const int until = seen + m_framesPerPause;
        auto lastFrame = std::chrono::steady_clock::now();
        while (seen < until && std::chrono::steady_clock::now() - lastFrame < testsupport::kHangBound) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (const int now = m_frames.load(); now != seen) {
                seen = now;
                lastFrame = std::chrono::steady_clock::now();
            }
        }
        m_holding = false;
    }
    bool cancelled() const override { return false; }
    // Whether the worker waits here for frames, so that its item stands still meanwhile.
    bool holding() const { return m_holding; }

private:
    const std::atomic<int>& m_frames;
    int m_framesPerPause;
    int m_pauses;
    int m_reports = 0;
    int m_paused = 0;
    std::atomic<bool> m_holding{false};
};

// Draws frames on the UI thread until the cut's worker clears cutting, counting them in
// frames; returns how many were drawn while it still cut. A hang is a cut whose current item
// stops moving on for the hang bound while the gate does not hold it, not a slow one: under a
// sanitizer on a loaded machine the whole cut may take longer than the bound.
template <class Draw>
int drawUntilTheCutEnds(const std::atomic<bool>& cutting, std::atomic<int>& frames, const zmap::CCuttingModel& model,
                        const FrameGate& gate, Draw draw)
{
    int framesDuringTheCut = 0;
    unsigned lastItem = model.GetCurrentItem();
    auto lastProgress = std::chrono::steady_clock::now();
    while (cutting && std::chrono::steady_clock::now() - lastProgress < testsupport::kHangBound) {
        draw();
        frames.fetch_add(1);
        framesDuringTheCut += cutting ? 1 : 0;
        if (const unsigned item = model.GetCurrentItem(); item != lastItem || gate.holding()) {
            lastItem = item;
            lastProgress = std::chrono::steady_clock::now();
        }
    }
    return framesDuringTheCut;
}

}  // namespace cuttingtest
