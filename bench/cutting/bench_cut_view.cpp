// The cutting view itself in a 1280 x 1024 window, its stock cut by the kernel
// benchmark's move mix (cell 0.25, flat D10): the rotate latency (a Ctrl+left mouse move
// to the frame it shows) in normal mode (the stock's lists), space-saving mode and with the
// allowance map, and with a section (at level of detail while turning); the full section
// at rest (a redraw to its frame); and the rebuild after a cut (cutFinished to the first full-quality frame)
// with the longest wait between two frames meanwhile and the longest wait of an event
// posted to the UI thread, the time within which the view answers input.

#include "cut_stock.h"
#include "view_services.h"
#include "support/bench_support.h"

#include "cutting/gl/cut_scene.h"
#include "cutting/view/solid_cut_view.h"
#include "docview/frame_services.h"
#include "settings/cutting_settings.h"
#include "settings/editor_settings.h"
#include "settings/general_settings.h"
#include "settings/monitor_settings.h"
#include "settings/path_settings.h"
#include "settings/simulator_settings.h"
#include "simulate/unit_circle_table.h"
#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/random_path.h"
#include "zmap/cutting_model.h"
#include "zmap/flat_cut_kernel.h"
#include "zmap/tool_footprint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 1024;
using benchcut::kCell;
constexpr unsigned kSectionColour = 0x00C0FF;

// kSection: normal mode with a section through the blank's centre, the plane square shown.
enum Mode : int { kNormal = 0, kSpaceSaving = 1, kAllowance = 3, kSection = 5 };

// Posts itself a call and takes the time to its delivery, again and again while running:
// the longest wait is the longest the UI thread left input unanswered.
class InputWaitProbe : public QObject {
public:
    void Start()
    {
        m_longestMs = 0.0;
        m_running = true;
        Post();
    }
    void Stop() { m_running = false; }
    double LongestMs() const { return m_longestMs; }

private:
    void Post()
    {
        m_posted.start();
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_longestMs = std::max(m_longestMs, static_cast<double>(m_posted.nsecsElapsed()) / 1e6);
                if (m_running) {
                    Post();
                }
            },
            Qt::QueuedConnection);
    }

    QElapsedTimer m_posted;
    double m_longestMs = 0.0;
    bool m_running = false;
};

// The view loaded with nothing to interpret, its model's grid cut as the painter's
// benchmark cuts its stock.
class CutViewRig {
public:
    CutViewRig(int side, Mode mode)
    {
        m_app.Cutting().cuttingMode = mode == kSpaceSaving;
        m_app.Cutting().cutTolerance = kCell;
        m_view = std::make_unique<cutting::CSolidCutView>(
            cutting::SolidCutViewServices{m_app, m_frame, {}, {}, nullptr, &m_tools, {}, m_groups, {}});
        m_view->resize(kWindowWidth, kWindowHeight);
        m_view->show();
        (void)QTest::qWaitForWindowExposed(m_view.get());
        QObject::connect(m_view.get(), &QOpenGLWidget::frameSwapped, [this] { ++m_frames; });
        m_view->PostLoad();
        benchcut::runUntil([this] { return m_view->Model() != nullptr; });
        CutGrid(side);
        if (mode == kAllowance) {
            zmap::CCuttingModel& model = *m_view->Model();
            model.m_PartHeights.allocate(model.m_Cols, model.m_Rows, -2.0f, zmap::defaultRowAllocator());
            model.LoadLevelColours({0xFF0000, 0x00FF00, 0x0000FF}, {1.0f, 0.0f, -1.0f});
            m_view->SetShowAllowance(true);
        }
        m_view->SetShowCutStock(true);
        if (mode == kSection) {
            ShowSection();
        }
        // The stock on screen before the cut's end, as the cut's own frames leave it: the
        // GL driver's first drawing of it (its shader compiles) is no part of a rebuild.
        Redraw();
    }
    ~CutViewRig() { m_view->EndCutting(); }

    cutting::CSolidCutView& view() { return *m_view; }
    int frames() const { return m_frames; }

    // cutFinished to the first frame at full quality; longestGapMs: the longest wait
    // between two frames meanwhile, longestInputWaitMs: the longest a posted event waited.
    double Rebuild(double* longestGapMs, double* longestInputWaitMs = nullptr)
    {
        InputWaitProbe probe;
        probe.Start();
        QElapsedTimer timer;
        timer.start();
        m_view->cutFinished(0);
        // The event's hand-over: the rebuild starts now.
        QCoreApplication::sendPostedEvents(m_view.get(), QEvent::MetaCall);
        double lastFrameMs = 0.0;
        double longest = 0.0;
        int seen = m_frames;
        bool done = false;
        benchcut::runUntil([&] {
            if (m_frames != seen) {
                seen = m_frames;
                const double now = static_cast<double>(timer.nsecsElapsed()) / 1e6;
                longest = std::max(longest, now - lastFrameMs);
                lastFrameMs = now;
                done = !m_view->IsModelBusy() && m_view->LastRenderMode() != 2;
            }
            return done;
        });
        probe.Stop();
        *longestGapMs = longest;
        if (longestInputWaitMs != nullptr) {
            *longestInputWaitMs = probe.LongestMs();
        }
        return lastFrameMs;
    }

    // A Ctrl+left move of the mouse to the frame it shows.
    double Rotate(int step)
    {
        const QPointF at(kWindowWidth / 2 + (step % 2 == 0 ? 7 : -7), kWindowHeight / 2 + 3);
        QMouseEvent move(QEvent::MouseMove, at, m_view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::ControlModifier);
        const int before = m_frames;
        QElapsedTimer timer;
        timer.start();
        QApplication::sendEvent(m_view.get(), &move);
        benchcut::runUntil([&] { return m_frames != before; });
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }

    // A redraw at full quality to the frame it shows.
    double Redraw()
    {
        const int before = m_frames;
        QElapsedTimer timer;
        timer.start();
        m_view->Redraw();
        benchcut::runUntil([&] { return m_frames != before; });
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }

private:
    // Through the middle, its normal along +y: seen from the iso view's side, the cut face.
    void ShowSection()
    {
        const zmap::CCuttingModel& g = *m_view->Model();
        const float dx = g.m_BlankMaxX - g.m_BlankMinX, dy = g.m_BlankMaxY - g.m_BlankMinY;
        const float dz = g.m_BlankMaxZ - g.m_BlankMinZ;
        m_view->Scene()->SetSection({{(g.m_BlankMinX + g.m_BlankMaxX) / 2.0f, (g.m_BlankMinY + g.m_BlankMaxY) / 2.0f,
                                      (g.m_BlankMinZ + g.m_BlankMaxZ) / 2.0f},
                                     {0.0f, 1.0f, 0.0f},
                                     std::sqrt(dx * dx + dy * dy + dz * dz),
                                     1.0f,
                                     kSectionColour});
    }

    void CutGrid(int side)
    {
        zmap::CCuttingModel& grid = *m_view->Model();
        benchcut::cutBenchmarkStock(grid, side);
        // The scene's box is the blank's: the fit takes in the whole stock.
        m_view->Viewport().SetSceneBox(grid.m_BlankMinX, grid.m_BlankMaxX, grid.m_BlankMinY, grid.m_BlankMaxY,
                                       grid.m_BlankMinZ, grid.m_BlankMaxZ);
        m_view->Viewport().ViewIso();
        m_view->Viewport().ZoomToFit();
    }

    benchcut::BenchApp m_app;
    benchcut::BenchFrame m_frame;
    std::vector<tools::ToolRecord> m_tools;
    quorel::CommandGroups<cutting::CSolidCutView> m_groups;
    std::unique_ptr<cutting::CSolidCutView> m_view;
    int m_frames = 0;
};

int sideOf(const benchmark::State& state) { return benchsupport::tiny() ? 300 : static_cast<int>(state.range(0)); }

void BM_CutViewRotateLatency(benchmark::State& state)
{
    const auto mode = static_cast<Mode>(state.range(1));
    CutViewRig rig(sideOf(state), mode);
    double rebuildGap = 0.0;
    rig.Rebuild(&rebuildGap);
    int step = 0;
    double worst = 0.0;
    for (auto _ : state) {
        const double ms = rig.Rotate(step++);
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["worst_ms"] = worst;
    state.counters["render_mode"] = rig.view().LastRenderMode();
}
BENCHMARK(BM_CutViewRotateLatency)
    ->Args({1000, kSpaceSaving})
    ->Args({2000, kSpaceSaving})
    ->Args({5000, kSpaceSaving})
    ->Args({1000, kAllowance})
    ->Args({2000, kAllowance})
    ->Args({5000, kAllowance})
    ->Args({1000, kNormal})
    ->Args({2000, kNormal})
    ->Args({2000, kSection})
    ->Args({5000, kSection})
    ->ArgNames({"side", "mode"})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CutViewSectionAtRest(benchmark::State& state)
{
    CutViewRig rig(sideOf(state), kSection);
    double rebuildGap = 0.0;
    rig.Rebuild(&rebuildGap);
    double worst = 0.0;
    for (auto _ : state) {
        const double ms = rig.Redraw();
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_CutViewSectionAtRest)
    ->Arg(2000)
    ->Arg(5000)
    ->ArgName("side")
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CutViewRebuildAfterCut(benchmark::State& state)
{
    const auto mode = static_cast<Mode>(state.range(1));
    CutViewRig rig(sideOf(state), mode);
    double longestGap = 0.0;
    double longestWait = 0.0;
    double slowest = 0.0;
    for (auto _ : state) {
        double gap = 0.0;
        double wait = 0.0;
        const double ms = rig.Rebuild(&gap, &wait);
        state.SetIterationTime(ms / 1e3);
        longestGap = std::max(longestGap, gap);
        longestWait = std::max(longestWait, wait);
        slowest = std::max(slowest, ms);
    }
    state.counters["longest_frame_gap_ms"] = longestGap;
    // The goal's "input is answered within 100 ms throughout".
    state.counters["longest_input_wait_ms"] = longestWait;
    state.counters["worst_full_quality_ms"] = slowest;
}
BENCHMARK(BM_CutViewRebuildAfterCut)
    ->Args({1000, kNormal})
    ->Args({2000, kNormal})
    ->Args({2000, kSpaceSaving})
    ->Args({5000, kSpaceSaving})
    ->ArgNames({"side", "mode"})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
