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
//
// Fewer cutters than the crew holds may take part in a chunk; the rows are then dealt
// among those. Each cutter's move memory speaks of cells lowered to a height, and after a
// chunk every row of every move in it has been laid by one of the cutters, so that the
// memory holds for whichever rows a cutter is dealt next. A helper that sat chunks out
// would decide the next chunk's stamps from older moves than the lead, and lay its rows
// differently: so each helper that takes part takes the lead's memory first.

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

    // The cutters it can field, the lead's included.
    int cutters() const { return static_cast<int>(m_threads.size()) + 1; }
    // The rows the lead lays when `active` cutters take part.
    RowStripes leadStripes(int active) const { return RowStripes(active, 0, m_stripeRows); }
    // Helpers 1 .. active - 1 take the lead's move memory and start cutting items
    // [first, end) on their rows.
    void handOut(unsigned first, unsigned end, int active, const CCutKernel& lead);
    // Returns once every helper has cut the chunk handed out last.
    void waitForChunk();
    // Stops and joins the helpers; then their cell updates, summed.
    std::uint64_t finish();

private:
    void serve(CCutKernel& helper, int index);
    std::uint32_t awaitRound(std::uint32_t seen, bool spin) const;
    void stop();

    std::vector<std::unique_ptr<CCutKernel>> m_helpers;
    int m_stripeRows = kStripeRows;
    // The round a helper waits to see change: a sequence number above kActiveBits bits that
    // hold the cutters of the chunk it hands out (0: stop). One word, so that a helper left
    // out of a round, which nobody waits for, never reads what the next round writes.
    std::atomic<std::uint32_t> m_round{0};
    std::uint32_t m_sequence = 0;  // the lead's own
    // Helpers still cutting the chunk handed out last.
    std::atomic<int> m_busy{0};
    // The chunk: written before the round that hands it out, read only by the helpers that
    // take part, which the lead waits for before it writes the next.
    unsigned m_first = 0;
    unsigned m_end = 0;
    // Last, so that they are joined before anything they read goes.
    std::vector<std::jthread> m_threads;
};

}  // namespace zmap
