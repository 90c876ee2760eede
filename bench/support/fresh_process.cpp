/*
 * Runs a benchmark's child as its own process and measures it. runChild starts the child with
 * posix_spawn, sends its standard output to a file and waits for it with wait4. It then turns the
 * child's resource usage and the "name=value" words it printed into a ChildRun. runFreshProcess
 * calls runChild once per iteration, gathers the samples and reports medians and 90th percentiles
 * as counters. The first failing child ends the benchmark with an error and sets a flag that
 * anyChildFailed reads for the rest of the process.
 */
#include "support/fresh_process.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace benchsupport {
namespace {

using Clock = std::chrono::steady_clock;

// A timeval in seconds: 1 s and 250000 µs give 1.25.
double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// On Linux ru_maxrss is in kilobytes, and so is the child's own VmHWM figure; both are multiplied
// by 1024 to give bytes.
constexpr std::size_t kBytesPerKilobyte = 1024;
constexpr const char* kOwnPeakRssField = "own_peak_rss_kB";

// Set on the first failed child and never cleared.
bool childFailed = false;

}  // namespace

// A random number after the prefix keeps two benchmark processes out of each other's folder;
// create_directories throws if the folder cannot be made.
TempFolder::TempFolder(const std::string& prefix)
    : m_path(std::filesystem::temp_directory_path() / (prefix + std::to_string(std::random_device{}())))
{
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder()
{
    // Removal errors are swallowed, since a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path besideThisProgram(const std::string& name)
{
    // /proc/self/exe names the running binary even when it was started through a relative path or
    // a link.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

ChildRun runChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                  const std::filesystem::path& output)
{
    ChildRun result;
    std::vector<char*> argv;
    const std::string name = program.string();
    // posix_spawn wants char* entries; name and args own the strings and outlive the spawn.
    argv.push_back(const_cast<char*>(name.c_str()));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens the file before its exec and truncates it, so each run reads only its own
    // words.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // The clock starts before the spawn, so wall time includes process creation, exec and exit.
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, name.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn leaves ok false and exitCode -1.
    if (spawned != 0) {
        return result;
    }
    int status = 0;
    rusage usage{};
    // Blocks until the child ends; rusage then holds that child's usage, all its threads included.
    if (::wait4(pid, &status, 0, &usage) != pid) {
        return result;
    }
    result.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    result.peakRssBytes = static_cast<std::size_t>(usage.ru_maxrss) * kBytesPerKilobyte;
    result.majorFaults = usage.ru_majflt;
    result.minorFaults = usage.ru_minflt;
    // A child ended by a signal gets -1 and so fails ok.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.ok = result.exitCode == 0;
    std::ifstream printed(output);
    std::string field;
    // Each word with '=' becomes a phase: "parse_ms=12.5" gives phases["parse_ms"] = 12.5. Words
    // without '=' are skipped, a repeated name keeps its last value, and text that is not a number
    // reads as 0.
    while (printed >> field) {
        const auto equals = field.find('=');
        if (equals != std::string::npos) {
            result.phases[field.substr(0, equals)] = std::strtod(field.c_str() + equals + 1, nullptr);
        }
    }
    // A child that reports its own high-water mark is believed over wait4's, which counts
    // this process's resident pages the spawned child held until its exec.
    if (const auto own = result.phases.find(kOwnPeakRssField); own != result.phases.end()) {
        result.peakRssBytes = static_cast<std::size_t>(own->second) * kBytesPerKilobyte;
        result.phases.erase(own);
    }
    return result;
}

bool anyChildFailed() { return childFailed; }

double percentile(std::vector<double> values, double q)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(q * static_cast<double>(values.size())))];
}

void runFreshProcess(benchmark::State& state, const std::filesystem::path& program,
                     const std::vector<std::string>& args, const std::filesystem::path& output)
{
    std::vector<double> wall, cpu;
    std::map<std::string, std::vector<double>> phases;
    long minorFaults = 0;
    std::size_t peakRss = 0;
    for (auto _ : state) {
        const ChildRun run = runChild(program, args, output);
        if (!run.ok) {
            std::fprintf(stderr, "%s exited with %d\n", program.filename().c_str(), run.exitCode);
            childFailed = true;
            state.SkipWithError("the child failed");
            return;
        }
        // The child's wall time becomes the iteration's time when the benchmark runs on manual
        // time.
        state.SetIterationTime(run.wallSeconds);
        wall.push_back(run.wallSeconds);
        cpu.push_back(run.cpuSeconds);
        // Minor faults keep the last run's count, not a sum; the peak keeps the largest run.
        minorFaults = run.minorFaults;
        peakRss = std::max(peakRss, run.peakRssBytes);
        for (const auto& [name, value] : run.phases) {
            phases[name].push_back(value);
        }
    }
    // Seconds become milliseconds here; phases stay in the child's own units.
    state.counters["wall_p50_ms"] = percentile(wall, 0.5) * 1e3;
    state.counters["wall_p90_ms"] = percentile(wall, 0.9) * 1e3;
    state.counters["cpu_p50_ms"] = percentile(cpu, 0.5) * 1e3;
    state.counters["peak_rss_MB"] = static_cast<double>(peakRss) / 1e6;
    state.counters["minor_faults"] = static_cast<double>(minorFaults);
    for (const auto& [name, values] : phases) {
        state.counters[name] = percentile(values, 0.5);
    }
}

}  // namespace benchsupport
