// Opening a program in a fresh process, as a user does: each sample spawns
// open_program_child, which opens the file as the program does and exits. Measured here:
// the child's wall time from spawn to exit and its processor time (user + system, all of
// its threads). Cases: a 100 MB program up to its first painted screen; a 1-million-line
// program loaded and interpreted with the factory definition (lines per second over the
// whole wall time). The files are written once to a temporary folder and stay in the page
// cache, as a file the user just saved or copied does.

#include "editor/cam_program.h"
#include "support/bench_support.h"

#include "nc/factory_controller.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path childProgram()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "open_program_child";
}

// The generated files, removed when the benchmark ends.
class TempFolder {
public:
    TempFolder()
        : m_path(std::filesystem::temp_directory_path() / ("bench_fresh_open_" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

TempFolder& folder()
{
    static TempFolder temp;
    return temp;
}

struct ChildRun {
    bool ok = false;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    long majorFaults = 0;
    long minorFaults = 0;
    std::map<std::string, double> phases;  // what the child printed, by name
};

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

ChildRun runChild(const std::vector<std::string>& args)
{
    ChildRun result;
    const std::filesystem::path output = folder().path() / "child_output.txt";
    std::vector<char*> argv;
    const std::string program = childProgram().string();
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return result;
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) {
        return result;
    }
    result.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    result.majorFaults = usage.ru_majflt;
    result.minorFaults = usage.ru_minflt;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream printed(output);
    std::string field;
    while (printed >> field) {
        const auto equals = field.find('=');
        if (equals != std::string::npos) {
            result.phases[field.substr(0, equals)] = std::strtod(field.c_str() + equals + 1, nullptr);
        }
    }
    return result;
}

double percentile(std::vector<double> values, double q)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(q * static_cast<double>(values.size())))];
}

// Runs the child once per iteration and reports wall and processor time with their
// median and 90th percentile, the phases the child printed (medians) and page faults.
void runFreshProcess(benchmark::State& state, const std::vector<std::string>& args)
{
    std::vector<double> wall, cpu;
    std::map<std::string, std::vector<double>> phases;
    long minorFaults = 0;
    for (auto _ : state) {
        const ChildRun run = runChild(args);
        if (!run.ok) {
            state.SkipWithError("the child could not open the program");
            return;
        }
        state.SetIterationTime(run.wallSeconds);
        wall.push_back(run.wallSeconds);
        cpu.push_back(run.cpuSeconds);
        minorFaults = run.minorFaults;
        for (const auto& [name, value] : run.phases) {
            phases[name].push_back(value);
        }
    }
    state.counters["wall_p50_ms"] = percentile(wall, 0.5) * 1e3;
    state.counters["wall_p90_ms"] = percentile(wall, 0.9) * 1e3;
    state.counters["cpu_p50_ms"] = percentile(cpu, 0.5) * 1e3;
    state.counters["minor_faults"] = static_cast<double>(minorFaults);
    for (const auto& [name, values] : phases) {
        state.counters[name] = percentile(values, 0.5);
    }
}

const std::filesystem::path& programOfBytes(std::size_t bytes)
{
    static const std::filesystem::path file = [bytes] {
        const auto path = folder().path() / "program_100MB.nc";
        benchprogram::writeCamProgram(path, bytes);
        return path;
    }();
    return file;
}

void BM_FreshOpenToFirstScreen(benchmark::State& state)
{
    const std::size_t bytes = benchsupport::size(100'000'000, 1'000'000);
    const std::filesystem::path& file = programOfBytes(bytes);
    runFreshProcess(state, {"show", file.string()});
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}
BENCHMARK(BM_FreshOpenToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::tiny() ? 1 : 15);

void BM_FreshOpenAndInterpret(benchmark::State& state)
{
    const std::size_t lines = benchsupport::size(1'000'000, 2'000);
    static const std::filesystem::path program = [lines] {
        const auto path = folder().path() / "program_1M_lines.nc";
        benchprogram::writeCamProgramLines(path, lines, true);
        return path;
    }();
    static const std::filesystem::path definition = [] {
        const auto path = folder().path() / "factory.ctl";
        std::ofstream(path, std::ios::binary) << nc::FactoryControllerFile();
        return path;
    }();
    runFreshProcess(state, {"interpret", program.string(), definition.string()});
    const double p50 = state.counters["wall_p50_ms"];
    state.counters["lines_per_s"] = p50 > 0 ? static_cast<double>(lines) / (p50 * 1e-3) : 0;
}
BENCHMARK(BM_FreshOpenAndInterpret)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::tiny() ? 1 : 15);

}  // namespace
