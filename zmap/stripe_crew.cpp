#include "zmap/stripe_crew.h"

#include "zmap/cut_kernel.h"

#include <pthread.h>

#include <system_error>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zmap {

namespace {

// A chunk takes a fraction of a millisecond and the next follows within microseconds:
// waiting threads look this many times before they sleep.
constexpr int kSpinsBeforeSleep = 4000;

inline void spinPause()
{
#if defined(__SSE2__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

CStripeCrew::CStripeCrew(std::vector<std::unique_ptr<CCutKernel>> helpers, int stripeRows)
    : m_helpers(std::move(helpers))
{
    if (m_helpers.empty()) {
        return;
    }
    try {
        m_threads.reserve(m_helpers.size());
        for (const std::unique_ptr<CCutKernel>& helper : m_helpers) {
            CCutKernel* kernel = helper.get();
            m_threads.emplace_back([this, kernel] {
                ::pthread_setname_np(::pthread_self(), kStripeCutterName);
                serve(*kernel);
            });
        }
    } catch (const std::system_error&) {
        stop();
        m_helpers.clear();
        return;
    }
    m_leadStripes = RowStripes(static_cast<int>(m_helpers.size()) + 1, 0, stripeRows);
}

CStripeCrew::~CStripeCrew()
{
    stop();
}

void CStripeCrew::handOut(unsigned first, unsigned end)
{
    if (m_threads.empty()) {
        return;
    }
    m_first = first;
    m_end = end;
    m_busy.store(static_cast<int>(m_threads.size()), std::memory_order_relaxed);
    m_round.fetch_add(1, std::memory_order_release);
    m_round.notify_all();
}

void CStripeCrew::waitForChunk()
{
    if (m_threads.empty()) {
        return;
    }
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
    m_stopping = true;
    m_round.fetch_add(1, std::memory_order_release);
    m_round.notify_all();
    for (std::jthread& thread : m_threads) {
        thread.join();
    }
    m_threads.clear();
}

std::uint32_t CStripeCrew::awaitRound(std::uint32_t seen) const
{
    for (int spin = 0; spin < kSpinsBeforeSleep; ++spin) {
        const std::uint32_t round = m_round.load(std::memory_order_acquire);
        if (round != seen) {
            return round;
        }
        spinPause();
    }
    m_round.wait(seen, std::memory_order_acquire);
    return m_round.load(std::memory_order_acquire);
}

void CStripeCrew::serve(CCutKernel& helper)
{
    std::uint32_t seen = 0;
    for (;;) {
        seen = awaitRound(seen);
        if (m_stopping) {
            return;
        }
        helper.CutStripe(m_first, m_end);
        if (m_busy.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            m_busy.notify_one();
        }
    }
}

}  // namespace zmap
