// Opening a program in a fresh process, as a user does: each sample spawns
// open_program_child, which opens the file as the program does and exits. Measured here:
// the child's wall time from spawn to exit and its processor time (user + system, all of
// its threads). Cases: a 100 MB program up to its first painted screen; a 1-million-line
// program loaded and interpreted with the factory definition (lines per second over the
// whole wall time). The files are written once to a temporary folder and stay in the page
// cache, as a file the user just saved or copied does.

#include "editor/cam_program.h"
#include "support/bench_support.h"
#include "support/fresh_process.h"

#include "nc/factory_controller.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

benchsupport::TempFolder& folder()
{
    static benchsupport::TempFolder temp("bench_fresh_open_");
    return temp;
}

void runFreshProcess(benchmark::State& state, const std::vector<std::string>& args)
{
    benchsupport::runFreshProcess(state, benchsupport::besideThisProgram("open_program_child"), args,
                                  folder().path() / "child_output.txt");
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
