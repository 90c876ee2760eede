// Colour-id picking in the tool-path view at the view's size (1280 x 1024) on the software
// GL of the X display, over the CAM program of cam_path.h seen fitted from the iso view:
//   BM_ColorIdImage          drawing the id image of the whole path (the wait when a pick
//                            mode turns on), 100 k, 1 M and 5 M lines, in the two-pixel
//                            lines of LineWidth 1, and at 1 M also in one-pixel lines (as
//                            the drawing benchmark's trace);
//   BM_FindMoveAt            hovers at random points of the view over the id image of 1 M
//                            lines drawn once, picking box 5 and 10: p50 and p90 per hover
//                            in microseconds;
//   BM_SelectionFallback     the confirmation's fallback, one selection pass over 65 536
//                            move indices at a point on the path (as an inexact channel's
//                            id range gives it), 1 M lines.
#include "drawn_cam_path.h"
#include "gl_target.h"
#include "trace_frame.h"

#include "support/bench_support.h"

#include "toolpath/scene_box.h"
#include "toolpath/ui/colour_id_drawer.h"
#include "toolpath/ui/move_selection.h"

#include <benchmark/benchmark.h>

#include <QOpenGLContext>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <vector>

namespace {

using namespace benchtoolpath;

// The id range of one inexact channel of 8 bits under an exact one (256 x 256 ids).
constexpr std::uint64_t kFallbackRange = 65'536;
constexpr int kHovers = 2000;

const simulate::UnitCircleTable& circle()
{
    static const simulate::UnitCircleTable table = simulate::BuildUnitCircleTable();
    return table;
}

// The view's scene of the whole path, loaded into the context as paintGL has it.
struct PickView {
    controls::ViewState view;
    toolpath::ViewSettings colours = factoryColours();
    toolpath::IdScene scene;

    explicit PickView(const CamPath& cam) : view(fittedIsoView(cam.extents, toolpath::projectionDepth(cam.extents)))
    {
        const nc::PathRecordsView records = cam.records.View();
        scene.path = {records, &colours, view.zoom(), view.modelView()};
        scene.projection = view.projection();
        scene.from = 0;
        scene.to = static_cast<std::uint32_t>(records.items.size());
        scene.lineWidth = 2.0f;  // LineWidth 1
        scene.pickingBox = toolpath::kMaxPickingBoxSize;
        loadView(view);
    }
};

// The drawer with its framebuffer, calibrated, in the frame's framebuffer's place.
bool prepare(toolpath::ColourIdDrawer& drawer, GlTarget& gl)
{
    gl.frame().bind();
    if (!drawer.Prepare(QSize(kViewWidth, kViewHeight))) {
        return false;
    }
    drawer.Calibrate(gl.frame().handle());
    return drawer.Calibrated();
}

double percentile(std::vector<double> samples, double p)
{
    if (samples.empty()) {
        return 0;
    }
    const auto at = samples.begin() + static_cast<std::ptrdiff_t>(p * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

void BM_ColorIdImage(benchmark::State& state)
{
    const CamPath* cam = camPathToDraw(state);
    if (cam == nullptr) {
        return;
    }
    GlTarget& gl = *glTarget();
    PickView pick(*cam);
    pick.scene.lineWidth = static_cast<float>(state.range(1));
    toolpath::ColourIdDrawer drawer(circle());
    if (!prepare(drawer, gl)) {
        state.SkipWithError("no id framebuffer");
        return;
    }
    for (auto _ : state) {
        drawer.DrawColorIds(pick.scene, gl.frame().handle());
        glFinish();
    }
    state.counters["moves"] = static_cast<double>(pick.scene.to);
    state.counters["moves_per_s"] =
        benchmark::Counter(static_cast<double>(pick.scene.to), benchmark::Counter::kIsIterationInvariantRate);
    drawer.Release();
}
BENCHMARK(BM_ColorIdImage)
    ->ArgsProduct({{100'000, 1'000'000, 5'000'000}, {2}})
    ->Args({1'000'000, 1})
    ->ArgNames({"lines", "width"})
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark* b) {
        if (benchsupport::tiny()) {
            b->Iterations(1);
        } else {
            b->MinTime(2.0);
        }
    });

void BM_FindMoveAt(benchmark::State& state)
{
    const CamPath* cam = camPathToDraw(state);
    if (cam == nullptr) {
        return;
    }
    GlTarget& gl = *glTarget();
    PickView pick(*cam);
    pick.scene.pickingBox = static_cast<int>(state.range(1));
    toolpath::ColourIdDrawer drawer(circle());
    if (!prepare(drawer, gl)) {
        state.SkipWithError("no id framebuffer");
        return;
    }
    drawer.DrawColorIds(pick.scene, gl.frame().handle());
    glFinish();
    std::mt19937 random(537);
    std::uniform_int_distribution<int> xs(0, kViewWidth - 1);
    std::uniform_int_distribution<int> ys(0, kViewHeight - 1);
    std::vector<double> us;
    std::size_t found = 0;
    const int hovers = benchsupport::tiny() ? 10 : kHovers;
    for (auto _ : state) {
        us.clear();
        found = 0;
        for (int i = 0; i < hovers; ++i) {
            const int x = xs(random);
            const int y = ys(random);
            const auto start = std::chrono::steady_clock::now();
            found += drawer.FindMoveAt(pick.scene, x, y) != 0 ? 1 : 0;
            us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["hovers"] = hovers;
    state.counters["found"] = static_cast<double>(found);
    state.counters["p50_us"] = percentile(us, 0.5);
    state.counters["p90_us"] = percentile(us, 0.9);
    drawer.Release();
}
BENCHMARK(BM_FindMoveAt)
    ->ArgsProduct({{1'000'000}, {5, 10}})
    ->ArgNames({"lines", "box"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_SelectionFallback(benchmark::State& state)
{
    const CamPath* cam = camPathToDraw(state);
    if (cam == nullptr) {
        return;
    }
    PickView pick(*cam);
    const nc::PathRecordsView records = pick.scene.path.records;
    const std::uint64_t range = std::min<std::uint64_t>(kFallbackRange, records.items.size());
    // The cursor at the start of a move half-way through the range.
    std::uint64_t target = range / 2;
    std::optional<simulate::Point3f> at;
    while (target < range && !(at = toolpath::MovePoint(records, static_cast<std::uint32_t>(target),
                                                        toolpath::MoveEnd::Start))) {
        ++target;
    }
    if (!at) {
        state.SkipWithError("no move in the range");
        return;
    }
    float x = at->x;
    float y = at->y;
    float z = at->z;
    pick.view.modelToEye(x, y, z);
    const int cx = static_cast<int>(x + kViewWidth / 2.0f);
    const int cy = static_cast<int>(kViewHeight / 2.0f - y);
    toolpath::MoveSelection selection(circle());
    std::optional<std::uint64_t> hit;
    for (auto _ : state) {
        hit = selection.LowestHit(pick.scene, 0, 0, range - 1, cx, cy);
    }
    state.counters["indices"] = static_cast<double>(range);
    state.counters["hit"] = hit ? static_cast<double>(*hit) : -1.0;
}
BENCHMARK(BM_SelectionFallback)
    ->Arg(1'000'000)
    ->ArgName("lines")
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark* b) {
        if (benchsupport::tiny()) {
            b->Iterations(1);
        } else {
            b->MinTime(1.0);
        }
    });

}  // namespace
