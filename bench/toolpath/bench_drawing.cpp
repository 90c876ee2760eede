// The tool-path view's drawing at the view's size (1280 x 1024) on the software GL of the
// X display (main makes the context):
//   BM_ToolpathRotatedFrame   one rotate step and a redraw of the trace of the whole shown
//                             range of a CAM program of 100 k, 1 M, 5 M lines (moves and
//                             arcs, see cam_path.h) or of long random segments (random:1),
//                             immediate mode as the view draws it against a vertex array
//                             (client memory) made once;
//   BM_ToolpathAnimationFrame a tool frame: the kept trace copied into the frame and the
//                             tool with shank and holder drawn over it (100 k and 5 M);
//   BM_ToolpathToolChange     a new tool applied to the frame that shows it: the check, the
//                             solids set, their lists compiled in that frame over the kept
//                             trace of 1 M lines (not redrawn); two tools taken in turn.
#include "drawn_cam_path.h"
#include "gl_target.h"
#include "trace_frame.h"

#include "support/bench_support.h"

#include "simulate/arc_vertices.h"
#include "toolpath/scene_box.h"
#include "toolpath/tool_check.h"
#include "toolpath/ui/tool_drawer.h"

#include <benchmark/benchmark.h>

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <map>
#include <memory>

namespace {

using namespace benchtoolpath;

const simulate::UnitCircleTable& circle()
{
    static const simulate::UnitCircleTable table = simulate::BuildUnitCircleTable();
    return table;
}

GlTarget* target() { return glTarget(); }

// The smoke run draws once; a measured run for at least the seconds.
void paced(benchmark::internal::Benchmark* b, double seconds)
{
    if (benchsupport::tiny()) {
        b->Iterations(1);
    } else {
        b->MinTime(seconds);
    }
}

// The whole range as GL_LINES with a colour per vertex, made once at the view's zoom.
struct CachedArray {
    std::vector<float> vertices;
    std::vector<float> colours;

    CachedArray(const nc::PathRecordsView& path, float zoom, const toolpath::ViewSettings& settings)
    {
        std::vector<simulate::Point3f> points;
        const auto add = [&](const simulate::Point3f& p, const toolpath::ColourF& c) {
            vertices.insert(vertices.end(), {p.x, p.y, p.z});
            colours.insert(colours.end(), c.begin(), c.end());
        };
        for (const nc::PathItem& item : path.items) {
            if (item.kind == nc::kItemCwArc || item.kind == nc::kItemCcwArc) {
                const nc::PathArc& a = path.arcs[static_cast<std::size_t>(item.index)];
                const bool cw = item.kind == nc::kItemCwArc;
                const simulate::Point3f s{a.startX, a.startY, a.startZ}, e{a.endX, a.endY, a.endZ},
                    c{a.centreX, a.centreY, a.centreZ};
                const simulate::ArcSpan span = cw ? simulate::ArcSpan{e, s, c, a.radius, a.endAngle, a.startAngle, a.plane}
                                                  : simulate::ArcSpan{s, e, c, a.radius, a.startAngle, a.endAngle, a.plane};
                simulate::CcwArc(circle(), span, zoom, points);
                const toolpath::ColourF& colour = cw ? settings.clockwise : settings.counterClockwise;
                for (std::size_t i = 1; i < points.size(); ++i) {
                    add(points[i - 1], colour);
                    add(points[i], colour);
                }
            } else if (item.kind == nc::kItemRapid || item.kind == nc::kItemFeed || item.kind == nc::kItemCycleFeed) {
                const nc::PathLine& l = path.lines[static_cast<std::size_t>(item.index)];
                const toolpath::ColourF& colour = item.kind == nc::kItemRapid  ? settings.rapid
                                                  : item.kind == nc::kItemFeed ? settings.feed
                                                                               : settings.other;
                add({l.startX, l.startY, l.startZ}, colour);
                add({l.endX, l.endY, l.endZ}, colour);
            }
        }
    }
    void draw() const
    {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, vertices.data());
        glColorPointer(3, GL_FLOAT, 0, colours.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size() / 3));
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
};

void BM_ToolpathRotatedFrame(benchmark::State& state)
{
    const CamPath* cam = camPathToDraw(state, state.range(2) != 0);
    if (cam == nullptr) {
        return;
    }
    GlTarget* gl = target();
    const nc::PathRecordsView path = cam->records.View();
    const bool cached = state.range(1) != 0;
    controls::ViewState view = fittedIsoView(cam->extents, toolpath::projectionDepth(cam->extents));
    const toolpath::ViewSettings colours = factoryColours();
    toolpath::PathDrawer drawer(circle());
    std::unique_ptr<CachedArray> array;
    if (cached) {
        array = std::make_unique<CachedArray>(path, view.zoom(), colours);
    }
    for (auto _ : state) {
        view.rotate(1, 0);
        if (!cached) {
            drawTrace(*gl, view, drawer, path, cam->extents, colours);
            continue;
        }
        gl->trace().bind();
        loadView(view);
        glEnable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        toolpath::PathDrawer::DrawPathEnvelope(cam->extents, path.items.size(), true);
        array->draw();
        glFinish();
    }
    state.counters["moves"] = static_cast<double>(path.items.size());
    state.counters["moves_per_s"] = benchmark::Counter(static_cast<double>(path.items.size()),
                                                       benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ToolpathRotatedFrame)
    ->ArgsProduct({{100'000, 1'000'000, 5'000'000}, {0, 1}, {0, 1}})
    ->ArgNames({"lines", "cached", "random"})
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark* b) { paced(b, 2.0); });

void BM_ToolpathAnimationFrame(benchmark::State& state)
{
    const CamPath* cam = camPathToDraw(state);
    if (cam == nullptr) {
        return;
    }
    GlTarget* gl = target();
    const nc::PathRecordsView path = cam->records.View();
    const controls::ViewState view = fittedIsoView(cam->extents, toolpath::projectionDepth(cam->extents));
    toolpath::PathDrawer drawer(circle());
    drawTrace(*gl, view, drawer, path, cam->extents, factoryColours());
    toolpath::ToolDrawer tool(circle());
    if (!tool.SetTool(millWithHolder())) {
        state.SkipWithError("the tool was refused");
        return;
    }
    QOpenGLExtraFunctions* f = QOpenGLContext::currentContext()->extraFunctions();
    std::size_t step = 0;
    for (auto _ : state) {
        // As paintGL: the kept trace into the frame, the tool over it at the next point.
        f->glBindFramebuffer(GL_READ_FRAMEBUFFER, gl->trace().handle());
        f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl->frame().handle());
        f->glBlitFramebuffer(0, 0, kViewWidth, kViewHeight, 0, 0, kViewWidth, kViewHeight,
                             GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        gl->frame().bind();
        loadView(view);
        const nc::PathLine& at = path.lines[step++ % path.lines.size()];
        tool.Draw({at.endX, at.endY, at.endZ}, view.modelView(), nullptr);
        glFinish();
    }
    state.counters["moves"] = static_cast<double>(path.items.size());
}
BENCHMARK(BM_ToolpathAnimationFrame)
    ->Arg(100'000)
    ->Arg(5'000'000)
    ->ArgName("lines")
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark* b) { paced(b, 1.0); });

// A shaded bull-nose with shank and holder.
toolpath::ViewSettings bullNoseWithHolder()
{
    toolpath::ViewSettings settings = millWithHolder();
    settings.tool.kind = tools::kind::BullNose;
    settings.tool.toolDims = {"20", "3", "", "60"};
    settings.drawingToolKind = tools::kind::BullNose;
    settings.toolLight = {0.2f, 0.8f, 0.2f, 0};
    return settings;
}

void BM_ToolpathToolChange(benchmark::State& state)
{
    const CamPath* cam = camPathToDraw(state);
    if (cam == nullptr) {
        return;
    }
    GlTarget* gl = target();
    const nc::PathRecordsView path = cam->records.View();
    const controls::ViewState view = fittedIsoView(cam->extents, toolpath::projectionDepth(cam->extents));
    toolpath::PathDrawer drawer(circle());
    drawTrace(*gl, view, drawer, path, cam->extents, factoryColours());
    toolpath::ToolDrawer tool(circle());
    const toolpath::ViewSettings tools[] = {millWithHolder(), bullNoseWithHolder()};
    const nc::PathLine& at = path.lines[path.lines.size() / 2];
    QOpenGLExtraFunctions* f = QOpenGLContext::currentContext()->extraFunctions();
    std::size_t turn = 0;
    for (auto _ : state) {
        const toolpath::ViewSettings& next = tools[turn++ % std::size(tools)];
        if (toolpath::toolCheckMessage(next.tool) || !tool.SetTool(next)) {
            state.SkipWithError("the tool was refused");
            break;
        }
        f->glBindFramebuffer(GL_READ_FRAMEBUFFER, gl->trace().handle());
        f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl->frame().handle());
        f->glBlitFramebuffer(0, 0, kViewWidth, kViewHeight, 0, 0, kViewWidth, kViewHeight,
                             GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        gl->frame().bind();
        loadView(view);
        tool.Draw({at.endX, at.endY, at.endZ}, view.modelView(), nullptr);
        glFinish();
    }
    gl->frame().bind();
    tool.Release();
    state.counters["moves"] = static_cast<double>(path.items.size());
}
BENCHMARK(BM_ToolpathToolChange)
    ->Arg(1'000'000)
    ->ArgName("lines")
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark* b) { paced(b, 1.0); });

}  // namespace
