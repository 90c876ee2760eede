// The editor's text model at the sizes CAM output reaches: loading and saving a 100 MB
// program. Peak memory is a process figure that only grows: run each workload on its own
// (--benchmark_filter=Load, then =Save) to read its peak.

#include "cam_program.h"
#include "support/bench_support.h"

#include "editor/model/program_file.h"

#include "bench_editor_host.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::random_device seed;
        // A random number in the folder name keeps runs going at the same time from sharing files;
        // the destructor removes the folder and everything in it, even when a benchmark stops
        // early.
        m_path = std::filesystem::temp_directory_path() / ("bench_editor_" + std::to_string(seed()));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// 100 MiB (104 857 600 bytes) of program text, or 1 MiB when benchsupport::size picks its other
// figure.
std::size_t programBytes() { return benchsupport::size(100u << 20, 1u << 20); }

void setMemoryCounters(benchmark::State& state, std::size_t fileBytes)
{
    // Peak resident memory of the whole process, so it includes writing the program first. For
    // example, a 300 MiB peak for a 100 MiB file gives a peak_per_file_byte of 3.0.
    const double peak = static_cast<double>(benchsupport::peakRssBytes());
    state.counters["peak_rss_MB"] = peak / (1 << 20);
    state.counters["peak_per_file_byte"] = peak / static_cast<double>(fileBytes);
}

void BM_LoadProgram(benchmark::State& state)
{
    ScratchFolder folder;
    const auto file = folder / "cam.nc";
    // The line count returned here is what items-processed counts, so the rate comes out in lines
    // per second.
    const std::size_t lines = benchprogram::writeCamProgram(file, programBytes());
    const std::size_t bytes = std::filesystem::file_size(file);
    for (auto _ : state) {
        editor::CProgramText text;
        if (editor::LoadProgramFile(file, text) != editor::LoadStatus::Loaded) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(text.GetLineCount());
        // Timing pauses while the text is freed, so each load starts on an empty model without its
        // teardown adding to the load time.
        state.PauseTiming();
        text = editor::CProgramText();  // freeing is not part of the load
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines));
    state.counters["lines"] = static_cast<double>(lines);
    setMemoryCounters(state, bytes);
}
BENCHMARK(BM_LoadProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveProgram(benchmark::State& state)
{
    ScratchFolder folder;
    const auto file = folder / "cam.nc";
    const std::size_t lines = benchprogram::writeCamProgram(file, programBytes());
    const std::size_t bytes = std::filesystem::file_size(file);
    // The program is loaded once outside the loop, so only saving is timed; each iteration writes
    // saved.nc over the previous copy.
    editor::CProgramText text;
    if (editor::LoadProgramFile(file, text) != editor::LoadStatus::Loaded) {
        state.SkipWithError("load failed");
        return;
    }
    for (auto _ : state) {
        if (editor::SaveProgramFile(folder / "saved.nc", text)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines));
    setMemoryCounters(state, bytes);
}
BENCHMARK(BM_SaveProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Unknown flags end the run with code 1 before any benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Releases the kept views first and then the QApplication, all before main returns.
    benchsupport::endApplication();
    return 0;
}
