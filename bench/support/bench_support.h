#pragma once

#include <cstddef>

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

}  // namespace benchsupport
