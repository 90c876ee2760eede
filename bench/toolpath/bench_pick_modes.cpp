// The pick modes of the tool-path view over the CAM program of cam_path.h:
//   BM_LocateProgramLine  the move of a program line (the editor's locate mode and the
//                         gouge panel's hits), 1 M lines: the nearest case, a line whose
//                         move lies at its own index's distance from it, and the
//                         farthest, a header line that no move has (the whole program
//                         searched); microseconds per search;
//   BM_HoverHighlight     a hover over 1 M shown moves as the view answers it at
//                         1280 x 1024 on the software GL of the X display: the move
//                         under the cursor read from the id image, then the frame that
//                         shows its highlight (the kept trace copied in, the move drawn
//                         over it in the pre-selection colour, finished); the trace is
//                         not drawn again. p50 and p90 per hover in milliseconds.
#include "drawn_cam_path.h"
#include "gl_target.h"
#include "trace_frame.h"

#include "support/bench_support.h"
#include "support/fresh_process.h"

#include "toolpath/line_search.h"
#include "toolpath/scene_box.h"
#include "toolpath/ui/colour_id_drawer.h"
#include "toolpath/ui/move_highlight_drawer.h"

#include <benchmark/benchmark.h>

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <chrono>
#include <random>
#include <vector>

namespace {

using namespace benchtoolpath;

constexpr int kHovers = 500;
constexpr int kNearest = 0;
constexpr int kFarthest = 1;

const simulate::UnitCircleTable& circle()
{
    static const simulate::UnitCircleTable table = simulate::BuildUnitCircleTable();
    return table;
}

// The first line no move has (a header line: the search goes over every move).
std::int32_t lineWithoutMove(const nc::PathRecordsView& records)
{
    std::vector<bool> hasMove;
    for (const nc::PathItem& item : records.items) {
        if (toolpath::CarriesSourceLine(item.kind) && item.line >= 0) {
            hasMove.resize(std::max<std::size_t>(hasMove.size(), static_cast<std::size_t>(item.line) + 1));
            hasMove[static_cast<std::size_t>(item.line)] = true;
        }
    }
    std::int32_t line = 0;
    while (static_cast<std::size_t>(line) < hasMove.size() && hasMove[static_cast<std::size_t>(line)]) {
        ++line;
    }
    return line;
}

void BM_LocateProgramLine(benchmark::State& state)
{
    const CamPath* cam = cachedCamPath(camLinesOf(state));
    if (cam == nullptr) {
        state.SkipWithError("the program could not be interpreted");
        return;
    }
    const nc::PathRecordsView records = cam->records.View();
    const std::int32_t line = state.range(1) == kNearest ? records.items[records.items.size() / 2].line
                                                          : lineWithoutMove(records);
    std::optional<std::uint32_t> found;
    for (auto _ : state) {
        found = toolpath::MoveOfProgramLine(records.items, line);
        benchmark::DoNotOptimize(found);
    }
    state.counters["moves"] = static_cast<double>(records.items.size());
    state.counters["line"] = line;
    state.counters["found"] = found ? static_cast<double>(*found) : -1.0;
}
BENCHMARK(BM_LocateProgramLine)
    ->ArgsProduct({{1'000'000}, {kNearest, kFarthest}})
    ->ArgNames({"lines", "farthest"})
    ->Unit(benchmark::kMicrosecond)
    ->Apply([](benchmark::internal::Benchmark* b) {
        if (benchsupport::tiny()) {
            b->Iterations(1);
        }
    });

void BM_HoverHighlight(benchmark::State& state)
{
    const CamPath* cam = camPathToDraw(state);
    if (cam == nullptr) {
        return;
    }
    GlTarget& gl = *glTarget();
    const nc::PathRecordsView records = cam->records.View();
    const controls::ViewState view = fittedIsoView(cam->extents, toolpath::projectionDepth(cam->extents));
    toolpath::ViewSettings colours = factoryColours();
    colours.preSelection = {1, 1, 1};
    toolpath::PathDrawer path(circle());
    drawTrace(gl, view, path, records, cam->extents, colours);

    toolpath::IdScene scene;
    scene.path = {records, &colours, view.zoom(), view.modelView()};
    scene.projection = view.projection();
    scene.to = static_cast<std::uint32_t>(records.items.size());
    scene.lineWidth = 2.0f;  // LineWidth 1
    scene.pickingBox = 5;
    toolpath::ColourIdDrawer ids(circle());
    gl.frame().bind();
    loadView(view);
    if (!ids.Prepare(QSize(kViewWidth, kViewHeight))) {
        state.SkipWithError("no id framebuffer");
        return;
    }
    ids.Calibrate(gl.frame().handle());
    ids.DrawColorIds(scene, gl.frame().handle());
    glFinish();

    // Hovers at the middle of random line moves, where the cursor finds one.
    std::vector<QPoint> points;
    std::mt19937 random(537);
    std::uniform_int_distribution<std::size_t> moves(0, records.items.size() - 1);
    const int hovers = benchsupport::tiny() ? 10 : kHovers;
    while (static_cast<int>(points.size()) < hovers) {
        const nc::PathItem& item = records.items[moves(random)];
        if (item.kind != nc::kItemFeed && item.kind != nc::kItemRapid) {
            continue;
        }
        const nc::PathLine& line = records.lines[static_cast<std::size_t>(item.index)];
        float x = (line.startX + line.endX) / 2;
        float y = (line.startY + line.endY) / 2;
        float z = (line.startZ + line.endZ) / 2;
        view.modelToEye(x, y, z);
        points.emplace_back(static_cast<int>(x + kViewWidth / 2.0f), static_cast<int>(kViewHeight / 2.0f - y));
    }

    toolpath::MoveHighlightDrawer highlight(circle());
    QOpenGLExtraFunctions* f = QOpenGLContext::currentContext()->extraFunctions();
    std::vector<double> ms;
    std::size_t found = 0;
    for (auto _ : state) {
        ms.clear();
        found = 0;
        for (const QPoint& at : points) {
            const auto start = std::chrono::steady_clock::now();
            const std::uint32_t number = ids.FindMoveAt(scene, at.x(), at.y());
            f->glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.trace().handle());
            f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl.frame().handle());
            f->glBlitFramebuffer(0, 0, kViewWidth, kViewHeight, 0, 0, kViewWidth, kViewHeight,
                                 GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            gl.frame().bind();
            loadView(view);
            if (number != 0) {
                ++found;
                highlight.Draw(scene.path, colours.preSelection, number - 1, {}, 0, scene.to, scene.lineWidth);
            }
            glFinish();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["hovers"] = static_cast<double>(points.size());
    state.counters["found"] = static_cast<double>(found);
    state.counters["p50_ms"] = benchsupport::percentile(ms, 0.5);
    state.counters["p90_ms"] = benchsupport::percentile(ms, 0.9);
    ids.Release();
}
BENCHMARK(BM_HoverHighlight)->Arg(1'000'000)->ArgName("lines")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
