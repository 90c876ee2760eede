#pragma once

// The pace of an animation: every sub-step waits a fraction of a millisecond to ten
// milliseconds, below what a sleeping wait can keep, so the run thread spins. The clock is
// handed in, so tests see every wait without any time passing.

namespace toolpath {

class IWaitClock {
public:
    virtual ~IWaitClock() = default;
    // Returns once the time has passed; at once for 0 or less.
    virtual void BusyWaitMicroseconds(int microseconds) = 0;
};

// Spins on std::chrono::steady_clock, on the thread that waits: no sleep, nothing handled.
class SteadyWaitClock final : public IWaitClock {
public:
    void BusyWaitMicroseconds(int microseconds) override;
};

}  // namespace toolpath
