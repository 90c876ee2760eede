// Part placement: rotating a part of 2 M triangles in place, as the part operations
// dialog does on apply.

#include "support/bench_support.h"
#include "support/part_mesh.h"

#include "cutting/part/part_transform.h"
#include "modelgate/triangles_handle.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PartRotate(benchmark::State& state)
{
    // tiny() shrinks the part to 50 x 50 quads, so 2 x 50^2 = 5,000 triangles.
    const int quads = benchsupport::tiny() ? 50 : 1000;  // 2 x 1000^2 = 2 M triangles
    modelgate::TrianglesHandle part = modelgate::makeTriangles(benchsupport::partVertexCount(quads, quads));
    if (!benchsupport::buildWavyPart(*part, quads, quads, 500.0f, 400.0f)) {
        state.SkipWithError("the part could not be built");
        return;
    }
    for (auto _ : state) {
        // Each pass rotates the same part again in place, so rotations pile up over the run rather
        // than starting from the built shape.
        cutting::CPartTransform transform(part.get());
        if (!transform.Rotate(10, 20, 0, 12, 25, 40, 7.5f, 0.001f)) {
            state.SkipWithError("rotation failed");
            break;
        }
        // Keeps the compiler from treating the rotated vertices as unused.
        benchmark::ClobberMemory();
    }
    // Items are vertices rotated, so the reported rate is vertices per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * part->GetVertexCount());
    state.counters["triangles"] = part->GetTriangleCount();
    state.counters["peak_rss_MB"] = static_cast<double>(benchsupport::peakRssBytes()) / 1048576.0;
}
BENCHMARK(BM_PartRotate)->Unit(benchmark::kMillisecond);

}  // namespace
