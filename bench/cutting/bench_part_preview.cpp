// The part operations dialog's apply on a part of 2 M triangles: the rotation in place, the
// preview's next frame (its part list rebuilt, then drawn), and a frame that draws the
// scene again with the list kept, as a step of the view does (drawing only). Each frame is
// read back, so software GL has drawn it.

#include "support/bench_support.h"
#include "support/part_mesh.h"

#include "cutting/dialogs/part_preview_wnd.h"
#include "cutting/part/part_transform.h"
#include "modelgate/triangles_handle.h"

#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPreviewWidth = 480;
constexpr int kPreviewHeight = 360;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Renders the preview's frame and reads it back, so software GL has drawn it.
void drawFrame(cutting::dialogs::CPartPreviewWnd& preview)
{
    (void)preview.grabFramebuffer();
}

void BM_PartPreviewApply(benchmark::State& state)
{
    const int quads = benchsupport::tiny() ? 50 : 1000;  // 2 x 1000^2 = 2 M triangles
    modelgate::TrianglesHandle part = modelgate::makeTriangles(benchsupport::partVertexCount(quads, quads));
    if (!benchsupport::buildWavyPart(*part, quads, quads, 500.0f, 400.0f)) {
        state.SkipWithError("the part could not be built");
        return;
    }
    cutting::dialogs::CPartPreviewWnd preview;
    preview.resize(kPreviewWidth, kPreviewHeight);
    preview.Setup(part.get(), nullptr, 0.001f);
    preview.ShowIsoFitted();
    preview.show();
    if (!QTest::qWaitForWindowExposed(&preview)) {
        state.SkipWithError("no window");
        return;
    }
    drawFrame(preview);

    double transformMs = 0.0;
    double applyFrameMs = 0.0;
    double viewFrameMs = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        cutting::CPartTransform transform(part.get());
        if (!transform.Rotate(10, 20, 0, 12, 25, 40, 7.5f, 0.001f)) {
            state.SkipWithError("rotation failed");
            break;
        }
        transformMs += millisecondsSince(start);
        const Clock::time_point refresh = Clock::now();
        preview.Refresh();
        drawFrame(preview);
        applyFrameMs += millisecondsSince(refresh);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());

        state.PauseTiming();
        // The scene drawn again with the part's list kept, as after a step of the view.
        preview.SetTransparent(false);
        const Clock::time_point turn = Clock::now();
        drawFrame(preview);
        viewFrameMs += millisecondsSince(turn);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["transform_ms"] = transformMs / n;
    state.counters["apply_frame_ms"] = applyFrameMs / n;  // list rebuild and drawing
    state.counters["view_frame_ms"] = viewFrameMs / n;    // drawing only
    state.counters["list_rebuild_ms"] = (applyFrameMs - viewFrameMs) / n;
    state.counters["triangles"] = part->GetTriangleCount();
    state.counters["peak_rss_MB"] = static_cast<double>(benchsupport::peakRssBytes()) / 1048576.0;
}
BENCHMARK(BM_PartPreviewApply)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
