// Interpreting whole programs: a generated CAM-style program of a million lines
// (tests/nc/cam_program.h), and the finishing pass the open-to-fitted benchmark opens,
// through the factory definition. Reports lines per second and the memory the run takes beyond the
// loaded text against the bytes of the records it made. Run one workload per process
// (--benchmark_filter) for a meaningful peak. The label carries a hash of everything the
// run hands out (records, extents, path kind, every message and question), so a faster
// build is compared with an older one by the label alone.
#include "nc/factory_controller.h"
#include "nc/nc_interpreter.h"

#include "support/bench_support.h"
#include "support/cancelling_progress.h"
#include "support/finishing_program.h"
#include "tests/nc/cam_program.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

std::size_t currentRssBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

std::filesystem::path factoryDefinitionFile()
{
    const auto path = std::filesystem::temp_directory_path() / ("quorel_bench_" + std::to_string(::getpid()) + ".ctl");
    std::ofstream(path, std::ios::binary) << nc::FactoryControllerFile();
    return path;
}

void runInterpreter(benchmark::State& state, bool withDefinition, const nctest::GeneratedProgram& program)
{
    const auto definition = factoryDefinitionFile();
    nc::CNcInterpreter interpreter(withDefinition ? definition : definition.parent_path() / "none.ctl");
    std::filesystem::remove(definition);
    const std::size_t rssWithText = currentRssBytes();
    const nc::ViewProgramLines lines(program.lines);
    std::size_t recordBytes = 0;
    bool ok = true;
    nctest::HashingPrompt prompt;
    nc::PathResults last;
    for (auto _ : state) {
        prompt.hash = {};
        ok = interpreter.Run(lines, {}, nullptr, &prompt) && ok;
        nc::PathResults results = interpreter.TakeResults();
        recordBytes = results.items.bytesInUse() + results.lines.bytesInUse() + results.arcs.bytesInUse()
                      + results.matrices.bytesInUse();
        benchmark::DoNotOptimize(results.items.data());
        last = std::move(results);
    }
    if (!ok) {
        state.SkipWithError("the run failed");
    }
    char label[40];
    std::snprintf(label, sizeof label, "records %016llx",
                  static_cast<unsigned long long>(nctest::runHash(prompt, last, interpreter)));
    state.SetLabel(label);
    const std::size_t peak = benchsupport::peakRssBytes();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(program.lines.size()));
    state.counters["text_MB"] = static_cast<double>(program.text.size()) / 1e6;
    state.counters["records_MB"] = static_cast<double>(recordBytes) / 1e6;
    state.counters["peak_beyond_text_MB"] = static_cast<double>(peak > rssWithText ? peak - rssWithText : 0) / 1e6;
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1e6;
}

nctest::GeneratedProgram camProgram() { return nctest::generateProgram(benchsupport::size(1000000, 2000)); }

void BM_InterpretTableDriven(benchmark::State& state) { runInterpreter(state, true, camProgram()); }
BENCHMARK(BM_InterpretTableDriven)->Unit(benchmark::kMillisecond)->Iterations(3);

// The program the open-to-fitted benchmark opens (bench_toolpath), its interpretation
// alone: the largest part of the time that benchmark waits for.
void BM_InterpretFinishing(benchmark::State& state)
{
    nctest::GeneratedProgram program;
    program.text = benchsupport::finishingProgram(static_cast<std::size_t>(state.range(0)));
    for (std::size_t at = 0; at < program.text.size();) {
        const std::size_t end = program.text.find('\n', at) + 1;
        program.lines.emplace_back(program.text.data() + at, end - at);
        at = end;
    }
    runInterpreter(state, true, program);
}
BENCHMARK(BM_InterpretFinishing)
    ->Arg(static_cast<std::int64_t>(benchsupport::size(5000000, 2000)))
    ->ArgName("lines")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

namespace {

// The same program without a definition: the built-in reader.
void BM_InterpretBuiltin(benchmark::State& state) { runInterpreter(state, false, camProgram()); }
BENCHMARK(BM_InterpretBuiltin)->Unit(benchmark::kMillisecond)->Iterations(3);

// How soon a cancel ends a run of the generated program (the promise: within 100 ms), sampled
// once the run is under way: through the caller's progress (argument 0) or Stop (1).
void BM_InterpretCancel(benchmark::State& state)
{
    const bool viaStop = state.range(0) != 0;
    const auto definition = factoryDefinitionFile();
    nc::CNcInterpreter interpreter(definition);
    std::filesystem::remove(definition);
    const nctest::GeneratedProgram program = nctest::generateProgram(benchsupport::size(1000000, 200000));
    const nc::ViewProgramLines lines(program.lines);
    benchsupport::CancelLatencies latencies;
    for (auto _ : state) {
        benchsupport::CancellingProgress progress;
        const auto took = benchsupport::timeCancel([&] { interpreter.Run(lines, {}, &progress); },
                                                   [&] { return progress.position() > 0; },
                                                   [&] { viaStop ? interpreter.Stop() : progress.cancel(); });
        interpreter.TakeResults();
        if (!latencies.add(state, took)) {
            break;
        }
    }
    latencies.report(state);
    state.SetLabel(viaStop ? "Stop" : "progress");
}
BENCHMARK(BM_InterpretCancel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchsupport::cancelSamples());

}  // namespace
