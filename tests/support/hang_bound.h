#pragma once

// How long a test waits for an event before it calls the wait a hang. Tests check the order
// of events (a cancel reaches the worker, the worker ends, no thread stays behind), never how
// fast they come: a loaded machine or a sanitizer may slow them many times over. How soon a
// cancel takes effect is a benchmark figure (the bench_* cancel benchmarks, Release).

#include <chrono>

namespace testsupport {

inline constexpr std::chrono::milliseconds kHangBound{10'000};
// The same for Qt's waits, which take milliseconds as int (their own default, 5 s, is too short
// for a window to appear on a loaded machine under a sanitizer).
inline constexpr int kHangBoundMs = static_cast<int>(kHangBound.count());

}  // namespace testsupport
