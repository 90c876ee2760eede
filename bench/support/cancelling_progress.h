#pragma once

// A progress for cancel benchmarks: the work reports its position, another thread cancels.

#include "platform/progress.h"

#include <atomic>
#include <cstdint>

namespace benchsupport {

class CancellingProgress final : public platform::IProgress {
public:
    void setRange(std::int64_t) override {}
    void setPosition(std::int64_t position) override { m_position.store(position); }
    bool cancelled() const override { return m_cancel.load(); }
    std::int64_t position() const { return m_position.load(); }
    void cancel() { m_cancel.store(true); }

private:
    std::atomic<std::int64_t> m_position{0};
    std::atomic<bool> m_cancel{false};
};

}  // namespace benchsupport
