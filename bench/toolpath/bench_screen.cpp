// The tool-path view's screen commands at the view's size (1280 x 1024) on the software GL
// of the X display:
//   BM_RefreshRedrawn   "刷新" up to the redrawn picture: the trace of the whole shown range
//                       of the CAM program of cam_path.h (100 k, 1 M, 5 M lines) drawn again
//                       as paintGL does it and copied into the frame, finished; goal at most
//                       300 ms at 1 M lines (the full redraw's budget);
//   BM_SavePicture      "保存为位图" from the grab to the renamed file: the frame read back
//                       (as grabFramebuffer does), encoded and written through a temporary
//                       file and a rename, per format; goal at most 0.3 s for JPG, BMP, PNG
//                       and TIF and 1 s for JP2 and JPC. The frame shows 100 k lines.
#include "drawn_cam_path.h"
#include "gl_target.h"
#include "trace_frame.h"

#include "support/bench_support.h"

#include "toolpath/picture_format.h"
#include "toolpath/scene_box.h"
#include "toolpath/ui/picture_saver.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QString>

#include <filesystem>
#include <system_error>

namespace {

using namespace benchtoolpath;

constexpr std::size_t kPictureLines = 100'000;

const simulate::UnitCircleTable& circle()
{
    static const simulate::UnitCircleTable table = simulate::BuildUnitCircleTable();
    return table;
}

void paced(benchmark::internal::Benchmark* b, double seconds)
{
    if (benchsupport::tiny()) {
        b->Iterations(1);
    } else {
        b->MinTime(seconds);
    }
}

void copyTraceToFrame(GlTarget& gl)
{
    QOpenGLExtraFunctions* f = QOpenGLContext::currentContext()->extraFunctions();
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.trace().handle());
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl.frame().handle());
    f->glBlitFramebuffer(0, 0, kViewWidth, kViewHeight, 0, 0, kViewWidth, kViewHeight,
                         GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    gl.frame().bind();
}

void BM_RefreshRedrawn(benchmark::State& state)
{
    const CamPath* cam = camPathToDraw(state);
    if (cam == nullptr) {
        return;
    }
    GlTarget* gl = glTarget();
    const nc::PathRecordsView path = cam->records.View();
    const controls::ViewState view = fittedIsoView(cam->extents, toolpath::projectionDepth(cam->extents));
    const toolpath::ViewSettings colours = factoryColours();
    toolpath::PathDrawer drawer(circle());
    for (auto _ : state) {
        drawTrace(*gl, view, drawer, path, cam->extents, colours);
        copyTraceToFrame(*gl);
        glFinish();
    }
    state.counters["moves"] = static_cast<double>(path.items.size());
}
BENCHMARK(BM_RefreshRedrawn)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(5'000'000)
    ->ArgName("lines")
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark* b) { paced(b, 1.0); });

const char* const kFormatNames[] = {"JPG", "BMP", "JP2", "PNG", "JPC", "TIF"};

void BM_SavePicture(benchmark::State& state)
{
    GlTarget* gl = glTarget();
    if (gl == nullptr) {
        state.SkipWithError("no GL context on this display");
        return;
    }
    const CamPath* cam = cachedCamPath(benchsupport::size(kPictureLines, 2000));
    if (cam == nullptr) {
        state.SkipWithError("the program could not be interpreted");
        return;
    }
    const auto format = static_cast<toolpath::PictureFormat>(state.range(0));
    const char* name = kFormatNames[state.range(0)];
    state.SetLabel(name);
    const controls::ViewState view = fittedIsoView(cam->extents, toolpath::projectionDepth(cam->extents));
    toolpath::PathDrawer drawer(circle());
    drawTrace(*gl, view, drawer, cam->records.View(), cam->extents, factoryColours());
    copyTraceToFrame(*gl);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quorel_bench_picture";
    std::filesystem::create_directories(folder);
    const QString target = QString::fromStdString((folder / (std::string("view.") + name)).string());
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        const QImage picture = gl->frame().toImage();
        if (const std::error_code error = toolpath::SavePicture(picture, target, format)) {
            state.SkipWithError(error.message().c_str());
            break;
        }
    }
    std::error_code ignored;
    bytes = std::filesystem::file_size(target.toStdString(), ignored);
    std::filesystem::remove_all(folder, ignored);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SavePicture)
    ->DenseRange(0, 5)
    ->ArgName("format")
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark* b) { paced(b, 1.0); });

}  // namespace
