// Modelgate workloads: STL read and write of a million facets, binary and text, and STEP
// import of a drilled plate meshed face by face or over all cores.
// Peak RSS only grows within a process: run one workload per process for its figure
// (--benchmark_filter).
#include "modelgate/model_exchange.h"
#include "modelgate/occt_reader.h"
#include "modelgate/stl_writer.h"
#include "modelgate/triangles_handle.h"
#include "plate_model.h"
#include "support/bench_support.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One folder for the generated files, removed when the process ends.
class WorkFolder {
public:
    WorkFolder()
        : m_path(fs::temp_directory_path() / ("quorel_bench_modelgate_" + std::to_string(::getpid())))
    {
        fs::create_directories(m_path);
    }
    ~WorkFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    fs::path operator/(const std::string& name) const { return m_path / name; }

private:
    fs::path m_path;
};

WorkFolder& work()
{
    static WorkFolder folder;
    return folder;
}

std::size_t facetCount() { return benchsupport::size(1'000'000, 1'000); }

// A wavy surface of facetCount() triangles with coordinates of realistic widths.
const modelgate::TrianglesHandle& surface()
{
    static const modelgate::TrianglesHandle triangles = [] {
        modelgate::TrianglesHandle t = modelgate::makeTriangles();
        const std::size_t facets = facetCount();
        const auto columns = static_cast<std::size_t>(std::sqrt(static_cast<double>(facets / 2))) + 1;
        auto height = [](double x, double y) { return static_cast<float>(5.0 * std::sin(x * 0.05) * std::cos(y * 0.03)); };
        for (std::size_t k = 0; k < facets; ++k) {
            const std::size_t cell = k / 2;
            const double x = static_cast<double>(cell % columns) * 0.731;
            const double y = static_cast<double>(cell / columns) * 0.613;
            const float a[3] = {float(x), float(y), height(x, y)};
            const float b[3] = {float(x + 0.731), float(y), height(x + 0.731, y)};
            const float c[3] = {float(x), float(y + 0.613), height(x, y + 0.613)};
            const float d[3] = {float(x + 0.731), float(y + 0.613), height(x + 0.731, y + 0.613)};
            const float normal[3] = {0.0f, 0.0f, 1.0f};
            if (k % 2 == 0) {
                t->AddTriangle(a, b, c);
            } else {
                t->AddTriangle(b, d, c);
            }
            t->AddNormal(normal);
        }
        t->Compact();
        return t;
    }();
    return triangles;
}

const std::string& stlFile(bool binary)
{
    static const std::string binaryPath = [] {
        const std::string path = (work() / "surface_binary.stl").string();
        modelgate::OperationControl control;
        modelgate::WriteBinaryStl(path, *surface(), control);
        return path;
    }();
    static const std::string textPath = [] {
        const std::string path = (work() / "surface_text.stl").string();
        modelgate::OperationControl control;
        modelgate::WriteAsciiStl(path, *surface(), control);
        return path;
    }();
    return binary ? binaryPath : textPath;
}

void reportMemory(benchmark::State& state)
{
    state.counters["peak_rss_MB"] = static_cast<double>(benchsupport::peakRssBytes()) / (1024.0 * 1024.0);
}

void BM_StlRead(benchmark::State& state)
{
    const bool binary = state.range(0) != 0;
    const std::string& path = stlFile(binary);
    const auto bytes = static_cast<std::int64_t>(fs::file_size(path));
    for (auto _ : state) {
        modelgate::CModelExchange exchange;
        modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
        if (!exchange.Import(path, 0.1f, triangles.get()) || triangles->GetTriangleCount() != facetCount()) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(triangles->GetVertices());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(facetCount()));
    state.SetLabel(binary ? "binary" : "text");
    reportMemory(state);
}
BENCHMARK(BM_StlRead)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StlWrite(benchmark::State& state)
{
    const bool binary = state.range(0) != 0;
    const modelgate::TrianglesHandle& triangles = surface();
    const std::string path = (work() / (binary ? "written_binary.stl" : "written_text.stl")).string();
    for (auto _ : state) {
        modelgate::CModelExchange exchange;
        if (!exchange.Export(path, triangles.get(), binary)) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(facetCount()));
    state.SetLabel(binary ? "binary" : "text");
    reportMemory(state);
}
BENCHMARK(BM_StlWrite)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::string& plateFile()
{
    static const std::string path = [] {
        const int holesPerSide = static_cast<int>(benchsupport::size(20, 2));  // 400 holes, 4 when tiny
        const std::string file = (work() / "plate.step").string();
        return modelgate::bench::writePlateWithHoles(holesPerSide, file) ? file : std::string();
    }();
    return path;
}

// Arguments: deflection in thousandths, parallel meshing (0 or 1).
void BM_StepImport(benchmark::State& state)
{
    const double deflection = static_cast<double>(state.range(0)) / 1000.0;
    modelgate::MeshOptions options;
    options.parallel = state.range(1) != 0;
    const std::string& path = plateFile();
    if (path.empty()) {
        state.SkipWithError("plate model could not be made");
        return;
    }
    int faces = 0;
    unsigned triangles = 0;
    for (auto _ : state) {
        modelgate::OperationControl control;
        modelgate::TrianglesHandle out = modelgate::makeTriangles();
        if (!modelgate::ReadStep(path, deflection, *out, control, options)) {
            state.SkipWithError("import failed");
            break;
        }
        faces = control.total();
        triangles = out->GetTriangleCount();
    }
    const double seconds = state.iterations() > 0 ? 1.0 : 0.0;
    state.counters["faces"] = faces;
    state.counters["triangles"] = triangles;
    state.counters["faces_per_s"] =
        benchmark::Counter(seconds * faces * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles_per_s"] =
        benchmark::Counter(seconds * triangles * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(options.parallel ? "all cores" : "one core");
    reportMemory(state);
}
BENCHMARK(BM_StepImport)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
