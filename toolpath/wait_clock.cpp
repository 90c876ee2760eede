/*
 * Spins on the steady clock until the given microseconds have passed, never sleeping. Zero or
 * negative values return at once.
 */
#include "toolpath/wait_clock.h"

#include <chrono>

namespace toolpath {

void SteadyWaitClock::BusyWaitMicroseconds(int microseconds)
{
    if (microseconds <= 0) {
        return;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::microseconds(microseconds);
    while (Clock::now() < until) {
    }
}

}  // namespace toolpath
