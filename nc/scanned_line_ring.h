#pragma once

// Lines scanned on one thread and applied on another: batches of consecutive program
// lines, each line's normalised bytes and recognised words, handed over a few batches at
// a time, so that the hand-over costs a lock per batch rather than per line. One thread
// fills, one thread takes, in order.

#include "nc/interval_table.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <vector>

namespace nc {

// One line as the scanner left it: where its bytes and words lie in the batch, and the
// scanner's marker state after it (what a run that stops at this line reports).
struct ScannedLine {
    std::size_t textOffset = 0;
    int length = 0;
    int firstSpan = 0;
    int spanCount = 0;
    int startLine = -1;
    bool skipped = false;  // only a line end: nothing to apply
    bool programEnded = false;
    bool rapidMarkerOnLine = false;
    bool started = false;
    bool motionBeforeStart = false;
};

// On cache lines of its own: the scanner fills one batch while the other thread reads
// the one before.
struct alignas(64) ScannedLineBatch {
    std::size_t firstLine = 0;
    std::vector<ScannedLine> lines;
    std::vector<char> text;
    std::vector<IntervalRecord> spans;
    // Thrown while scanning the line after the batch's last: rethrown where the
    // one-thread run would have thrown it.
    std::exception_ptr failure;
    bool last = false;  // no batch follows

    void Clear()
    {
        lines.clear();
        text.clear();
        spans.clear();
        failure = nullptr;
        last = false;
    }
};

// A thread that finds the ring full or empty sleeps, and is woken only when it has
// work for a while: the scanner once half the batches are free again, the taker once one
// is filled. So neither pays a wake-up per batch when one runs ahead of the other.
class ScannedLineRing {
public:
    explicit ScannedLineRing(std::size_t batches) : m_batches(batches) {}
    ScannedLineRing(const ScannedLineRing&) = delete;
    ScannedLineRing& operator=(const ScannedLineRing&) = delete;

    // The scanner's next batch to fill, once the taker has given enough back; nullptr
    // after Close.
    ScannedLineBatch* NextToFill()
    {
        std::unique_lock lock(m_mutex);
        if (!m_closed && m_filled == m_batches.size()) {
            m_scannerWaits = true;
            m_scannerWake.wait(lock, [this] { return m_closed || m_filled <= m_batches.size() / 2; });
            m_scannerWaits = false;
        }
        return m_closed ? nullptr : &m_batches[m_fillAt];
    }
    void Filled()
    {
        bool wake = false;
        {
            const std::lock_guard lock(m_mutex);
            m_fillAt = (m_fillAt + 1) % m_batches.size();
            ++m_filled;
            wake = m_takerWaits;
        }
        if (wake) {
            m_takerWake.notify_one();
        }
    }
    // The taker's next batch in line order; the scanner always ends with a last batch.
    ScannedLineBatch& NextToTake()
    {
        std::unique_lock lock(m_mutex);
        if (m_filled == 0) {
            m_takerWaits = true;
            m_takerWake.wait(lock, [this] { return m_filled > 0; });
            m_takerWaits = false;
        }
        return m_batches[m_takeAt];
    }
    void Taken()
    {
        bool wake = false;
        {
            const std::lock_guard lock(m_mutex);
            m_takeAt = (m_takeAt + 1) % m_batches.size();
            --m_filled;
            wake = m_scannerWaits && m_filled <= m_batches.size() / 2;
        }
        if (wake) {
            m_scannerWake.notify_one();
        }
    }
    // The taker needs no more: the scanner stops at its next batch.
    void Close()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        m_scannerWake.notify_one();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_scannerWake;
    std::condition_variable m_takerWake;
    std::vector<ScannedLineBatch> m_batches;
    std::size_t m_fillAt = 0;
    std::size_t m_takeAt = 0;
    std::size_t m_filled = 0;
    bool m_scannerWaits = false;
    bool m_takerWaits = false;
    bool m_closed = false;
};

}  // namespace nc
