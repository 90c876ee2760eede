/*
 * Shared benchmark helpers: a switch that shrinks workloads, peak memory read from Linux /proc
 * files, and timing of how soon running work stops once cancelled. timeCancel produces one latency
 * per call, CancelLatencies::add collects each one, and report turns the collection into counters.
 * The memory figures cover the whole process.
 */
#include "support/bench_support.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace benchsupport {

bool tiny()
{
    const char* v = std::getenv("QUOREL_BENCH_TINY");
    // Any non-empty value other than "0" turns the small sizes on.
    return v != nullptr && std::strcmp(v, "0") != 0 && *v != '\0';
}

namespace {

std::size_t statusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0) {
            // The number after the field is in kilobytes, and strtoull skips the padding before
            // it. A field that is not found gives 0.
            return static_cast<std::size_t>(std::strtoull(line.c_str() + length, nullptr, 10)) * 1024;
        }
    }
    return 0;
}

}  // namespace

std::size_t peakRssBytes() { return statusKilobytes("VmHWM:"); }

bool resetPeakRss()
{
    std::ofstream clear("/proc/self/clear_refs");
    // Writing 5 to clear_refs asks Linux to reset the peak resident size, so later peakRssBytes
    // readings count from here. The function returns false if the write failed.
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

std::optional<std::chrono::steady_clock::duration> timeCancel(const std::function<void()>& work,
                                                              const std::function<bool()>& started,
                                                              const std::function<void()>& cancel)
{
    using Clock = std::chrono::steady_clock;
    std::atomic<bool> ended{false};
    std::atomic<Clock::rep> endedAt{0};
    std::chrono::steady_clock::time_point cancelledAt;
    {
        // The jthread joins when this block closes, including on the early return. The worker's
        // references to the locals therefore stay valid, and endedAt is written before it is read.
        const std::jthread worker([&] {
            work();
            endedAt = Clock::now().time_since_epoch().count();
            ended = true;
        });
        while (!started() && !ended) {
            std::this_thread::yield();
        }
        // Work that ended before it was seen to start cannot be timed, so no duration is returned.
        if (ended) {
            return std::nullopt;
        }
        cancelledAt = Clock::now();
        cancel();
    }
    return Clock::time_point(Clock::duration(endedAt.load())) - cancelledAt;
}

bool CancelLatencies::add(benchmark::State& state, const std::optional<std::chrono::steady_clock::duration>& took)
{
    if (!took) {
        state.SkipWithError("the work ended before it could be cancelled");
        return false;
    }
    m_milliseconds.push_back(std::chrono::duration<double, std::milli>(*took).count());
    return true;
}

void CancelLatencies::report(benchmark::State& state) const
{
    constexpr double kPromiseMs = 100.0;
    if (m_milliseconds.empty()) {
        return;
    }
    std::vector<double> sorted = m_milliseconds;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest sample with at least the share of samples at or below it.
    const auto percentile = [&](double share) {
        const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
        // For 10 samples, the 90th percentile has rank 9 and is sorted[8]. The clamp keeps the
        // rank between 1 and the sample count.
        return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
    };
    state.counters["cancel_p50_ms"] = percentile(0.5);
    state.counters["cancel_p90_ms"] = percentile(0.9);
    state.counters["cancel_max_ms"] = sorted.back();
    state.counters["cancel_over_100ms"] =
        static_cast<double>(std::count_if(sorted.begin(), sorted.end(), [&](double ms) { return ms > kPromiseMs; }));
}

}  // namespace benchsupport
