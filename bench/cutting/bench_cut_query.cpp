// The cutting view's queries in a 1280 x 1024 window over the benchmark stock (cell 0.25,
// flat D10 along the kernel benchmark's move mix): a distance pick with the overlay frame
// it brings (the scene image kept), and the allowance map's switch-on, a 200 k-triangle
// part rasterised onto the grid, to its first mode-3 frame.

#include "support/bench_support.h"
#include "cut_stock.h"
#include "view_services.h"

#include "cutting/gl/cut_scene.h"
#include "cutting/view/solid_cut_view.h"
#include "docview/frame_services.h"
#include "modelgate/triangles_handle.h"
#include "settings/cutting_settings.h"
#include "settings/editor_settings.h"
#include "settings/general_settings.h"
#include "settings/monitor_settings.h"
#include "settings/path_settings.h"
#include "settings/simulator_settings.h"
#include "simulate/unit_circle_table.h"
#include "zmap/cutting_model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 1024;

// A terrain of 2 n^2 triangles over the benchmark stock's grid of side cells, 1 to 3 below
// the blank top.
modelgate::TrianglesHandle terrainPart(int side, int n)
{
    modelgate::TrianglesHandle part = modelgate::makeTriangles(static_cast<unsigned>(6 * n * n));
    const float step = static_cast<float>(side - 1) * benchcut::kCell / static_cast<float>(n);
    const auto at = [&](int i, int j) {
        const float x = static_cast<float>(i) * step, y = static_cast<float>(j) * step;
        return std::array<float, 3>{x, y, -2.0f + std::sin(x * 0.05f) * std::cos(y * 0.05f)};
    };
    const float up[3] = {0, 0, 1};
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const auto a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            part->AddTriangle(a.data(), b.data(), c.data());
            part->AddNormal(up);
            part->AddTriangle(a.data(), c.data(), d.data());
            part->AddNormal(up);
        }
    }
    return part;
}

class QueryViewRig {
public:
    // partTriangles: about so many triangles of a part under the stock (none for 0).
    QueryViewRig(int side, bool spaceSaving, int partTriangles = 0)
    {
        if (partTriangles > 0) {
            m_part = terrainPart(side, static_cast<int>(std::lround(std::sqrt(partTriangles / 2.0))));
        }
        m_app.Cutting().cuttingMode = spaceSaving;
        m_app.Cutting().cutTolerance = benchcut::kCell;
        m_view = std::make_unique<cutting::CSolidCutView>(
            cutting::SolidCutViewServices{m_app, m_frame, {}, {}, m_part.get(), &m_tools, {}, m_groups, {}});
        m_view->resize(kWindowWidth, kWindowHeight);
        m_view->show();
        (void)QTest::qWaitForWindowExposed(m_view.get());
        QObject::connect(m_view.get(), &QOpenGLWidget::frameSwapped, [this] { ++m_frames; });
        m_view->PostLoad();
        benchcut::runUntil([this] { return m_view->Model() != nullptr; });
        zmap::CCuttingModel& grid = *m_view->Model();
        benchcut::cutBenchmarkStock(grid, side);
        m_view->Viewport().SetSceneBox(grid.m_BlankMinX, grid.m_BlankMaxX, grid.m_BlankMinY, grid.m_BlankMaxY,
                                       grid.m_BlankMinZ, grid.m_BlankMaxZ);
        m_view->Viewport().ViewIso();
        m_view->Viewport().ZoomToFit();
        m_view->SetShowCutStock(true);
        // The stock's blocks and lists as after a cut.
        m_view->cutFinished(0);
        // The event's hand-over: the rebuild has started when it returns.
        QCoreApplication::sendPostedEvents(m_view.get(), QEvent::MetaCall);
        benchcut::runUntil([this] { return !m_view->IsModelBusy() && Frame() && !m_view->IsModelBusy(); });
    }
    ~QueryViewRig() { m_view->EndCutting(); }

    cutting::CSolidCutView& view() { return *m_view; }
    // Asks for a frame and waits for it.
    bool Frame()
    {
        const int before = m_frames;
        m_view->Viewport().RequestFrame();
        benchcut::runUntil([&] { return m_frames != before; });
        return true;
    }
    int frames() const { return m_frames; }
    QLTriangles* part() const { return m_part.get(); }

private:
    modelgate::TrianglesHandle m_part;  // outlives the view
    benchcut::BenchApp m_app;
    benchcut::BenchFrame m_frame;
    std::vector<tools::ToolRecord> m_tools;
    quorel::CommandGroups<cutting::CSolidCutView> m_groups;
    std::unique_ptr<cutting::CSolidCutView> m_view;
    int m_frames = 0;
};

int sideOf(const benchmark::State& state) { return benchsupport::tiny() ? 300 : static_cast<int>(state.range(0)); }

// A distance's second point picked near the window's centre, to the frame that shows it.
void BM_QueryPickWithOverlayFrame(benchmark::State& state)
{
    QueryViewRig rig(sideOf(state), state.range(1) != 0);
    cutting::CSolidCutView& view = rig.view();
    view.Queries().BeginQuery(true, true);
    rig.Frame();
    view.Queries().PickFirstPoint(kWindowWidth / 2, kWindowHeight / 2);
    rig.Frame();
    const std::uint64_t renders = view.Scene()->BackBufferRenders();
    int step = 0;
    int misses = 0;
    for (auto _ : state) {
        const int before = rig.frames();
        QElapsedTimer timer;
        timer.start();
        const int dx = (step++ % 40) - 20;
        misses += view.Queries().PickSecondPoint(kWindowWidth / 2 + 5 * dx, kWindowHeight / 2 + 3 * dx) ? 0 : 1;
        benchcut::runUntil([&] { return rig.frames() != before; });
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["scene_renders"] = static_cast<double>(view.Scene()->BackBufferRenders() - renders);
    state.counters["misses"] = misses;
}
BENCHMARK(BM_QueryPickWithOverlayFrame)
    ->Args({5000, 1})
    ->Args({2000, 0})
    ->ArgNames({"side", "space_saving"})
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The allowance map switched on: the part rasterised onto the grid, the legend, the first
// mode-3 frame.
void BM_AllowanceSwitchOn(benchmark::State& state)
{
    QueryViewRig rig(sideOf(state), false, benchsupport::tiny() ? 2000 : static_cast<int>(state.range(1)));
    cutting::CSolidCutView& view = rig.view();
    view.Model()->LoadLevelColours({0xFF0000, 0x00FF00, 0x0000FF}, {1.5f, 0.5f, -1.0f});
    for (auto _ : state) {
        const int before = rig.frames();
        QElapsedTimer timer;
        timer.start();
        view.ShowAllowanceMap(true);
        benchcut::runUntil([&] { return rig.frames() != before && view.LastRenderMode() == cuttinggl::kAllowanceCulled; });
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        view.ShowAllowanceMap(false);
        rig.Frame();
        state.ResumeTiming();
    }
    state.counters["triangles"] = rig.part()->GetTriangleCount();
}
BENCHMARK(BM_AllowanceSwitchOn)
    ->Args({2000, 200000})
    ->ArgNames({"side", "triangles"})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
