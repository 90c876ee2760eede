// The cut run of the cutting view in a 1280 x 1024 window: 开始 to the view's end over
// 2000 x 2000 cells (cell 0.25, flat D10) along the kernel benchmark's move mix.
// - frames while cutting: 5000 moves at refresh interval 10 (about 500 frames asked for):
//   frames shown per second, the UI thread's share spent drawing, and the lag from the
//   worker's end to the view's (an event backlog shows there);
// - at refresh interval 1000 (no frames) the same cut with the view open, against the bare
//   model through zmap::NullStockDisplay on a thread of its own.

#include "support/bench_support.h"
#include "cut_stock.h"
#include "view_services.h"

#include "controls/widgets/slider_button.h"
#include "cutting/view/solid_cut_view.h"
#include "docview/command_ids.h"
#include "docview/frame_services.h"
#include "platform/ui/message_box.h"
#include "settings/cutting_settings.h"
#include "settings/editor_settings.h"
#include "settings/general_settings.h"
#include "settings/monitor_settings.h"
#include "settings/path_settings.h"
#include "settings/simulator_settings.h"
#include "simulate/unit_circle_table.h"
#include "tests/support/recording_prompt.h"
#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/kernel_rig.h"
#include "tests/zmap/random_path.h"
#include "zmap/cutting_model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 1024;
// Cells a side (the smoke run's grid is small).
int gridSide() { return benchsupport::tiny() ? 200 : 2000; }

// The view with its paints timed.
class TimedCutView final : public cutting::CSolidCutView {
public:
    using CSolidCutView::CSolidCutView;
    qint64 paintNs = 0;
    int paints = 0;

protected:
    void paintGL() override
    {
        QElapsedTimer timer;
        timer.start();
        CSolidCutView::paintGL();
        paintNs += timer.nsecsElapsed();
        ++paints;
    }
};

float blankSide() { return static_cast<float>(gridSide() - 1) * benchcut::kCell; }

// The move mix over the grid's middle, the blank one cell wider than the grid's side.
struct CutProgram {
    explicit CutProgram(std::size_t moves)
    {
        zmaptest::PathMix mix;
        mix.low = 10.0f;
        mix.high = static_cast<float>(gridSide()) * benchcut::kCell - 10.0f;
        zmaptest::generatePath(records, moves, mix, 7);
        const float side = blankSide();
        entry = records.entry(zmaptest::flatToolRecord("10"), side, 0.0f, side, 0.0f);
    }
    zmaptest::ProgramRecords records;
    zmap::ProgramEntry entry;
};


class CutRunRig {
public:
    CutRunRig(int speed, std::size_t moves) : m_frame(speed), m_program(moves)
    {
        m_app.Cutting().cutTolerance = benchcut::kCell;
        m_view = std::make_unique<TimedCutView>(
            cutting::SolidCutViewServices{m_app, m_frame, {}, {}, nullptr, &m_tools, {}, m_groups, {}});
        m_view->resize(kWindowWidth, kWindowHeight);
        m_view->show();
        (void)QTest::qWaitForWindowExposed(m_view.get());
        QObject::connect(m_view.get(), &QOpenGLWidget::frameSwapped, [this] { ++m_frames; });
        m_view->PostLoad();
        benchcut::runUntil([this] { return m_view->Model() != nullptr; });
        m_view->ApplyStockBox({0.0f, blankSide(), 0.0f, blankSide(), 0.0f, -50.0f});
        m_view->Programs().push_back(m_program.entry);
        m_view->Viewport().ViewIso();
        m_view->Viewport().ZoomToFit();
    }
    ~CutRunRig() { m_view->EndCutting(); }

    struct Figures {
        double seconds = 0.0;
        int frames = 0;
        double paintShare = 0.0;
        double endLagMs = 0.0;
    };
    // One cut from the blank to the view's end (the frame no longer busy), not the frame
    // drawn after it, which the event loop may or may not have run by the time it returns.
    Figures Cut()
    {
        m_view->ResetCut();
        benchcut::runUntil([this] { return !m_view->IsModelBusy(); });
        const int frames = m_frames;
        const qint64 paintNs = m_view->paintNs;
        QElapsedTimer timer;
        timer.start();
        const auto started = std::chrono::steady_clock::now();
        m_view->CutRuns().OnStartCut();
        qint64 workerEndNs = 0;
        benchcut::runUntil([&] {
            if (workerEndNs == 0 && !m_view->Model()->IsRunning() && m_view->Model()->GetCurrentItem() > 0) {
                workerEndNs = timer.nsecsElapsed();
            }
            return !m_view->IsCutting();
        });
        const qint64 totalNs = std::chrono::duration_cast<std::chrono::nanoseconds>(m_frame.BusyEnded() - started).count();
        Figures figures;
        figures.seconds = static_cast<double>(totalNs) / 1e9;
        figures.frames = m_frames - frames;
        figures.paintShare = static_cast<double>(m_view->paintNs - paintNs) / static_cast<double>(totalNs);
        figures.endLagMs = workerEndNs > 0 ? static_cast<double>(totalNs - workerEndNs) / 1e6 : 0.0;
        return figures;
    }
    cutting::CSolidCutView& view() { return *m_view; }

private:
    // "切削完成" is answered at once.
    platform::ui::ScopedMessageInterceptor m_boxes{[](const platform::ui::MessageRequest&) { return 0; }};
    benchcut::BenchApp m_app;
    benchcut::BenchFrame m_frame;
    CutProgram m_program;
    std::vector<tools::ToolRecord> m_tools;
    quorel::CommandGroups<cutting::CSolidCutView> m_groups;
    std::unique_ptr<TimedCutView> m_view;
    int m_frames = 0;
};

std::size_t movesOf(const benchmark::State& state)
{
    return benchsupport::tiny() ? 50 : static_cast<std::size_t>(state.range(0));
}

void BM_CutRunFramesWhileCutting(benchmark::State& state)
{
    CutRunRig rig(10, movesOf(state));
    double frames = 0.0;
    double seconds = 0.0;
    double share = 0.0;
    double lag = 0.0;
    for (auto _ : state) {
        const CutRunRig::Figures f = rig.Cut();
        state.SetIterationTime(f.seconds);
        frames += f.frames;
        seconds += f.seconds;
        share = std::max(share, f.paintShare);
        lag = std::max(lag, f.endLagMs);
    }
    state.counters["frames_per_s"] = seconds > 0.0 ? frames / seconds : 0.0;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["ui_draw_share"] = share;
    state.counters["end_lag_ms"] = lag;
}
BENCHMARK(BM_CutRunFramesWhileCutting)
    ->Arg(5000)
    ->ArgName("moves")
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Refresh interval 1000: the cut with the view open.
void BM_CutRunNoFramesWithView(benchmark::State& state)
{
    CutRunRig rig(1000, movesOf(state));
    for (auto _ : state) {
        state.SetIterationTime(rig.Cut().seconds);
    }
}
BENCHMARK(BM_CutRunNoFramesWithView)
    ->Arg(100000)
    ->ArgName("moves")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same cut through the bare model: prepared and cut on a thread of its own.
void BM_CutRunNoFramesNullDisplay(benchmark::State& state)
{
    const CutProgram program(movesOf(state));
    const std::vector<zmap::ProgramEntry> programs{program.entry};
    const std::vector<tools::ToolRecord> tools;
    for (auto _ : state) {
        zmap::NullStockDisplay display;
        testsupport::RecordingPrompt prompt;
        zmap::CCuttingModel model(display, prompt, 0.001f);
        zmap::CutSettings settings;
        settings.programs = &programs;
        settings.toolList = &tools;
        settings.refreshInterval = 1000;
        settings.cuttingTolerance = benchcut::kCell;
        QElapsedTimer timer;
        timer.start();
        std::jthread worker([&] {
            model.SetBlankBox(0.0f, blankSide(), 0.0f, blankSide(), 0.0f, -50.0f);
            if (model.PrepareCut(settings)) {
                platform::NullProgress progress;
                model.Cut(progress);
            }
        });
        worker.join();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_CutRunNoFramesNullDisplay)
    ->Arg(100000)
    ->ArgName("moves")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
