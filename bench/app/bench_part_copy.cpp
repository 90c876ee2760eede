// Taking an imported part over into the document's container: done once per import on
// the UI thread, so its cost per triangle is what the user waits for after the bar ends.

#include "support/bench_support.h"

#include "app/doc/part_copy.h"
#include "modelgate/triangles_handle.h"

#include <benchmark/benchmark.h>

namespace {

modelgate::TrianglesHandle stripOf(std::size_t triangles)
{
    modelgate::TrianglesHandle part = modelgate::makeTriangles();
    const float normal[3] = {0, 0, 1};
    for (std::size_t t = 0; t < triangles; ++t) {
        const auto x = static_cast<float>(t % 1000);
        const auto y = static_cast<float>(t / 1000);
        const float a[3] = {x, y, 0};
        const float b[3] = {x + 1, y, 0};
        const float c[3] = {x, y + 1, 0};
        part->AddTriangle(a, b, c);
        part->AddNormal(normal);
    }
    part->Compact();
    return part;
}

void BM_CopyImportedPart(benchmark::State& state)
{
    const std::size_t triangles = benchsupport::size(2'000'000, 2'000);
    modelgate::TrianglesHandle source = stripOf(triangles);
    modelgate::TrianglesHandle target = modelgate::makeTriangles();
    for (auto _ : state) {
        benchmark::DoNotOptimize(quorel::copyPartTriangles(*target, *source));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * triangles));
    state.counters["peak_rss_mb"] = static_cast<double>(benchsupport::peakRssBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_CopyImportedPart)->Unit(benchmark::kMillisecond);

}  // namespace
