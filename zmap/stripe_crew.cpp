#include "zmap/stripe_crew.h"

#include "zmap/cut_kernel.h"
#include "zmap/spin_pause.h"

#include "platform/thread_name.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace zmap {

namespace {

// A chunk takes a fraction of a millisecond and the next follows within microseconds:
// waiting threads look this many times before they sleep.
constexpr int kSpinsBeforeSleep = 2000;

constexpr int kActiveBits = 8;
constexpr std::uint32_t kActiveMask = (1u << kActiveBits) - 1;
constexpr std::size_t kMostHelpers = kActiveMask - 1;

}  // namespace

CStripeCrew::CStripeCrew(std::vector<std::unique_ptr<CCutKernel>> helpers, int stripeRows)
    : m_helpers(std::move(helpers)), m_stripeRows(stripeRows)
{
    if (m_helpers.size() > kMostHelpers) {
        m_helpers.resize(kMostHelpers);
    }
    if (m_helpers.empty()) {
        return;
    }
    try {
        m_threads.reserve(m_helpers.size());
        for (std::size_t i = 0; i < m_helpers.size(); ++i) {
            CCutKernel* kernel = m_helpers[i].get();
            const int index = static_cast<int>(i) + 1;  // the lead is cutter 0
            m_threads.push_back(platform::StartNamedThread<std::jthread>(
                kStripeCutterName, [this, kernel, index] { serve(*kernel, index); }));
        }
    } catch (const std::system_error&) {
        stop();
        m_helpers.clear();
    }
}

CStripeCrew::~CStripeCrew() { stop(); }

void CStripeCrew::handOut(unsigned first, unsigned end, int active, const CCutKernel& lead)
{
    if (active <= 1) {
        return;  // the lead alone: the helpers sleep on
    }
    active = std::min(active, cutters());
    // Every helper is idle here (the lead waited for the last chunk), and what is written
    // now is published by the round below.
    for (int index = 1; index < active; ++index) {
        m_helpers[static_cast<std::size_t>(index) - 1]->TakeMoveMemory(lead);
    }
    m_first = first;
    m_end = end;
    m_busy.store(active - 1, std::memory_order_relaxed);
    m_round.store((++m_sequence << kActiveBits) | static_cast<std::uint32_t>(active), std::memory_order_release);
    m_round.notify_all();
}

void CStripeCrew::waitForChunk()
{
    for (int spin = 0; spin < kSpinsBeforeSleep; ++spin) {
        if (m_busy.load(std::memory_order_acquire) == 0) {
            return;
        }
        spinPause();
    }
    for (int busy = m_busy.load(std::memory_order_acquire); busy != 0; busy = m_busy.load(std::memory_order_acquire)) {
        m_busy.wait(busy, std::memory_order_acquire);
    }
}

std::uint64_t CStripeCrew::finish()
{
    stop();
    std::uint64_t visited = 0;
    for (const std::unique_ptr<CCutKernel>& helper : m_helpers) {
        visited += helper->cellsVisited();
    }
    return visited;
}

void CStripeCrew::stop()
{
    if (m_threads.empty()) {
        return;
    }
    m_round.store(++m_sequence << kActiveBits, std::memory_order_release);  // no cutters: stop
    m_round.notify_all();
    for (std::jthread& thread : m_threads) {
        thread.join();
    }
    m_threads.clear();
}

std::uint32_t CStripeCrew::awaitRound(std::uint32_t seen, bool spin) const
{
    for (int spins = spin ? kSpinsBeforeSleep : 0; spins > 0; --spins) {
        const std::uint32_t round = m_round.load(std::memory_order_acquire);
        if (round != seen) {
            return round;
        }
        spinPause();
    }
    m_round.wait(seen, std::memory_order_acquire);
    return m_round.load(std::memory_order_acquire);
}

void CStripeCrew::serve(CCutKernel& helper, int index)
{
    std::uint32_t seen = 0;
    bool needed = true;  // a helper left out of a chunk sleeps at once: it is likely left out of the next
    for (;;) {
        seen = awaitRound(seen, needed);
        const int active = static_cast<int>(seen & kActiveMask);
        if (active == 0) {
            return;
        }
        needed = index < active;
        if (!needed) {
            continue;
        }
        helper.CutStripe(m_first, m_end, RowStripes(active, index, m_stripeRows));
        if (m_busy.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            m_busy.notify_one();
        }
    }
}

}  // namespace zmap
