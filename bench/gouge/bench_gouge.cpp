// The gouge check's workload: a 300 x 300 region at cell 0.1 (3000 x 3000 cells) over the
// wavy part of 199 712 triangles (z 10..30), and 100 000 moves of the kernels' random mix
// between z 5 and 35. The whole-path passes of the tool and the holder with a flat and a
// ball D12, on one core and on all (moves/s), the preparation, the full scans, one 1 mm
// move checked item by item, and how soon a cancel through the progress ends a pass.

#include "gouge/gouge_workload.h"
#include "support/bench_support.h"
#include "support/cancelling_progress.h"
#include "support/part_mesh.h"
#include "support/silent_prompt.h"

#include "gouge/gouge_check_model.h"
#include "modelgate/triangles_handle.h"
#include "tests/zmap/random_path.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace benchgouge;

// A prepared model, or null with the run marked as an error.
std::unique_ptr<gouge::CGougeCheckModel> prepared(benchmark::State& state, benchsupport::SilentPrompt& prompt,
                                                  int kind, bool holder)
{
    const Workload& w = workload();
    auto model = std::make_unique<gouge::CGougeCheckModel>(prompt);
    if (!w.built || !model->Prepare(w.input(kind, !holder, holder))) {
        state.SkipWithError("the check could not be prepared");
        return nullptr;
    }
    return model;
}

const char* kindName(int kind) { return kind == kFlatArg ? "flat D12" : "ball D12"; }

void BM_GougePrepare(benchmark::State& state)
{
    benchsupport::SilentPrompt prompt;
    for (auto _ : state) {
        auto model = prepared(state, prompt, static_cast<int>(state.range(0)), false);
        if (!model) {
            break;
        }
        benchmark::DoNotOptimize(model->m_Heights.rows());
        state.counters["cells"] = static_cast<double>(model->m_Cols) * model->m_Rows;
    }
    state.SetLabel(kindName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_GougePrepare)->Arg(kFlatArg)->Unit(benchmark::kMillisecond)->Iterations(2);

// One whole-path pass: range(0) the tool, range(1) 1 for the holder pass, range(2) the
// cutters (0: as many as pay on this machine). Each pass starts on a fresh grid.
void BM_GougePass(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    const bool holder = state.range(1) != 0;
    const int cutters = static_cast<int>(state.range(2));
    benchsupport::SilentPrompt prompt;
    platform::NullProgress progress;
    std::int64_t moves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = prepared(state, prompt, kind, holder);
        state.ResumeTiming();
        if (!model) {
            break;
        }
        const auto solid = holder ? gouge::CGougeCheckModel::Solid::Holder : gouge::CGougeCheckModel::Solid::Tool;
        moves += model->SweepPath(solid, 0, progress, cutters).itemsSwept;
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["moves_per_s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
    state.SetLabel(std::string(kindName(kind)) + (holder ? ", holder" : ", tool") +
                   (cutters == 1 ? ", one core" : ", all cores"));
}
BENCHMARK(BM_GougePass)
    ->Args({kFlatArg, 0, 1})
    ->Args({kFlatArg, 0, 0})
    ->Args({kBallArg, 0, 1})
    ->Args({kBallArg, 0, 0})
    ->Args({kFlatArg, 1, 1})
    ->Args({kFlatArg, 1, 0})
    ->Args({kBallArg, 1, 1})
    ->Args({kBallArg, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// The comparisons after a pass: range(0) 0 FindGougeAll, 1 AnyGougeAll (nothing found:
// every row read); range(1) the cutters.
void BM_GougeFullScan(benchmark::State& state)
{
    const bool any = state.range(0) != 0;
    const int cutters = static_cast<int>(state.range(1));
    benchsupport::SilentPrompt prompt;
    auto model = prepared(state, prompt, kFlatArg, false);
    if (!model) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(any ? static_cast<float>(model->AnyGougeAll(cutters)) : model->FindGougeAll(cutters));
    }
    state.counters["cells_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * model->m_Cols * model->m_Rows, benchmark::Counter::kIsRate);
    state.SetLabel(std::string(any ? "AnyGougeAll" : "FindGougeAll") + (cutters == 1 ? ", one core" : ", all cores"));
}
BENCHMARK(BM_GougeFullScan)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// CheckItem of a 1 mm level move over the part, one after another along a row of the
// region (sweep, window comparison and reset): the latency of one animated step.
void BM_GougeCheckItem1mm(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    const Workload& w = workload();
    zmaptest::ProgramRecords steps;
    const int count = benchsupport::tiny() ? 20 : 250;
    for (int i = 0; i < count; ++i) {
        const float x = 10.0f + static_cast<float>(i);
        steps.line(x, w.side / 2.0f, 20.0f, x + 1.0f, w.side / 2.0f, 20.0f);
    }
    gouge::GougeCheckInput input = w.input(kind, true, false);
    input.records = {steps.items, steps.lines, steps.arcs, steps.matrices};
    benchsupport::SilentPrompt prompt;
    gouge::CGougeCheckModel model(prompt);
    if (!w.built || !model.Prepare(input)) {
        state.SkipWithError("the check could not be prepared");
        return;
    }
    int item = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.CheckItem(item));
        item = (item + 1) % count;
    }
    state.SetLabel(kindName(kind));
}
BENCHMARK(BM_GougeCheckItem1mm)->Arg(kFlatArg)->Arg(kBallArg)->Unit(benchmark::kMicrosecond);

// How soon a cancel through the progress ends the tool pass (a chunk at most), sampled once
// the pass has reported: range(0) the cutters.
void BM_GougePassCancel(benchmark::State& state)
{
    const int cutters = static_cast<int>(state.range(0));
    benchsupport::SilentPrompt prompt;
    benchsupport::CancelLatencies latencies;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = prepared(state, prompt, kFlatArg, false);
        state.ResumeTiming();
        if (!model) {
            break;
        }
        benchsupport::CancellingProgress progress;
        const auto took = benchsupport::timeCancel(
            [&] { model->SweepPath(gouge::CGougeCheckModel::Solid::Tool, 0, progress, cutters); },
            [&] { return progress.position() > 0; }, [&] { progress.cancel(); });
        if (!latencies.add(state, took)) {
            break;
        }
    }
    latencies.report(state);
    state.SetLabel(cutters == 1 ? "one core" : "all cores");
}
BENCHMARK(BM_GougePassCancel)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(benchsupport::cancelSamples());

}  // namespace
