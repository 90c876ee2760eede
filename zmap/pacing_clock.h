#pragma once

#include <cstdint>

namespace zmap {

// The time source of a kernel's display pacing. The real one is the steady clock; tests
// use a fake one that counts the pauses instead of taking them.
class IPacingClock {
public:
    virtual ~IPacingClock() = default;
    virtual std::int64_t nowMs() = 0;
    virtual void sleepMs(std::int64_t milliseconds) = 0;
};

class SteadyPacingClock final : public IPacingClock {
public:
    std::int64_t nowMs() override;
    void sleepMs(std::int64_t milliseconds) override;
};

IPacingClock& steadyPacingClock();

}  // namespace zmap
