// The tool-path queries over a large loaded path: "刀轨报告" (the lengths by kind and the
// text) and both machining-time estimates. Goal: at most 20 ms each over 1 M moves.

#include "support/bench_support.h"

#include "toolpath/machining_time.h"
#include "toolpath/path_report.h"

#include "nc/path_records.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// Full turn used for the move directions and the arc angles.
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A machining program's mix: straight moves (a tenth rapids), arcs of both directions, a
// canned cycle's two legs now and then, and a tool change every 10 000 moves.
struct Program {
    // Each item's second field is an index into lines or arcs, matching its kind. Tool-change and
    // end items carry other values.
    std::vector<nc::PathItem> items;
    std::vector<nc::PathLine> lines;
    std::vector<nc::PathArc> arcs;
    // Only line end points are merged into the box. Arcs here start and end at the current point.
    nc::PathExtents box;
    nc::PathRecordsView View() const { return {items, lines, arcs, {}}; }
};

Program machiningProgram(std::size_t moves)
{
    // A tool change is placed before moves 0, 10 000, 20 000 and so on. A million moves gives 100
    // changes, plus the end item, for which the reservation allows room.
    constexpr std::size_t kToolChangeEvery = 10'000;
    // The fixed seed makes every run build the same program.
    std::mt19937 random(68);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Program p;
    p.items.reserve(moves + moves / kToolChangeEvery + 1);
    float x = 0, y = 0, z = 5;
    const auto line = [&p](std::int32_t kind, float x1, float y1, float z1, float x2, float y2, float z2,
                           float feed) {
        p.items.push_back({kind, static_cast<std::int32_t>(p.lines.size()), 0, 0});
        p.lines.push_back({x1, y1, z1, x2, y2, z2, feed, 0, 0});
        p.box.Merge(x2, y2, z2);
    };
    for (std::size_t i = 0; i < moves; ++i) {
        if (i % kToolChangeEvery == 0) {
            p.items.push_back({nc::kItemToolChange, 1, 1, 0});
        }
        const float pick = unit(random);
        // About 5% of picks are a cycle: down 10 and back up at feed 100. This counts as two
        // moves, and the position does not change.
        if (pick < 0.05f) {
            line(nc::kItemCycleFeed, x, y, z, x, y, z - 10, 100);
            line(nc::kItemCycleFeed, x, y, z - 10, x, y, z, 100);
            // The extra increment can step past a multiple of 10 000, and then that tool change is
            // not added.
            ++i;
            continue;
        }
        if (pick < 0.6f) {
            // About 55% of picks are straight moves of 0.1 to 20 units in a random direction at
            // the same Z. One in ten is a rapid, and the current point moves to the end.
            const float length = 0.1f + 19.9f * unit(random);
            const float direction = kTwoPi * unit(random);
            const float ex = x + length * std::cos(direction);
            const float ey = y + length * std::sin(direction);
            line(unit(random) < 0.1f ? nc::kItemRapid : nc::kItemFeed, x, y, z, ex, ey, z, 800);
            x = ex, y = ey;
            continue;
        }
        const float r = 1.0f + 49.0f * unit(random);
        const float a1 = kTwoPi * unit(random);
        // The end angle is the start angle plus a random sweep, wrapped into the range [0, 2π).
        const float a2 = std::fmod(a1 + kTwoPi * unit(random), kTwoPi);
        const auto kind = unit(random) < 0.5f ? nc::kItemCcwArc : nc::kItemCwArc;
        p.items.push_back({kind, static_cast<std::int32_t>(p.arcs.size()), 0, 0});
        // The arc's start, end and centre are all the current point, with radius 1 to 50 in the XY
        // plane. The position does not change.
        p.arcs.push_back({x, y, z, x, y, z, x, y, z, r, a1, a2, 600, nc::kPlaneXY});
    }
    p.items.push_back({nc::kItemProgramEnd, -1, -1, 0});
    return p;
}

// The program is rebuilt only when the move count changes, so each argument's runs share one
// build.
const Program& program(std::size_t moves)
{
    static std::size_t madeFor = 0;
    static Program made;
    if (madeFor != moves) {
        made = machiningProgram(moves);
        madeFor = moves;
    }
    return made;
}

std::size_t movesOf(const benchmark::State& state)
{
    // The argument is passed to benchsupport::size together with 2 000, and the result sets the
    // program's move count.
    return benchsupport::size(static_cast<std::size_t>(state.range(0)), 2'000);
}

void setCounters(benchmark::State& state, std::size_t moves)
{
    state.counters["moves"] = static_cast<double>(moves);
    // The rate is moves × iterations over the measured time. For example, 1 000 000 moves at 10 ms
    // per iteration gives 100 M moves/s.
    state.counters["moves_per_s"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ToolPathReport(benchmark::State& state)
{
    const std::size_t moves = movesOf(state);
    const Program& p = program(moves);
    for (auto _ : state) {
        benchmark::DoNotOptimize(toolpath::BuildToolPathReport(p.View(), p.box));
    }
    setCounters(state, moves);
}

void BM_MachiningTimeProgramFeeds(benchmark::State& state)
{
    const std::size_t moves = movesOf(state);
    const Program& p = program(moves);
    for (auto _ : state) {
        benchmark::DoNotOptimize(toolpath::EstimateTimeProgramFeeds(p.View(), 1000, 120));
    }
    setCounters(state, moves);
}

void BM_MachiningTimeSetFeeds(benchmark::State& state)
{
    const std::size_t moves = movesOf(state);
    const Program& p = program(moves);
    for (auto _ : state) {
        benchmark::DoNotOptimize(toolpath::EstimateTimeSetFeeds(p.View(), 1000, 500, 300, 300, 120));
    }
    setCounters(state, moves);
}

BENCHMARK(BM_ToolPathReport)->Arg(1'000'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MachiningTimeProgramFeeds)->Arg(1'000'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MachiningTimeSetFeeds)->Arg(1'000'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
