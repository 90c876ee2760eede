#pragma once

// How many of a run's cutters take part in its next chunk. Each chunk ends when the
// slowest cutter is done, so on a busy machine a helper that the system sets aside for a
// time slice holds every other one up, and fewer cores cut faster than all of them. A
// chunk is slow when the lead waited on its helpers longer than it cut itself: a second
// slow chunk soon after the first takes half the cutters away (a lone one is the odd time
// slice of a machine that is not busy); a calm stretch brings one back, and the stretch
// doubles each time the cutter brought back makes its first chunk slow.

#include <algorithm>
#include <chrono>

namespace zmap {

// Deals a run's cutters to its chunks: how many take part in the next one, told how the
// last one went.
class ICutterShare {
public:
    virtual ~ICutterShare() = default;
    virtual int active() const = 0;
    // The lead's own time on the chunk and its wait for the helpers after it.
    virtual void chunkDone(std::chrono::nanoseconds own, std::chrono::nanoseconds waited) = 0;
};

class CutterGovernor final : public ICutterShare {
public:
    explicit CutterGovernor(int cutters) : m_cutters(std::max(cutters, 1)), m_active(m_cutters) {}

    int active() const override { return m_active; }

    void chunkDone(std::chrono::nanoseconds own, std::chrono::nanoseconds waited) override
    {
        const bool tried = m_justRaised;
        m_justRaised = false;
        if (waited > own) {
            m_calmRun = 0;
            if (m_active > 1 && (tried || ++m_strikes >= kStrikesToDrop)) {
                m_active = tried ? m_active - 1 : std::max(m_active / 2, 1);
                m_strikes = 0;
                m_calmChunks = 0;
                if (tried) {
                    m_calmNeeded = std::min(2 * m_calmNeeded, kLongestCalm);
                }
            }
            return;
        }
        if (tried) {
            m_calmNeeded = kShortestCalm;
        }
        if (++m_calmRun >= kStrikeMemory) {
            m_strikes = 0;
        }
        if (m_active < m_cutters && ++m_calmChunks >= m_calmNeeded) {
            ++m_active;
            m_calmChunks = 0;
            m_justRaised = true;
        }
    }

private:
    static constexpr int kStrikesToDrop = 2;
    static constexpr int kStrikeMemory = 8;  // calm chunks in a row that forget a slow one
    static constexpr int kShortestCalm = 32;
    static constexpr int kLongestCalm = 4096;

    int m_cutters;
    int m_active;
    int m_strikes = 0;
    int m_calmRun = 0;
    int m_calmChunks = 0;
    int m_calmNeeded = kShortestCalm;
    bool m_justRaised = false;  // the last chunk was the first with one more cutter
};

}  // namespace zmap
