// Find and replace over a 1-million-line CAM program in which every move line holds one
// "Y": replace all, its undo and its redo, and a find next that meets no match in the
// whole program.

#include "cam_program.h"
#include "support/bench_support.h"

#include "editor/model/find_next.h"
#include "editor/model/text_editor.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

// Loads the generated program once into a function-local static editor and hands every benchmark
// here that same instance, so each must leave the text as it found it; the scratch file carries a
// random number in its name and is deleted once loaded.
editor::CTextEditor& camEditor()
{
    static editor::CTextEditor editor = [] {
        const auto file = std::filesystem::temp_directory_path() /
                          ("bench_editor_search_" + std::to_string(std::random_device{}()) + ".nc");
        benchprogram::writeCamProgramLines(file, benchsupport::size(1'000'000, 10'000), true);
        editor::CTextEditor loaded;
        loaded.LoadFile(file);
        std::filesystem::remove(file);
        return loaded;
    }();
    return editor;
}

void setLineCounters(benchmark::State& state, const editor::CTextEditor& editor, int replaced)
{
    // Items are lines: 40 iterations over 1,000,000 lines report 40,000,000 items, so the rate
    // reads as lines per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * editor.GetLineCount());
    state.counters["lines"] = editor.GetLineCount();
    state.counters["replaced"] = replaced;
    state.counters["peak_rss_MB"] = static_cast<double>(benchsupport::peakRssBytes()) / (1 << 20);
}

void BM_ReplaceAll(benchmark::State& state)
{
    editor::CTextEditor& editor = camEditor();
    int replaced = 0;
    for (auto _ : state) {
        // Undo runs with timing paused, so only the replace is measured, and the shared text is
        // back in its Y form before the next iteration or benchmark.
        replaced = editor.ReplaceAll("Y", "V", true);
        state.PauseTiming();
        editor.Undo();
        state.ResumeTiming();
    }
    setLineCounters(state, editor, replaced);
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReplaceAllUndo(benchmark::State& state)
{
    editor::CTextEditor& editor = camEditor();
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Here the replace is untimed and the undo is what gets measured.
        replaced = editor.ReplaceAll("Y", "V", true);
        state.ResumeTiming();
        editor.Undo();
    }
    setLineCounters(state, editor, replaced);
}
BENCHMARK(BM_ReplaceAllUndo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReplaceAllRedo(benchmark::State& state)
{
    editor::CTextEditor& editor = camEditor();
    // One replace and undo up front leave a step to redo; each iteration times the Redo and undoes
    // it untimed, so the text ends as it began.
    const int replaced = editor.ReplaceAll("Y", "V", true);
    editor.Undo();
    for (auto _ : state) {
        editor.Redo();
        state.PauseTiming();
        editor.Undo();
        state.ResumeTiming();
    }
    setLineCounters(state, editor, replaced);
}
BENCHMARK(BM_ReplaceAllRedo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindNextWithoutMatch(benchmark::State& state)
{
    const editor::CTextEditor& editor = camEditor();
    const editor::FindOptions options{true, false, false};
    for (auto _ : state) {
        editor::CFindNext search;
        search.StartSearch(0, -1);
        // The generated program holds no G01 and no space-separated coordinate words, so this
        // search scans to the end without a match.
        const auto result = search.Next(editor.Text(), 0, "G01 X0 Y0", options);
        if (result.outcome != editor::CFindNext::Outcome::EndReached) {
            state.SkipWithError("a match where none is");
            break;
        }
    }
    setLineCounters(state, editor, 0);
}
BENCHMARK(BM_FindNextWithoutMatch)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
