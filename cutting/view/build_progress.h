#pragma once

// The status-bar progress of a long stock-list build. The view polls it every 10 ms on its
// UI thread; a build still going after 100 ms shows its range and position until it ends,
// so a short build moves no bar. The poll takes the time, so tests give it their own.

#include "platform/progress.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace cutting {

inline constexpr int kBuildPollMs = 10;
inline constexpr int kBuildShownAfterMs = 100;

struct BuildState {
    bool building = false;
    std::int64_t total = 0;
    std::int64_t done = 0;
};

class BuildProgressWatch {
public:
    using ProgressMaker = std::function<std::unique_ptr<platform::IProgress>()>;

    BuildProgressWatch(std::function<BuildState()> read, ProgressMaker make);

    // One poll at nowMs (any steady clock in milliseconds).
    void Poll(std::int64_t nowMs);
    // The bar shows the build now.
    bool Showing() const { return m_progress != nullptr; }
    // Forgets the build (the model goes): the bar goes back.
    void Clear();

private:
    std::function<BuildState()> m_read;
    ProgressMaker m_make;
    std::optional<std::int64_t> m_seenSince;
    std::unique_ptr<platform::IProgress> m_progress;
};

}  // namespace cutting
