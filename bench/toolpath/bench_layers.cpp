// The layer commands' ranges over a large roughing program: layer forward and backward
// from the middle level, and to the end. Goal: at most 10 ms each over 1 M moves of 200
// levels. One level of 1 M moves is the longest scan there is (no boundary anywhere).

#include "roughing_path.h"

#include "support/bench_support.h"

#include "toolpath/layer_search.h"

#include <benchmark/benchmark.h>

namespace {

using benchtoolpath::RoughingPath;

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

BENCHMARK(BM_LayerForwardRange)->ArgName("levels")->Arg(200)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerBackwardRange)->ArgName("levels")->Arg(200)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastLayerRange)->ArgName("levels")->Arg(200)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
