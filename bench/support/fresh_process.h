#pragma once

// Benchmarks of what a user waits for in a fresh process: each sample spawns a child
// program next to the benchmark, which does the work once and exits. Measured here: the
// child's wall time from spawn to exit, its processor time (user + system, all threads),
// its peak resident set (its own "own_peak_rss_kB=" when it prints one), and the phases it
// printed ("name=value" words on its output).

#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

// A folder of the benchmark's own under the temporary folder, removed with the object.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A program built beside the running benchmark.
std::filesystem::path besideThisProgram(const std::string& name);

struct ChildRun {
    bool ok = false;
    int exitCode = -1;  // -1: it did not exit by itself
    double wallSeconds = 0;
    double cpuSeconds = 0;
    std::size_t peakRssBytes = 0;
    long majorFaults = 0;
    long minorFaults = 0;
    std::map<std::string, double> phases;  // what the child printed, by name
};

// Runs the child once, its output into the file; ok when it exited with 0.
ChildRun runChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                  const std::filesystem::path& output);

double percentile(std::vector<double> values, double q);

// Runs the child once per iteration (as manual time) and reports wall and processor time
// with their median and 90th percentile (wall_p50_ms, wall_p90_ms, cpu_p50_ms), the
// largest peak resident set (peak_rss_MB), the phases the child printed (medians) and
// its minor page faults. The output file is the child's standard output.
void runFreshProcess(benchmark::State& state, const std::filesystem::path& program,
                     const std::vector<std::string>& args, const std::filesystem::path& output);

// Whether a child of this process's benchmarks failed: a main can make that the run's
// failure, so that make test's one tiny run sees it.
bool anyChildFailed();

}  // namespace benchsupport
