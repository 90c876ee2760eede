// The part height map: a meshed part of 200 000 triangles laid on a 3000 x 3000 raster,
// as the gouge check and the allowance map do once per run. Run it alone
// (--benchmark_filter=MeshHeightMap) for a peak RSS of its own.

#include "support/bench_support.h"
#include "support/silent_prompt.h"
#include "support/part_mesh.h"

#include "modelgate/triangles_handle.h"
#include "zmap/mesh_height_map.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MeshHeightMapRasterize(benchmark::State& state)
{
    const int cells = benchsupport::tiny() ? 300 : 3000;
    const int quads = benchsupport::tiny() ? 40 : 316;  // 2 x 316^2 = 199 712 triangles
    const float side = 300.0f;
    const float cell = side / static_cast<float>(cells - 1);
    modelgate::TrianglesHandle part = modelgate::makeTriangles(benchsupport::partVertexCount(quads, quads));
    if (!benchsupport::buildWavyPart(*part, quads, quads, side, side)) {
        state.SkipWithError("the part could not be built");
        return;
    }
    benchsupport::SilentPrompt prompt;
    for (auto _ : state) {
        zmap::CMeshHeightMap map(cells, cells, cell, side, 0.0f, side, 0.0f, part.get(), prompt);
        zmap::HeightRows grid = map.Rasterize();
        benchmark::DoNotOptimize(grid.rows());
        if (grid.empty()) {
            state.SkipWithError("no grid");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * part->GetTriangleCount());
    state.counters["triangles"] = part->GetTriangleCount();
    state.counters["peak_rss_MB"] = static_cast<double>(benchsupport::peakRssBytes()) / 1048576.0;
}
BENCHMARK(BM_MeshHeightMapRasterize)->Unit(benchmark::kMillisecond);

}  // namespace
