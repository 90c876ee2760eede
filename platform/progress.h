#pragma once

#include <cstdint>

namespace platform {

// How long work reports progress and learns that it should stop. The interpreter, part
// import and export, the cut, the gouge check and transfers use it alike; the UI adapts
// it to the status-bar progress, a progress dialog or a list row, tests record it.
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void setRange(std::int64_t total) = 0;
    virtual void setPosition(std::int64_t position) = 0;
    // Polled by the work; true asks it to stop at the next safe point.
    virtual bool cancelled() const = 0;
};

// Progress that nobody watches.
class NullProgress final : public IProgress {
public:
    void setRange(std::int64_t) override {}
    void setPosition(std::int64_t) override {}
    bool cancelled() const override { return false; }
};

}  // namespace platform
