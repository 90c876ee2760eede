#pragma once

// The helper cutters of a run whose grid rows are shared among cores (see row_stripes.h).
//
// Threads: the lead is the kernel's own CutPath on the cut's worker; it owns the crew, and
// the crew owns the helpers and their threads, which it stops and joins on every way out.
// The lead hands out a chunk of items while it holds the grid lock, cuts its own rows of
// them and waits for the helpers before it lets the lock go: the helpers take no lock and
// wait on nothing but the next chunk, so that wait is a chunk's work at most, and their
// writes come before whatever takes the grid next. The chunk's bounds are written before
// the release that hands it out and read after the acquire that sees it.

#include "zmap/row_stripes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace zmap {

class CCutKernel;

// The name of the helpers' threads, so that a debugger or a thread list tells them from
// the cut's worker.
inline constexpr char kStripeCutterName[] = "zmap-cutter";

class CStripeCrew {
public:
    // No helpers: the lead cuts every row.
    CStripeCrew() = default;
    // Starts a thread for each helper; if one cannot be had, none runs and the lead cuts
    // every row.
    CStripeCrew(std::vector<std::unique_ptr<CCutKernel>> helpers, int stripeRows);
    ~CStripeCrew();
    CStripeCrew(const CStripeCrew&) = delete;
    CStripeCrew& operator=(const CStripeCrew&) = delete;

    // The rows the lead lays while the crew runs.
    RowStripes leadStripes() const { return m_leadStripes; }
    // Each helper starts cutting items [first, end) on its own rows.
    void handOut(unsigned first, unsigned end);
    // Returns once every helper has cut the chunk handed out last.
    void waitForChunk();
    // Stops and joins the helpers; then their cell updates, summed.
    std::uint64_t finish();

private:
    void serve(CCutKernel& helper);
    std::uint32_t awaitRound(std::uint32_t seen) const;
    void stop();

    std::vector<std::unique_ptr<CCutKernel>> m_helpers;
    RowStripes m_leadStripes;
    // Bumped to hand out a chunk (or the stop); the helpers wait for it to change.
    std::atomic<std::uint32_t> m_round{0};
    // Helpers still cutting the chunk handed out last.
    std::atomic<int> m_busy{0};
    bool m_stopping = false;  // written before the round that tells the helpers
    unsigned m_first = 0;     // the chunk, likewise
    unsigned m_end = 0;
    // Last, so that they are joined before anything they read goes.
    std::vector<std::jthread> m_threads;
};

}  // namespace zmap
