/*
 * The real pacing clock: milliseconds on the steady clock, which never runs backwards, and a
 * blocking sleep on the calling thread.
 */
#include "zmap/pacing_clock.h"

#include <chrono>
#include <thread>

namespace zmap {

std::int64_t SteadyPacingClock::nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SteadyPacingClock::sleepMs(std::int64_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

IPacingClock& steadyPacingClock()
{
    static SteadyPacingClock clock;
    return clock;
}

}  // namespace zmap
