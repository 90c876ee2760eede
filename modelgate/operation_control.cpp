/*
 * Keeps progress monotonic across threads and lets a paused operation block until it is resumed or
 * cancelled.
 */
#include "modelgate/operation_control.h"

#include <chrono>
#include <thread>

namespace modelgate {

void OperationControl::reset()
{
    m_paused.store(false);
    m_cancelled.store(false);
    m_progress.store(0);
    m_total.store(0);
}

void OperationControl::advanceProgressTo(int progress)
{
    int current = m_progress.load(std::memory_order_relaxed);
    // A failed exchange reloads current. The loop ends once any thread has stored this value or
    // more, and only the storing thread calls the observer.
    while (progress > current) {
        if (m_progress.compare_exchange_weak(current, progress, std::memory_order_relaxed)) {
            if (m_observer) {
                m_observer(progress);
            }
            return;
        }
    }
}

bool OperationControl::waitWhilePaused() const
{
    while (paused()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (cancelled()) {
            return true;
        }
    }
    return cancelled();
}

}  // namespace modelgate
