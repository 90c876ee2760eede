// The NC text transforms over a 1-million-line CAM program (every 16th line an arc with
// its centre), one whole-program operation per iteration on a fresh copy of the text.
// peak_rss_MB is the process's peak while the operations ran, the program they started
// from included (the copy shares that program's storage until it is rewritten), and
// peak_per_text_byte that peak over the program's size; run one workload per process
// (--benchmark_filter) to read it alone.

#include "cam_program.h"
#include "support/bench_support.h"

#include "editor/model/program_file.h"
#include "editor/transform/nc_text_transform.h"
#include "nc/factory_controller.h"
#include "nc/nc_interpreter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>

namespace {

using Operation = std::function<editor::TextError(editor::CNcTextTransform&)>;

// A temporary path with a random number in its name, so that separate runs do not collide; name is
// appended as the suffix.
std::filesystem::path scratchFile(const char* name)
{
    return std::filesystem::temp_directory_path() /
           (std::string("bench_editor_transform_") + std::to_string(std::random_device{}()) + name);
}

// Builds the interpreter once from the controller description written to a scratch file, which is
// removed as soon as the interpreter has been constructed from it.
const nc::CNcInterpreter& factoryInterpreter()
{
    static const std::unique_ptr<nc::CNcInterpreter> interpreter = [] {
        const auto file = scratchFile(".ctl");
        std::ofstream(file, std::ios::binary) << nc::FactoryControllerFile();
        auto loaded = std::make_unique<nc::CNcInterpreter>(file);
        std::filesystem::remove(file);
        return loaded;
    }();
    return *interpreter;
}

// The program as loaded, and the same with spaces between its words.
const editor::CProgramText& camProgram(bool spaced)
{
    // Generated and loaded once, with an arc every 16th line; the scratch file is deleted after
    // loading.
    static const editor::CProgramText plain = [] {
        const auto file = scratchFile(".nc");
        benchprogram::writeCamProgramLines(file, benchsupport::size(1'000'000, 10'000), true);
        editor::CProgramText text;
        editor::LoadProgramFile(file, text);
        std::filesystem::remove(file);
        return text;
    }();
    if (!spaced) {
        return plain;
    }
    // Built only on the first spaced request, by running AddSpaces on a copy, so the plain program
    // stays untouched.
    static const editor::CProgramText withSpaces = [] {
        editor::CProgramText text = plain;
        editor::CNcTextTransform(&factoryInterpreter(), text, false).AddSpaces();
        return text;
    }();
    return withSpaces;
}

// Times one operation per iteration; spaced picks whether the starting text is the spaced program
// or the plain one.
void runTransform(benchmark::State& state, bool spaced, const Operation& operation)
{
    const editor::CProgramText& program = camProgram(spaced);
    // The peak counters are reported only when this reset succeeded, since otherwise the peak
    // could hold memory from before this workload.
    const bool peakReset = benchsupport::resetPeakRss();
    for (auto _ : state) {
        state.PauseTiming();
        // The copy is made with timing paused and kept on the heap so it can be released untimed
        // below; each operation thus starts from the same unmodified program.
        auto text = std::make_unique<editor::CProgramText>(program);
        state.ResumeTiming();
        editor::CNcTextTransform transform(&factoryInterpreter(), *text, false);
        // A failed transform marks the run as an error and stops it, rather than timing a partial
        // result.
        if (operation(transform) != editor::TextError::None) {
            state.SkipWithError("the transform failed");
            break;
        }
        state.PauseTiming();
        text.reset();  // freeing is not part of the operation
        state.ResumeTiming();
    }
    const auto lines = static_cast<std::int64_t>(program.GetLineCount());
    // Items are lines: 10 iterations over 1,000,000 lines give 10,000,000 items.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * lines);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["text_MB"] = static_cast<double>(program.JoinedSize()) / (1 << 20);
    if (peakReset) {
        const double peak = static_cast<double>(benchsupport::peakRssBytes());
        state.counters["peak_rss_MB"] = peak / (1 << 20);
        // Peak bytes per byte of joined text: a 300 MiB peak over 100 MiB of text reads 3.
        state.counters["peak_per_text_byte"] = peak / static_cast<double>(program.JoinedSize());
    }
}

// One number format shared by Translate, Rotate and Mirror, so the three differ only in their
// geometry.
constexpr editor::NcNumberFormat kFormat{3, 3, false, false, false};

void BM_AddLineNumbers(benchmark::State& state)
{
    runTransform(state, true, [](editor::CNcTextTransform& t) { return t.AddLineNumbers(1, 100000, 1); });
}
void BM_DeleteLineNumbers(benchmark::State& state)
{
    runTransform(state, true, [](editor::CNcTextTransform& t) { return t.DeleteLineNumbers(); });
}
void BM_AddSpaces(benchmark::State& state)
{
    // AddSpaces starts from the plain program and DeleteSpaces from the spaced one.
    runTransform(state, false, [](editor::CNcTextTransform& t) { return t.AddSpaces(); });
}
void BM_DeleteSpaces(benchmark::State& state)
{
    runTransform(state, true, [](editor::CNcTextTransform& t) { return t.DeleteSpaces(); });
}
void BM_ScaleFeed(benchmark::State& state)
{
    runTransform(state, false, [](editor::CNcTextTransform& t) { return t.ScaleFeed(true, false, 150, 0); });
}
void BM_ScaleSpindle(benchmark::State& state)
{
    runTransform(state, false, [](editor::CNcTextTransform& t) { return t.ScaleSpindle(false, 0, 2000); });
}
void BM_Translate(benchmark::State& state)
{
    runTransform(state, false, [](editor::CNcTextTransform& t) { return t.Translate(kFormat, 1.5f, -2.0f, 0.5f); });
}
void BM_Rotate(benchmark::State& state)
{
    runTransform(state, false, [](editor::CNcTextTransform& t) { return t.Rotate(kFormat, 10.0f, 5.0f, 30.0f); });
}
void BM_Mirror(benchmark::State& state)
{
    runTransform(state, false, [](editor::CNcTextTransform& t) { return t.Mirror(kFormat, 0, 0.0f, 0.0f); });
}

// All are reported in milliseconds of wall time.
BENCHMARK(BM_AddLineNumbers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeleteLineNumbers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AddSpaces)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeleteSpaces)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScaleFeed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScaleSpindle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Translate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Rotate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Mirror)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
