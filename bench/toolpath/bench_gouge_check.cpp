// The tool-path view's gouge check on the gouge check's own workload (3000 x 3000 cells,
// the 199 712-triangle part, 100 000 moves), flat D12, gouge check on:
//   BM_ToolpathCheckItems     the engine alone: CheckItem over every move (moves/s), the
//                             figure the view's checking run is held against;
//   BM_ToolpathCheckingRun    the checking run with no display as the view runs it: the
//                             run engine's loop over the same moves, the reports queued to
//                             a real check panel, the hit list collected (moves/s);
//   BM_ToolpathFastCheck      the fast check from the start to its end on the UI thread:
//                             the preparation and the passes on a worker, the panel's
//                             reports handled here, a 10 ms timer measuring the UI
//                             thread's longest stall meanwhile (max_stall_ms).

#include "gouge/gouge_workload.h"
#include "support/bench_support.h"
#include "support/silent_prompt.h"

#include "gouge/gouge_check_model.h"
#include "gouge/ui/gouge_check_dlg.h"
#include "gouge/ui/gouge_panel_reports.h"
#include "platform/progress.h"
#include "platform/ui/queued_call.h"
#include "toolpath/checking_run.h"
#include "toolpath/keep_running_progress.h"
#include "toolpath/simulation_run.h"
#include "toolpath/wait_clock.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace benchgouge;

// Interval of the stall timer, in ms. A tick that fires on time adds almost nothing to the stall,
// because each tick subtracts this interval from the time since the previous one.
constexpr int kUiTimerMs = 10;

// Every drawing and reporting call of the run is dropped. The checking run then costs only the
// check and the panel's reports, with no display work.
class NullRunSink final : public toolpath::IRunSink {
public:
    void AddTraceSegment(const simulate::Point3f&, const simulate::Point3f&, nc::PathItemKind) override {}
    void ShowToolFrame(const toolpath::ToolFrame&) override {}
    void ReportCurrentMove(std::uint32_t) override {}
    void ReportMessage(std::string_view) override {}
    void ClearTrace() override {}
    void ShowRange(std::uint32_t, std::uint32_t) override {}
    void DrawMoveWhole(std::uint32_t) override {}
    void SetCurrentTransform(const simulate::Matrix4&) override {}
    void RedrawPreviousLayers() override {}
    void LayerBackward() override {}
};

// The view's side of the run: the panel's reports queued, the tools as they are.
class PanelHost final : public toolpath::ICheckRunHost {
public:
    // The panel is reached only through GougePanelReports. Its reports queue up and are delivered
    // when the UI thread processes events.
    explicit PanelHost(gouge::ui::CGougeCheckDlg& panel) : m_reports(&panel) {}
    void BeginProgress(std::uint32_t range) override { m_reports.BeginProgress(range); }
    void SetProgress(std::uint32_t position) override { m_reports.SetProgress(position); }
    // The text is converted with its explicit length, because a string_view need not end in a null
    // character.
    void SetDetailText(std::string_view text) override
    {
        m_reports.SetDetailText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    void SetHits(std::vector<gouge::ui::GougeHit> hits) override { m_reports.SetHits(std::move(hits)); }
    // Every tool is accepted and taking it does nothing, so the run keeps the tool the input
    // already carries.
    bool ValidateTool(const tools::ToolRecord&) override { return true; }
    void TakeTool(const tools::ToolRecord&) override {}

private:
    gouge::ui::GougePanelReports m_reports;
};

// The shared workload's input with the flat tool's argument and the gouge check on. Hiding the
// tool and path and asking for the report matches the settings the view's check is run with.
gouge::GougeCheckInput checkInput()
{
    gouge::GougeCheckInput input = workload().input(kFlatArg, true, false);
    input.setting.bHideToolAndPath = 1;
    input.setting.bOutputReport = 1;
    return input;
}

// Returns null after marking the benchmark skipped, whether the workload failed to build or
// Prepare refused the input. Each caller then leaves its loop. The prompt is passed by reference,
// so it must outlive the model.
std::unique_ptr<gouge::CGougeCheckModel> preparedModel(benchmark::State& state, benchsupport::SilentPrompt& prompt)
{
    auto model = std::make_unique<gouge::CGougeCheckModel>(prompt);
    if (!workload().built || !model->Prepare(checkInput())) {
        state.SkipWithError("the check could not be prepared");
        return nullptr;
    }
    return model;
}

void BM_ToolpathCheckItems(benchmark::State& state)
{
    benchsupport::SilentPrompt prompt;
    std::int64_t moves = 0;
    for (auto _ : state) {
        // Preparation is kept out of the timing, so only the CheckItem loop below is measured.
        state.PauseTiming();
        auto model = preparedModel(state, prompt);
        state.ResumeTiming();
        if (!model) {
            break;
        }
        // Each move index from 0 to moves - 1 is checked once. DoNotOptimize keeps each result
        // from being discarded.
        for (int i = 0; i < workload().moves(); ++i) {
            benchmark::DoNotOptimize(model->CheckItem(i));
        }
        moves += workload().moves();
        // Destroying the prepared model is also kept out of the timing.
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    // kIsRate divides the total moves by the measured time, which UseRealTime makes wall time. For
    // example, 100 000 moves in 0.5 s gives 200 000 moves/s.
    state.counters["moves_per_s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ToolpathCheckItems)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ToolpathCheckingRun(benchmark::State& state)
{
    benchsupport::SilentPrompt prompt;
    gouge::ui::CGougeCheckDlg panel({});
    const gouge::GougeCheckInput input = checkInput();
    NullRunSink sink;
    toolpath::SteadyWaitClock clock;
    // Nothing ever clears this flag, so the progress never asks the run to stop.
    std::atomic<bool> keepRunning{true};
    const toolpath::KeepRunningProgress progress(keepRunning);
    std::int64_t moves = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = preparedModel(state, prompt);
        // A fresh run, host and prepared model are built for each iteration while timing is
        // paused. This keeps state from an earlier iteration out of the next one.
        toolpath::SimulationRun run(input.records, *input.pUnitCircle, sink, clock, 0.001f);
        run.PrepareCheckStart(input.setting);
        toolpath::CheckRunSetup setup{input.setting, {}, input.tool};
        PanelHost host(panel);
        state.ResumeTiming();
        if (!model) {
            break;
        }
        const toolpath::CheckRunOutcome outcome = run.RunCheck(*model, setup, host, toolpath::kLargestSpeed, progress);
        benchmark::DoNotOptimize(outcome.counts.gouge);
        // Processing events is inside the timing, so delivering the queued reports to the panel
        // counts toward the rate.
        QApplication::processEvents();  // the queued reports, the hit list filled
        moves += workload().moves();
        state.PauseTiming();
        // The hit count is read only after the events above have filled the panel's list.
        hits = static_cast<std::size_t>(panel.GetHitCount());
        model.reset();
        state.ResumeTiming();
    }
    state.counters["moves_per_s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_ToolpathCheckingRun)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ToolpathFastCheck(benchmark::State& state)
{
    benchsupport::SilentPrompt prompt;
    gouge::ui::CGougeCheckDlg panel({});
    // Showing the panel, starting its progress and turning the progress off, then pumping events
    // several times, takes the first layout cost out of the measured loop.
    panel.show();
    // The panel's first show and its progress controls' first layout are not the check's.
    panel.BeginProgress(1);
    panel.ShowProgress(false);
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
    }
    const gouge::GougeCheckInput input = checkInput();
    double longestStall = 0.0;
    for (auto _ : state) {
        std::atomic<bool> ended{false};
        gouge::ui::GougePanelReports reports(&panel);
        gouge::ui::GougePanelProgress panelProgress(reports);
        platform::StoppableProgress stop(&panelProgress);
        QElapsedTimer sinceTick;
        sinceTick.start();
        double stall = 0.0;
        QTimer tick;
        tick.setInterval(kUiTimerMs);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            // The stall is the time since the last tick beyond the interval. If a tick arrives 35
            // ms after the previous one, it records 35 - 10 = 25 ms. The maximum is kept.
            stall = std::max(stall, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6 - kUiTimerMs);
            sinceTick.restart();
        });
        tick.start();
        // The worker prepares its own model, runs the whole-path check and passes the pass text
        // and the maximum gouge text to the panel reports. It queues the end flag whether or not
        // Prepare succeeded.
        std::jthread worker([&] {
            gouge::CGougeCheckModel model(prompt);
            if (model.Prepare(input)) {
                const gouge::WholePathResult result = model.CheckWholePath(0, stop, 0, [&](gouge::CGougeCheckModel::Solid s) {
                    const std::string_view text = toolpath::passText(s);
                    reports.SetDetailText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
                });
                reports.SetMaxGougeText(QString::fromStdString(toolpath::maxGougeText(result.maxGouge)));
            }
            // The flag is set by a call queued to the panel, so it only becomes true while the UI
            // thread is processing events.
            platform::ui::queueCall(&panel, [&ended] { ended = true; });
        });
        // Each wait lasts at most one timer interval, so the ticks and the worker's reports are
        // handled here until the end flag is set.
        while (!ended.load()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, kUiTimerMs);
        }
        // Joining here means the worker has finished before this iteration's stall is read.
        worker.join();
        longestStall = std::max(longestStall, stall);
    }
    state.counters["max_stall_ms"] = longestStall;
}
BENCHMARK(BM_ToolpathFastCheck)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // The application object must exist before any benchmark builds the panel or starts timers.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Arguments the benchmark library did not recognise end the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
