#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace benchmark {
class State;
}

namespace benchsupport {

// True when make test runs the benchmark once as a smoke test (QUOREL_BENCH_TINY=1):
// workloads then shrink to a size that runs in well under a second.
bool tiny();

// Picks the full workload size, or the tiny one under the smoke run.
inline std::size_t size(std::size_t full, std::size_t tinySize) { return tiny() ? tinySize : full; }

// Peak resident set size of this process in bytes (VmHWM), 0 when unknown.
std::size_t peakRssBytes();
// Starts the peak over from the present size, so one workload's peak can be read after
// its set-up (Linux: clear_refs 5); false when the system does not allow it.
bool resetPeakRss();

// The time from a cancel to the end of the work it stops. work runs on a thread of its own;
// once started() holds, cancel() is called on this thread and the time until work returns is
// measured. Empty when the work ended before it could be cancelled.
std::optional<std::chrono::steady_clock::duration> timeCancel(const std::function<void()>& work,
                                                              const std::function<bool()>& started,
                                                              const std::function<void()>& cancel);

// Samples of a cancel benchmark: enough for its p90, two under the smoke run.
inline int cancelSamples() { return tiny() ? 2 : 20; }

// Cancel latencies of one benchmark, reported as counters in milliseconds: cancel_p50_ms,
// cancel_p90_ms, cancel_max_ms, and cancel_over_100ms, the samples that broke the promise of
// a cancel within 100 ms.
class CancelLatencies {
public:
    // Adds a sample; false (with the run marked as an error) when the work was not cancelled.
    bool add(benchmark::State& state, const std::optional<std::chrono::steady_clock::duration>& took);
    void report(benchmark::State& state) const;

private:
    std::vector<double> m_milliseconds;
};

}  // namespace benchsupport
