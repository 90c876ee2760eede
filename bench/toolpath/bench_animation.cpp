// The per-move animation of a tool-path run: how many sub-steps a run gets through at
// full speed (no waits; the sink draws nothing, so this is the animation's own cost), and
// how closely the spinning waits keep the pace the slider sets.

#include "support/bench_support.h"

#include "toolpath/animation_sink.h"
#include "toolpath/move_animator.h"
#include "toolpath/wait_clock.h"

#include "nc/path_records.h"
#include "platform/progress.h"
#include "simulate/unit_circle_table.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr float kMicron = 0.001f;

class CountingSink final : public toolpath::IAnimationSink {
public:
    void AddTraceSegment(const simulate::Point3f&, const simulate::Point3f& to, nc::PathItemKind) override
    {
        ++segments;
        benchmark::DoNotOptimize(to);
    }
    void ShowToolFrame(const toolpath::ToolFrame& frame) override { benchmark::DoNotOptimize(frame); }
    void ReportCurrentMove(std::uint32_t) override {}
    void ReportMessage(std::string_view) override {}
    std::int64_t segments = 0;
};

const simulate::UnitCircleTable& unitCircle()
{
    static const simulate::UnitCircleTable table = simulate::BuildUnitCircleTable();
    return table;
}

// A finishing program's mix: six in ten straight moves of 0.1 to 20 units (a tenth of
// them rapids), four in ten arcs of radius 1 to 50 over 10 to 350 degrees, both
// directions, mostly in XY.
struct Program {
    std::vector<nc::PathItem> items;
    std::vector<nc::PathLine> lines;
    std::vector<nc::PathArc> arcs;
    nc::PathRecordsView View() const { return {items, lines, arcs, {}}; }
};

Program mixedProgram(std::size_t moves)
{
    std::mt19937 random(61);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Program p;
    float x = 0, y = 0, z = 5;
    for (std::size_t i = 0; i < moves; ++i) {
        if (unit(random) < 0.6f) {
            const float length = 0.1f + 19.9f * unit(random);
            const float direction = 2.0f * std::numbers::pi_v<float> * unit(random);
            const float ex = x + length * std::cos(direction);
            const float ey = y + length * std::sin(direction);
            const float ez = unit(random) < 0.1f ? z + 1.0f : z;
            const auto kind = unit(random) < 0.1f ? nc::kItemRapid : nc::kItemFeed;
            p.items.push_back({kind, static_cast<std::int32_t>(p.lines.size()), static_cast<std::int32_t>(i), 0});
            p.lines.push_back({x, y, z, ex, ey, ez, 800, 0, 0});
            x = ex, y = ey, z = ez;
            continue;
        }
        const float r = 1.0f + 49.0f * unit(random);
        const float a1 = 2.0f * std::numbers::pi_v<float> * unit(random);
        const float sweep = (10.0f + 340.0f * unit(random)) * std::numbers::pi_v<float> / 180.0f;
        const float a2 = std::fmod(a1 + sweep, 2.0f * std::numbers::pi_v<float>);
        const float cx = x - r * std::cos(a1);
        const float cy = y - r * std::sin(a1);
        const float ex = cx + r * std::cos(a2);
        const float ey = cy + r * std::sin(a2);
        const auto kind = unit(random) < 0.5f ? nc::kItemCcwArc : nc::kItemCwArc;
        p.items.push_back({kind, static_cast<std::int32_t>(p.arcs.size()), static_cast<std::int32_t>(i), 0});
        // A clockwise record runs from its start down to its end: the same circle walked back.
        if (kind == nc::kItemCcwArc) {
            p.arcs.push_back({x, y, z, ex, ey, z, cx, cy, 0, r, a1, a2, 800, 0});
        } else {
            p.arcs.push_back({ex, ey, z, x, y, z, cx, cy, 0, r, a2, a1, 800, 0});
        }
        x = kind == nc::kItemCcwArc ? ex : x;
        y = kind == nc::kItemCcwArc ? ey : y;
    }
    return p;
}

// One move as the forward run loop animates it.
bool animateMove(toolpath::MoveAnimator& animator, const Program& p, const nc::PathItem& item,
                 const platform::IProgress& run)
{
    const auto kind = static_cast<nc::PathItemKind>(item.kind);
    if (kind == nc::kItemCcwArc || kind == nc::kItemCwArc) {
        const nc::PathArc& a = p.arcs[static_cast<std::size_t>(item.index)];
        const simulate::ArcSpan span{{a.startX, a.startY, a.startZ}, {a.endX, a.endY, a.endZ},
                                     {a.centreX, a.centreY, a.centreZ}, a.radius, a.startAngle, a.endAngle, a.plane};
        if (kind == nc::kItemCcwArc) {
            return animator.AnimateCcwArc(span, kind, run);
        }
        const simulate::ArcSpan back{span.end, span.start, span.centre, span.radius, span.endAngle, span.startAngle,
                                     span.plane};
        return animator.AnimateCwArc(back, kind, run);
    }
    const nc::PathLine& l = p.lines[static_cast<std::size_t>(item.index)];
    return animator.AnimateLine({l.startX, l.startY, l.startZ}, {l.endX, l.endY, l.endZ}, kind, run);
}

// Goal: at least 5 million sub-steps a second on one core.
void BM_AnimateMixedMovesAtFullSpeed(benchmark::State& state)
{
    const Program program = mixedProgram(benchsupport::size(100'000, 2'000));
    CountingSink sink;
    toolpath::SteadyWaitClock clock;
    toolpath::MoveAnimator animator(program.View(), unitCircle(), sink, clock, kMicron);
    animator.SetSpeed(toolpath::kLargestSpeed);
    const platform::NullProgress run;
    for (auto _ : state) {
        for (const nc::PathItem& item : program.items) {
            benchmark::DoNotOptimize(animateMove(animator, program, item, run));
        }
    }
    state.SetItemsProcessed(sink.segments);
    state.counters["substeps_per_move"] =
        static_cast<double>(sink.segments) / static_cast<double>(state.iterations() * program.items.size());
    state.counters["moves"] = static_cast<double>(program.items.size());
}
BENCHMARK(BM_AnimateMixedMovesAtFullSpeed)->Unit(benchmark::kMillisecond);

// The real clock, counting the waits it is asked for.
class CountingClock final : public toolpath::IWaitClock {
public:
    void BusyWaitMicroseconds(int microseconds) override
    {
        ++waits;
        m_steady.BusyWaitMicroseconds(microseconds);
    }
    std::int64_t waits = 0;

private:
    toolpath::SteadyWaitClock m_steady;
};

// The mean time from one sub-step to the next against the wait the speed sets: dL 10000
// and 5000 microseconds (lines at speed 0 and 20000), dA 800 and 400 (arcs). Goal: within
// 2 %.
void BM_SubStepPace(benchmark::State& state)
{
    const bool arcs = state.range(0) != 0;
    const int speed = static_cast<int>(state.range(1));
    const toolpath::RunSpeed pace = toolpath::runSpeed(speed);
    const int expected = arcs ? pace.arcSubStepDelay() : pace.lineSubStepDelay();
    // Lines of 40 units (40 sub-steps at speed 0, one piece at 20000); whole circles of
    // radius 10 (64 timed pieces).
    Program program;
    const std::size_t moves = benchsupport::size(arcs ? 8 : (speed >= toolpath::kFastSpeed ? 60 : 2), 1);
    for (std::size_t i = 0; i < moves; ++i) {
        if (arcs) {
            program.items.push_back({nc::kItemCcwArc, static_cast<std::int32_t>(i), 0, 0});
            program.arcs.push_back({10, 0, 0, 10, 0, 0, 0, 0, 0, -10, 0, 0, 800, 0});
        } else {
            program.items.push_back({nc::kItemFeed, static_cast<std::int32_t>(i), 0, 0});
            program.lines.push_back({0, 0, 0, 40, 0, 0, 800, 0, 0});
        }
    }
    CountingSink sink;
    CountingClock clock;
    toolpath::MoveAnimator animator(program.View(), unitCircle(), sink, clock, kMicron);
    animator.SetSpeed(speed);
    const platform::NullProgress run;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const nc::PathItem& item : program.items) {
            animateMove(animator, program, item, run);
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        seconds += took;
    }
    const double meanMicroseconds = clock.waits > 0 ? seconds * 1e6 / static_cast<double>(clock.waits) : 0;
    state.counters["wait_us"] = expected;
    state.counters["mean_us"] = meanMicroseconds;
    state.counters["error_pct"] = expected > 0 ? (meanMicroseconds - expected) * 100.0 / expected : 0;
}
BENCHMARK(BM_SubStepPace)
    ->ArgNames({"arcs", "speed"})
    ->Args({0, 0})
    ->Args({0, 20000})
    ->Args({1, 0})
    ->Args({1, 20000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsupport::tiny() ? 1 : 5);

}  // namespace
