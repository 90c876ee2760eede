// A forward run at speed 40000 as the tool-path view runs it, at the view's size (1280 x
// 1024) on the software GL of the X display: the run engine on a worker over a CAM
// path of 100 k, 1 M and 5 M mixed moves (rows of feeds and rapids, a half turn every 16th),
// and on this thread every frame the run asks for, drawn as paintGL draws it: the trace
// pieces queued since the last frame into the kept trace, the trace into the frame, the
// mill with shank and holder over it. The worker waits for each frame it asked for.
//   BM_ToolpathForwardRun  a run from move 0 over the first 100 k moves of the program
//                          (the whole of the smallest); moves/s, frames/s, the frame
//                          interval p50 and p90, and the most frames ever asked for and
//                          not yet drawn (1 when the worker never runs ahead).
#include "gl_target.h"
#include "trace_frame.h"

#include "support/bench_support.h"

#include "toolpath/keep_running_progress.h"
#include "toolpath/scene_box.h"
#include "toolpath/simulation_run.h"
#include "toolpath/ui/tool_drawer.h"
#include "toolpath/ui/trace_queue.h"

#include <benchmark/benchmark.h>

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <algorithm>
#include <numbers>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace benchtoolpath;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kMovesPerRun = 100'000;
constexpr auto kFrameWaitBound = std::chrono::seconds(2);

const simulate::UnitCircleTable& circle()
{
    static const simulate::UnitCircleTable table = simulate::BuildUnitCircleTable();
    return table;
}

// Mixed moves over a 1000 x 1000 area: rows of fifteen feeds and rapids, then a half turn
// to the next row. (The CAM program's arcs are modal, so it is nearly all arcs, and arcs at
// full speed ask for no frame.)
struct MixedPath {
    std::vector<nc::PathItem> items;
    std::vector<nc::PathLine> lines;
    std::vector<nc::PathArc> arcs;
    nc::PathExtents extents;
    nc::PathRecordsView View() const { return {items, lines, arcs, {}}; }
};

MixedPath mixedPath(std::size_t moves)
{
    constexpr float kRow = 2.0f;
    constexpr float kStep = 1000.0f / 15.0f;
    MixedPath p;
    float x = 0;
    float y = 0;
    float direction = 1;
    while (p.items.size() < moves) {
        if (p.items.size() % 16 == 15) {
            nc::PathArc arc;
            arc.startX = x;
            arc.startY = y;
            arc.endX = x;
            arc.endY = y + kRow;
            arc.centreX = x;
            arc.centreY = y + kRow / 2;
            arc.radius = kRow / 2;
            const bool ccw = direction > 0;
            arc.startAngle = 1.5f * std::numbers::pi_v<float>;
            arc.endAngle = 0.5f * std::numbers::pi_v<float>;
            p.items.push_back({ccw ? nc::kItemCcwArc : nc::kItemCwArc, static_cast<std::int32_t>(p.arcs.size()), 0, 0});
            p.arcs.push_back(arc);
            y += kRow;
            if (y > 1000) {
                y = 0;
            }
            direction = -direction;
            continue;
        }
        const float next = std::clamp(x + direction * kStep, 0.0f, 1000.0f);
        const auto kind = p.items.size() % 4 == 0 ? nc::kItemRapid : nc::kItemFeed;
        p.items.push_back({kind, static_cast<std::int32_t>(p.lines.size()), 0, 0});
        p.lines.push_back({x, y, 0, next, y, 0, 1200, 0, 0});
        x = next;
    }
    p.extents.Reset();
    p.extents.minX = 0;
    p.extents.maxX = 1000;
    p.extents.minY = 0;
    p.extents.maxY = 1000;
    p.extents.minZ = 0;
    p.extents.maxZ = 0;
    return p;
}

const MixedPath& pathOf(std::size_t moves)
{
    static std::map<std::size_t, MixedPath> paths;
    auto found = paths.find(moves);
    if (found == paths.end()) {
        found = paths.emplace(moves, mixedPath(moves)).first;
    }
    return found->second;
}

// The view's side of a run: pieces queued and the tool stored under one lock, a frame
// asked for and waited for, the reports counted (the view queues them to its UI thread).
class PacedSink final : public toolpath::IRunSink {
public:
    void AddTraceSegment(const simulate::Point3f& from, const simulate::Point3f& to, nc::PathItemKind kind) override
    {
        std::lock_guard lock(mutex);
        queue.AddSegment(from, to, kind);
    }
    void ShowToolFrame(const toolpath::ToolFrame& frame) override
    {
        std::unique_lock lock(mutex);
        tool = frame.at;
        const std::uint64_t ticket = ++requested;
        mostAhead = std::max(mostAhead, requested - drawn);
        asked.notify_all();
        drawnSignal.wait_for(lock, kFrameWaitBound, [&] { return drawn >= ticket; });
    }
    void ReportCurrentMove(std::uint32_t move) override
    {
        ++reports;
        if (move >= stopAfter) {
            keepRunning = false;
        }
    }
    void ReportMessage(std::string_view) override {}
    void ClearTrace() override {}
    void ShowRange(std::uint32_t, std::uint32_t) override {}
    void DrawMoveWhole(std::uint32_t) override {}
    void SetCurrentTransform(const simulate::Matrix4& transform) override
    {
        std::lock_guard lock(mutex);
        queue.SetTransform(transform);
    }
    void RedrawPreviousLayers() override {}
    void LayerBackward() override {}

    std::mutex mutex;
    std::condition_variable asked;
    std::condition_variable drawnSignal;
    toolpath::TraceQueue queue;
    simulate::Point3f tool;
    std::uint64_t requested = 0;
    std::uint64_t drawn = 0;
    std::uint64_t mostAhead = 0;
    bool done = false;
    std::uint32_t stopAfter = kMovesPerRun;
    std::atomic<bool> keepRunning{true};
    std::atomic<std::uint64_t> reports{0};
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty()) {
        return 0;
    }
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

void BM_ToolpathForwardRun(benchmark::State& state)
{
    GlTarget* gl = glTarget();
    if (gl == nullptr) {
        state.SkipWithError("no GL context on this display");
        return;
    }
    const std::size_t lines = benchsupport::tiny() ? 2000 : static_cast<std::size_t>(state.range(0));
    const MixedPath* cam = &pathOf(lines);
    const nc::PathRecordsView path = cam->View();
    const controls::ViewState view = fittedIsoView(cam->extents, toolpath::projectionDepth(cam->extents));
    const toolpath::ViewSettings colours = millWithHolder();
    toolpath::PathDrawer drawer(circle());
    toolpath::ToolDrawer tool(circle());
    if (!tool.SetTool(colours)) {
        state.SkipWithError("the tool was refused");
        return;
    }
    QOpenGLExtraFunctions* f = QOpenGLContext::currentContext()->extraFunctions();
    std::vector<double> intervals;
    std::uint64_t moves = 0;
    std::uint64_t frames = 0;
    std::uint64_t mostAhead = 0;
    double seconds = 0;
    for (auto _ : state) {
        // The cleared picture of the first run after a load: envelope, no path.
        drawTrace(*gl, view, drawer, {}, cam->extents, colours);
        PacedSink sink;
        toolpath::SteadyWaitClock clock;
        toolpath::SimulationRun run(path, circle(), sink, clock, 0.001f);
        run.Animator().SetSpeed(toolpath::kLargestSpeed);
        run.Animator().SetZoomScale(view.zoom());
        run.PrepareForward(true);
        const Clock::time_point start = Clock::now();
        Clock::time_point last = start;
        std::jthread worker([&] {
            const toolpath::KeepRunningProgress progress(sink.keepRunning);
            run.RunForward(progress);
            std::lock_guard lock(sink.mutex);
            sink.done = true;
            sink.asked.notify_all();
        });
        for (;;) {
            std::unique_lock lock(sink.mutex);
            sink.asked.wait(lock, [&] { return sink.requested > sink.drawn || sink.done; });
            const bool last_frame = sink.requested == sink.drawn;  // done: the rest of the trace
            // As paintGL: the queued pieces into the kept trace, the trace into the frame,
            // the tool over it, all under the lock the worker stores under.
            gl->trace().bind();
            loadView(view);
            glDisable(GL_LIGHTING);
            sink.queue.DrawAndClear({path, &colours, view.zoom(), view.modelView()}, drawer);
            f->glBindFramebuffer(GL_READ_FRAMEBUFFER, gl->trace().handle());
            f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl->frame().handle());
            f->glBlitFramebuffer(0, 0, kViewWidth, kViewHeight, 0, 0, kViewWidth, kViewHeight,
                                 GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            gl->frame().bind();
            loadView(view);
            tool.Draw(sink.tool, view.modelView(), nullptr);
            glFinish();
            const Clock::time_point now = Clock::now();
            intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            ++frames;
            sink.drawn = sink.requested;
            sink.drawnSignal.notify_all();
            if (last_frame) {
                break;
            }
        }
        worker.join();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        moves += run.CurrentMove();
        mostAhead = std::max(mostAhead, sink.mostAhead);
    }
    state.counters["moves_per_s"] = static_cast<double>(moves) / seconds;
    state.counters["frames_per_s"] = static_cast<double>(frames) / seconds;
    state.counters["frame_p50_ms"] = percentile(intervals, 0.5);
    state.counters["frame_p90_ms"] = percentile(intervals, 0.9);
    state.counters["most_frames_ahead"] = static_cast<double>(mostAhead);
    state.counters["moves"] = static_cast<double>(path.items.size());
}
BENCHMARK(BM_ToolpathForwardRun)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(5'000'000)
    ->ArgName("moves")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
