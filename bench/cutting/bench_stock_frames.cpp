// The cutting view's frames while a cut runs: the kernel benchmark's move mix cut on a
// worker at refresh interval 10 (a frame every 10 moves, each batch paced), its events
// handed to the UI thread, which paints incremental frames with the tool over a fitted
// isometric view of 1280 x 1024. Frames shown per second, the incremental frame's p50 and
// p90 (the paint with the tool, finished), and the share of the run the UI thread spent
// drawing.
#include "support/bench_support.h"
#include "support/silent_prompt.h"
#include "tests/cutting_gl/frame_window.h"
#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/random_path.h"

#include "cutting/gl/lod_sampling.h"
#include "platform/progress.h"
#include "platform/ui/queued_call.h"
#include "zmap/cutting_model.h"

#include <benchmark/benchmark.h>

#include <QTest>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr float kCell = 0.25f;
constexpr int kRefreshInterval = 10;

// The cut's events on the UI thread, as the view takes them.
class FrameEvents final : public zmap::NullStockDisplay {
public:
    void extentChanged(const zmap::StockExtent& e) override
    {
        platform::ui::queueCall(window, [this, e] { window->renderer.AddChangedExtent(e); });
    }
    void toolMoved(float x, float y, float z) override
    {
        platform::ui::queueCall(window, [this, x, y, z] {
            window->renderer.ToolMoved(x, y, z);
            window->update();
            ++frameEvents;
        });
    }
    void toolChanged(const zmap::ToolShape& tool) override
    {
        platform::ui::queueCall(window, [this, tool] { window->tool.SetTool(tool); });
    }
    void cutFinished(int) override
    {
        platform::ui::queueCall(window, [this] { finished = true; });
    }
    cuttingtest::FrameWindow* window = nullptr;
    bool finished = false;
    int frameEvents = 0;
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void BM_IncrementalFramesWhileCutting(benchmark::State& state)
{
    const int side = benchsupport::tiny() ? 300 : static_cast<int>(state.range(0));
    const float extent = static_cast<float>(side) * kCell;
    zmaptest::PathMix mix;  // the kernel benchmark's: 60% level lines, 20% ramps, 15% arcs, 5% points
    mix.low = 10.0f;
    mix.high = extent - 10.0f;
    zmaptest::ProgramRecords path;
    zmaptest::generatePath(path, benchsupport::size(5000, 200), mix, 7);
    const std::vector<zmap::ProgramEntry> programs = {path.entry(zmaptest::flatToolRecord("10"), extent, 0, extent, 0)};
    const std::vector<tools::ToolRecord> toolList;
    FrameEvents events;
    benchsupport::SilentPrompt prompt;
    zmap::CCuttingModel model(events, prompt, 0.001f);
    zmap::CutSettings settings;
    settings.programs = &programs;
    settings.toolList = &toolList;
    settings.cuttingTolerance = kCell;
    settings.modelTolerance = 0.01f;
    settings.refreshInterval = kRefreshInterval;
    cuttingtest::FrameWindow window(model, 1280, 1024);
    events.window = &window;
    window.readBackEachPaint = false;
    window.renderer.SetOptions(true, false, true);
    double frames = 0.0, seconds = 0.0, drawing = 0.0;
    std::vector<double> incremental;
    int full = 0;
    for (auto _ : state) {
        model.Reset();
        model.SetBlankBox(0, extent, 0, extent, 0, -50);
        if (!model.PrepareCut(settings)) {
            state.SkipWithError("the cut could not be prepared");
            break;
        }
        window.viewport.SetSceneBox(0, extent, 0, extent, -50, 0);
        window.viewport.ViewIso();
        window.viewport.ZoomToFit();
        {
            std::shared_lock lock(model.gridMutex());
            window.lodStep = cuttinggl::lodSampling(model.m_Cols, model.m_Rows, model.m_CellSize,
                                                    window.viewport.View().zoom()).step;
        }
        window.paintOnce();  // the set-up and the first whole picture
        window.paintTimes.clear();
        window.timePaints = true;
        events.finished = false;
        platform::NullProgress progress;
        const auto start = std::chrono::steady_clock::now();
        {
            std::jthread worker([&] { model.Cut(progress); });
            (void)QTest::qWaitFor([&] { return events.finished; }, 600000);
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        window.timePaints = false;
        seconds += took;
        for (const auto& [kind, ms] : window.paintTimes) {
            drawing += ms / 1000.0;
            frames += 1.0;
            if (kind == cuttinggl::FrameKind::Incremental) {
                incremental.push_back(ms);
            } else {
                ++full;
            }
        }
        state.SetIterationTime(took);
    }
    state.counters["frames_per_s"] = seconds > 0.0 ? frames / seconds : 0.0;
    state.counters["incremental_p50_ms"] = percentile(incremental, 0.5);
    state.counters["incremental_p90_ms"] = percentile(incremental, 0.9);
    state.counters["full_frames"] = full;
    state.counters["drawing_share_pct"] = seconds > 0.0 ? 100.0 * drawing / seconds : 0.0;
    state.counters["frame_events"] = events.frameEvents;
    state.counters["lod_step"] = window.lodStep;
}
BENCHMARK(BM_IncrementalFramesWhileCutting)
    ->Arg(2000)
    ->Arg(5000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
