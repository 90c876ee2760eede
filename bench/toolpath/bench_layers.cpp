// The layer commands over a large roughing program (roughing_path.h):
//   BM_LayerForwardRange, BM_LayerBackwardRange, BM_LastLayerRange
//                          the ranges of layer forward and backward from the middle level
//                          and of to the end; goal at most 10 ms each over 1 M moves of 200
//                          levels. One level of 1 M moves is the longest scan there is.
//   BM_GoToEndDrawn        to the end up to the drawn trace (the range, then the trace
//                          redrawn as paintGL does at 1280 x 1024, finished); goal within
//                          the full redraw's 300 ms at 1 M moves.
//   BM_PreviousLayersRedrawn
//                          the pause of a backward run leaving the shown range: the range
//                          back one level and that level drawn; goal at most 50 ms.
//   BM_CurrentLevelRange   "显示当前层" from a feed in the middle level; goal at most 10 ms
//                          (one level of 1 M moves is the longest scan there is).
//   BM_AllLevelsDrawn      "显示所有层" up to the drawn trace; goal within the full redraw's
//                          300 ms at 1 M moves.

#include "gl_target.h"
#include "roughing_path.h"
#include "trace_frame.h"

#include "support/bench_support.h"

#include "nc/path_extents.h"
#include "toolpath/layer_search.h"
#include "toolpath/level_display.h"
#include "toolpath/scene_box.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

namespace {

using benchtoolpath::RoughingPath;
using toolpath::ShownRange;

const RoughingPath& path(std::size_t moves, std::size_t levels)
{
    static std::size_t madeMoves = 0;
    static std::size_t madeLevels = 0;
    static RoughingPath made;
    if (madeMoves != moves || madeLevels != levels) {
        made = benchtoolpath::roughingPath(moves, levels);
        madeMoves = moves;
        madeLevels = levels;
    }
    return made;
}

struct Workload {
    const RoughingPath& path;
    std::uint32_t count;
    std::uint32_t middle;  // the first move of the middle level, or the middle move of one
};

Workload workload(benchmark::State& state)
{
    const std::size_t moves = benchsupport::size(1'000'000, 2'000);
    const auto levels = static_cast<std::size_t>(state.range(0));
    const RoughingPath& p = path(moves, levels);
    const auto count = static_cast<std::uint32_t>(p.items.size());
    state.counters["moves"] = static_cast<double>(count);
    const std::size_t middle = levels == 1 ? count / 2 : count / levels * (levels / 2);
    return {p, count, static_cast<std::uint32_t>(middle)};
}

void BM_LayerForwardRange(benchmark::State& state)
{
    const Workload w = workload(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            toolpath::LayerForwardRange(w.path.View(), toolpath::kPathLevels, w.middle, {0, w.count}, 1));
    }
}

void BM_LayerBackwardRange(benchmark::State& state)
{
    const Workload w = workload(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(toolpath::LayerBackwardRange(w.path.View(), toolpath::kPathLevels, w.middle,
                                                              {w.middle, w.count}, false, 1));
    }
}

void BM_LastLayerRange(benchmark::State& state)
{
    const Workload w = workload(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(toolpath::LastLayerRange(w.path.View(), toolpath::kPathLevels));
    }
}

// The trace of the range redrawn as paintGL does it, finished.
void drawRange(benchtoolpath::GlTarget& gl, const RoughingPath& p, const nc::PathExtents& box,
               const controls::ViewState& view, toolpath::PathDrawer& drawer, ShownRange range)
{
    static const toolpath::ViewSettings colours = benchtoolpath::factoryColours();
    gl.trace().bind();
    benchtoolpath::loadView(view);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    toolpath::PathDrawer::DrawPathEnvelope(box, p.items.size(), true);
    const toolpath::PathScene scene{p.View(), &colours, view.zoom(), view.modelView()};
    simulate::Matrix4 drawing = simulate::identityMatrix();
    drawer.DrawToolPath(scene, range.first, range.end, {}, drawing);
    glFinish();
}

const simulate::UnitCircleTable& circle()
{
    static const simulate::UnitCircleTable table = simulate::BuildUnitCircleTable();
    return table;
}

nc::PathExtents extentsOf(const RoughingPath& p)
{
    nc::PathExtents box;
    for (const nc::PathLine& line : p.lines) {
        box.Merge(line.endX, line.endY, line.endZ);
    }
    return box;
}

void BM_GoToEndDrawn(benchmark::State& state)
{
    benchtoolpath::GlTarget* gl = benchtoolpath::glTarget();
    if (gl == nullptr) {
        state.SkipWithError("no GL context on this display");
        return;
    }
    const Workload w = workload(state);
    const nc::PathExtents box = extentsOf(w.path);
    const controls::ViewState view = benchtoolpath::fittedIsoView(box, toolpath::projectionDepth(box));
    toolpath::PathDrawer drawer(circle());
    for (auto _ : state) {
        drawRange(*gl, w.path, box, view, drawer, toolpath::LastLayerRange(w.path.View(), toolpath::kPathLevels));
    }
}

void BM_PreviousLayersRedrawn(benchmark::State& state)
{
    benchtoolpath::GlTarget* gl = benchtoolpath::glTarget();
    if (gl == nullptr) {
        state.SkipWithError("no GL context on this display");
        return;
    }
    const Workload w = workload(state);
    const nc::PathExtents box = extentsOf(w.path);
    const controls::ViewState view = benchtoolpath::fittedIsoView(box, toolpath::projectionDepth(box));
    toolpath::PathDrawer drawer(circle());
    // A backward run that has just passed below the middle level's first move.
    const std::uint32_t below = w.middle - 1;
    ShownRange drawn;
    for (auto _ : state) {
        drawn = toolpath::LayerBackwardRange(w.path.View(), toolpath::kPathLevels, below, {w.middle, w.count}, false, 1)
                    .range;
        drawRange(*gl, w.path, box, view, drawer, drawn);
    }
    state.counters["drawn_moves"] = static_cast<double>(drawn.end - drawn.first);
}

void BM_CurrentLevelRange(benchmark::State& state)
{
    const Workload w = workload(state);
    // A feed of the level, past its plunge.
    const std::uint32_t feed = w.middle + 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(toolpath::CurrentLevelRange(w.path.View(), feed));
    }
}

void BM_AllLevelsDrawn(benchmark::State& state)
{
    benchtoolpath::GlTarget* gl = benchtoolpath::glTarget();
    if (gl == nullptr) {
        state.SkipWithError("no GL context on this display");
        return;
    }
    const Workload w = workload(state);
    const nc::PathExtents box = extentsOf(w.path);
    const controls::ViewState view = benchtoolpath::fittedIsoView(box, toolpath::projectionDepth(box));
    toolpath::PathDrawer drawer(circle());
    for (auto _ : state) {
        drawRange(*gl, w.path, box, view, drawer, ShownRange{0, w.count});
    }
}

BENCHMARK(BM_LayerForwardRange)->ArgName("levels")->Arg(200)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerBackwardRange)->ArgName("levels")->Arg(200)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastLayerRange)->ArgName("levels")->Arg(200)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoToEndDrawn)->ArgName("levels")->Arg(200)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviousLayersRedrawn)->ArgName("levels")->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurrentLevelRange)->ArgName("levels")->Arg(200)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllLevelsDrawn)->ArgName("levels")->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
