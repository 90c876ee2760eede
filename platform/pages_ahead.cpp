#include "platform/pages_ahead.h"

#include "platform/large_block.h"

#include <algorithm>
#include <cerrno>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it with EINVAL
#endif

namespace platform {
namespace {

std::size_t pageSize()
{
    static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

std::size_t roundDown(std::size_t value, std::size_t step) { return value / step * step; }

// A piece the kernel refuses this many times in a row for a passing reason (a signal,
// memory briefly short) is left to the writer's own faults, as is everything after it:
// the thread never spins on a refusal.
constexpr int kMostRetries = 8;

}  // namespace

PagesAhead::PagesAhead(std::size_t lanes, std::size_t lead) : m_lead(lead), m_lanes(lanes) {}

PagesAhead::~PagesAhead() { Stop(); }

bool PagesAhead::Start()
{
    if (m_thread.joinable()) {
        return true;
    }
    {
        const std::lock_guard state(m_state);
        m_stop = false;
    }
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void PagesAhead::Stop()
{
    {
        const std::lock_guard state(m_state);
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

std::unique_lock<std::mutex> PagesAhead::HoldStill() { return std::unique_lock(m_move); }

void PagesAhead::Place(std::size_t lane, void* data, std::size_t mapped)
{
    {
        const std::lock_guard state(m_state);
        Lane& l = m_lanes.at(lane);
        l.data = static_cast<char*>(data);
        l.mapped = mapped;
        l.populated = std::min(l.populated, mapped);
    }
    m_wake.notify_one();
}

void PagesAhead::Written(std::size_t lane, std::size_t written)
{
    {
        const std::lock_guard state(m_state);
        m_lanes.at(lane).written = written;
    }
    m_wake.notify_one();
}

std::size_t PagesAhead::Populated(std::size_t lane) const
{
    const std::lock_guard state(m_state);
    return m_lanes.at(lane).populated;
}

PagesAhead::Work PagesAhead::nextWork() const
{
    // The lead is shared by how fast each block is written, and the block least far ahead
    // for its share goes first: the busiest block gets the most of this thread, and the
    // pages faulted in past the ends of all blocks together stay within about one lead.
    std::size_t allWritten = 0;
    for (const Lane& l : m_lanes) {
        allWritten += l.data == nullptr ? 0 : l.written;
    }
    Work work;
    double nearest = 2.0;
    for (std::size_t i = 0; i < m_lanes.size(); ++i) {
        const Lane& l = m_lanes[i];
        if (l.data == nullptr || l.written == 0) {
            continue;  // a block not yet written may never be
        }
        const auto share = static_cast<double>(l.written) / static_cast<double>(allWritten);
        const std::size_t lead = std::max(kHugePageSize, static_cast<std::size_t>(share * static_cast<double>(m_lead)));
        const std::size_t behind = roundDown(l.written, pageSize());  // the writer faulted that in itself
        // Whole huge pages: the kernel faults in a huge page whole wherever it is touched.
        const std::size_t target = std::min(l.mapped, roundDown(l.written + lead + kHugePageSize - 1, kHugePageSize));
        const std::size_t from = std::max(l.populated, behind);
        if (from >= target) {
            continue;
        }
        const double ahead = static_cast<double>(from - behind) / static_cast<double>(lead);
        if (ahead < nearest) {
            nearest = ahead;
            // One huge page at a time, on huge-page boundaries, so the writer waits at most
            // that long when its block moves.
            work = {l.data, i, from, std::min(target, roundDown(from, kHugePageSize) + kHugePageSize)};
        }
    }
    return work;
}

void PagesAhead::run()
{
    int refused = 0;
    for (;;) {
        std::unique_lock move(m_move);
        std::unique_lock state(m_state);
        Work work = nextWork();
        while (!m_stop && !m_failed && work.to == work.from) {
            move.unlock();
            m_wake.wait(state);
            state.unlock();
            move.lock();  // m_move before m_state, as the writer takes them
            state.lock();
            work = nextWork();
        }
        if (m_stop || m_failed) {
            return;
        }
        state.unlock();
        const int rc = ::madvise(work.at + work.from, work.to - work.from, MADV_POPULATE_WRITE);
        const int error = rc == 0 ? 0 : errno;
        state.lock();
        if (rc == 0) {
            m_lanes[work.lane].populated = work.to;
            refused = 0;
        } else if ((error != EINTR && error != EAGAIN) || ++refused >= kMostRetries) {
            // Unknown to the kernel, no memory, or refused again and again: the writer's own
            // faults say so, as before.
            m_failed = true;
        }
    }
}

}  // namespace platform
