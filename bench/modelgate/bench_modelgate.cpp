// Modelgate workloads: STL read and write of a million facets, binary and text (also as a
// common exporter writes text), a 500 MB binary STL in a fresh process, and STEP read,
// transfer, meshing and whole import of a drilled plate and of many drilled blocks.
// Peak RSS only grows within a process: run one workload per process for its figure
// (--benchmark_filter), for example
//   bench_modelgate --benchmark_filter=BM_StlBinaryFreshProcess
//   bench_modelgate --benchmark_filter='BM_StepRead|BM_StepTransfer|BM_StepMesh'
//   taskset -c 0-3 bench_modelgate --benchmark_filter=BM_StepMesh    (all cores = these four)
// The STEP import benchmarks need modelgate_kernel beside this program.
#include "modelgate/kernel_process.h"
#include "modelgate/model_exchange.h"
#include "modelgate/occt_mesh.h"
#include "modelgate/occt_reader.h"
#include "modelgate/stl_writer.h"
#include "modelgate/triangles_handle.h"
#include "platform/usable_cores.h"
#include "plate_model.h"
#include "support/bench_support.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IMeshTools_Parameters.hxx>
#include <STEPControl_Reader.hxx>
#include <TopoDS_Shape.hxx>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <vector>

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

// The two STEP models: the drilled plate (most of its meshing in two faces) and many
// separate drilled blocks of 60 faces each (hundreds of faces of like size).
enum StepModel : int { kPlate = 0, kBlocks = 1, kSmall = 2 };

const std::string& stepFile(int model)
{
    static const std::string plate = [] {
        const int holesPerSide = static_cast<int>(benchsupport::size(20, 2));  // 400 holes, 4 when tiny
        const std::string file = (work() / "plate.step").string();
        return modelgate::bench::writePlateWithHoles(holesPerSide, file) ? file : std::string();
    }();
    static const std::string blocks = [] {
        const int parts = static_cast<int>(benchsupport::size(40, 2));
        const std::string file = (work() / "blocks.step").string();
        return modelgate::bench::writeDrilledBlocks(parts, file) ? file : std::string();
    }();
    // A plate with one hole: what starting the kernel process costs beside the work.
    static const std::string small = [] {
        const std::string file = (work() / "small.step").string();
        return modelgate::bench::writePlateWithHoles(1, file) ? file : std::string();
    }();
    return model == kPlate ? plate : model == kBlocks ? blocks : small;
}

const char* modelName(int model)
{
    static const char* const names[] = {"plate", "blocks", "small plate"};
    return names[model];
}

// The model's shapes after the kernel's read and transfer, kept for the meshing runs.
const std::vector<TopoDS_Shape>& stepShapes(int model)
{
    static std::vector<TopoDS_Shape> shapes[3];
    if (shapes[model].empty()) {
        STEPControl_Reader reader;
        if (reader.ReadFile(stepFile(model).c_str()) == IFSelect_RetDone) {
            reader.TransferRoots();
            for (int i = 1; i <= reader.NbShapes(); ++i) {
                shapes[model].push_back(reader.Shape(i));
            }
        }
    }
    return shapes[model];
}

// The kernel's read of the file alone (parsing into entities).
void BM_StepRead(benchmark::State& state)
{
    const std::string& path = stepFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        STEPControl_Reader reader;
        if (path.empty() || reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
            state.SkipWithError("read failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(path.empty() ? 0 : fs::file_size(path)));
    state.SetLabel(modelName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_StepRead)->Arg(kPlate)->Arg(kBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();

// The kernel's transfer of the read entities into shapes alone.
void BM_StepTransfer(benchmark::State& state)
{
    const std::string& path = stepFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        STEPControl_Reader reader;
        const bool read = !path.empty() && reader.ReadFile(path.c_str()) == IFSelect_RetDone;
        state.ResumeTiming();
        if (!read || reader.TransferRoots() == 0) {
            state.SkipWithError("transfer failed");
            break;
        }
    }
    state.SetLabel(modelName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_StepTransfer)->Arg(kPlate)->Arg(kBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();

// Meshing the transferred shapes side by side, interleaved in every sample so that a load
// on the machine weighs on all alike: the importer's method on one core and on all (the same
// method: parts that share nothing meshed side by side, each part's faces over the cores), and
// the kernel's own parallel mesher on the same shapes. The sample's time is the importer's on
// all cores; speedup is one core over all cores, versus_kernel the kernel's time over ours.
// Arguments: model, deflection in thousandths. Run it under taskset to see fewer cores.
void BM_StepMesh(benchmark::State& state)
{
    const int model = static_cast<int>(state.range(0));
    const double deflection = static_cast<double>(state.range(1)) / 1000.0;
    const std::vector<TopoDS_Shape>& shapes = stepShapes(model);
    if (shapes.empty()) {
        state.SkipWithError("model could not be made");
        return;
    }
    auto clean = [&shapes] {
        for (const TopoDS_Shape& shape : shapes) {
            BRepTools::Clean(shape);
        }
    };
    using Clock = std::chrono::steady_clock;
    auto ours = [&](bool parallel, unsigned& triangles) {
        clean();
        modelgate::TrianglesHandle out = modelgate::makeTriangles();
        modelgate::MeshOptions options;
        options.parallel = parallel;
        modelgate::OperationControl control;
        modelgate::KernelReadNotes notes;
        const auto start = Clock::now();
        const bool meshed = modelgate::meshShapes(shapes, deflection, *out, control, options, notes);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        triangles = out->GetTriangleCount();
        return meshed ? seconds : -1.0;
    };
    auto kernels = [&] {
        clean();
        IMeshTools_Parameters parameters;
        parameters.Deflection = deflection;
        parameters.InParallel = true;
        const auto start = Clock::now();
        for (const TopoDS_Shape& shape : shapes) {
            BRepMesh_IncrementalMesh mesher(shape, parameters);
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    double oneCore = 0;
    double allCores = 0;
    double kernel = 0;
    unsigned triangles = 0;
    unsigned oneCoreTriangles = 0;
    bool kernelFirst = false;  // the order turns every sample, so that neither side always goes first
    for (auto _ : state) {
        const double one = ours(false, oneCoreTriangles);
        const double theirsBefore = kernelFirst ? kernels() : 0.0;
        const double all = ours(true, triangles);
        const double theirs = kernelFirst ? theirsBefore : kernels();
        kernelFirst = !kernelFirst;
        if (one < 0 || all < 0 || triangles != oneCoreTriangles) {
            state.SkipWithError("meshing failed");
            break;
        }
        state.SetIterationTime(all);
        oneCore += one;
        allCores += all;
        kernel += theirs;
    }
    const double samples = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["one_core_ms"] = 1000.0 * oneCore / samples;
    state.counters["kernel_parallel_ms"] = 1000.0 * kernel / samples;
    state.counters["speedup"] = allCores > 0 ? oneCore / allCores : 0.0;
    state.counters["versus_kernel"] = allCores > 0 ? kernel / allCores : 0.0;
    state.counters["cores"] = platform::usableCores();
    state.counters["triangles"] = triangles;
    state.SetLabel(std::string(modelName(model)) + ", all cores");
}
BENCHMARK(BM_StepMesh)
    ->Args({kPlate, 10})
    ->Args({kBlocks, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4);

// The whole import as the program runs it: the kernel in its own process, the mesh handed
// back; beside it the same read in this process, for what the separate process costs.
// Arguments: model, parallel meshing (0 or 1), deflection in thousandths, in process (0 or 1).
void BM_StepImport(benchmark::State& state)
{
    const int model = static_cast<int>(state.range(0));
    modelgate::MeshOptions options;
    options.parallel = state.range(1) != 0;
    const double deflection = static_cast<double>(state.range(2)) / 1000.0;
    const bool inProcess = state.range(3) != 0;
    const std::string& path = stepFile(model);
    if (path.empty()) {
        state.SkipWithError("model could not be made");
        return;
    }
    int faces = 0;
    unsigned triangles = 0;
    for (auto _ : state) {
        modelgate::OperationControl control;
        modelgate::TrianglesHandle out = modelgate::makeTriangles();
        modelgate::ImportNotes notes;
        modelgate::KernelReadNotes kernelNotes;
        const bool read = inProcess ? modelgate::readStepInProcess(path, deflection, *out, control, options, kernelNotes)
                                    : modelgate::ReadStep(path, deflection, *out, control, options, notes);
        if (!read) {
            state.SkipWithError("import failed");
            break;
        }
        faces = control.total();
        triangles = out->GetTriangleCount();
    }
    state.counters["faces"] = faces;
    state.counters["triangles"] = triangles;
    state.SetLabel(std::string(modelName(model)) + (options.parallel ? ", all cores" : ", one core")
                   + (inProcess ? ", in this process" : ", kernel process"));
    reportMemory(state);
}
BENCHMARK(BM_StepImport)
    ->ArgsProduct({{kPlate}, {0, 1}, {10}, {0, 1}})
    ->ArgsProduct({{kBlocks}, {0, 1}, {50}, {0, 1}})
    ->ArgsProduct({{kSmall}, {1}, {100}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A text STL as a common exporter writes it: %e numbers, tabs and spaces for indentation,
// CR LF line ends; the surface twice over, about 500 MB.
constexpr int kExporterCopies = 2;
const std::string& exporterTextFile()
{
    static const std::string path = [] {
        const std::string file = (work() / "exporter_text.stl").string();
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr) {
            return std::string();
        }
        QLTriangles& t = *surface();
        std::fputs("solid exported\r\n", out);
        for (unsigned i = 0; i < kExporterCopies * t.GetTriangleCount(); ++i) {
            const float* v = t.GetVertices() + 9 * (i % t.GetTriangleCount());
            const float* n = t.GetNormals() + 3 * (i % t.GetTriangleCount());
            const char* indent = i % 2 ? "\t" : "  ";
            std::fprintf(out, "%sfacet normal %e %e %e\r\n%s%souter loop\r\n", indent, n[0], n[1], n[2], indent, indent);
            for (int k = 0; k < 3; ++k) {
                std::fprintf(out, "%s%s%svertex %e %e %e\r\n", indent, indent, indent, v[3 * k], v[3 * k + 1], v[3 * k + 2]);
            }
            std::fprintf(out, "%s%sendloop\r\n%sendfacet\r\n", indent, indent, indent);
        }
        std::fputs("endsolid exported\r\n", out);
        return std::fclose(out) == 0 ? file : std::string();
    }();
    return path;
}

// Resident memory now, and the kernel's peak mark reset to it.
std::size_t resetPeakRss()
{
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
    return benchsupport::peakRssBytes();
}

// Text STL from the exporter's format; the read's own peak memory beside the triangles'.
void BM_StlReadExporterText(benchmark::State& state)
{
    const std::string& path = exporterTextFile();
    if (path.empty()) {
        state.SkipWithError("file could not be written");
        return;
    }
    double readPeakMB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t before = resetPeakRss();
        state.ResumeTiming();
        modelgate::CModelExchange exchange;
        modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
        if (!exchange.Import(path, 0.1f, triangles.get())
            || triangles->GetTriangleCount() != kExporterCopies * facetCount()) {
            state.SkipWithError("read failed");
            break;
        }
        readPeakMB = static_cast<double>(benchsupport::peakRssBytes() - before) / (1024.0 * 1024.0);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
    state.counters["read_peak_MB"] = readPeakMB;
    state.counters["triangles_MB"] =
        static_cast<double>(kExporterCopies * facetCount() * 12 * sizeof(float)) / (1024.0 * 1024.0);
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_StlReadExporterText)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The pages a child's fresh memory comes in: huge pages wherever the program asks for them
// (as it runs for the user), or 4 KiB pages only, huge pages refused for the whole process.
enum class Pages { AsAsked, Small };

// Seconds that work took in a fresh child process, as a user opening a file meets it;
// confined to one core when asked. Negative when the work failed or the child could not run.
double secondsInFreshProcess(const std::function<bool()>& work, bool oneCore, Pages pages = Pages::AsAsked)
{
    int channel[2];
    if (::pipe(channel) != 0) {
        return -1.0;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return -1.0;
    }
    if (child == 0) {
        if (pages == Pages::Small) {
            ::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
        }
        if (oneCore) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(static_cast<int>(::sched_getcpu() < 0 ? 0 : ::sched_getcpu()), &one);
            ::sched_setaffinity(0, sizeof(one), &one);
        }
        const auto start = std::chrono::steady_clock::now();
        const bool ok = work();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double figure = ok ? seconds : -1.0;
        [[maybe_unused]] const auto written = ::write(channel[1], &figure, sizeof(figure));
        ::_exit(0);
    }
    ::close(channel[1]);
    double figure = -1.0;
    if (::read(channel[0], &figure, sizeof(figure)) != static_cast<ssize_t>(sizeof(figure))) {
        figure = -1.0;
    }
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return figure;
}

// A binary STL of about 500 MB read in a fresh process, as a user opens it, beside this
// machine's limit for it: first touching a buffer the size of the triangles on one core in a
// fresh process. A read also faults the file's cached pages into its mapping, which no
// arrangement of the triangles avoids: that is timed apart (every page of a mapping of the
// file touched on one core), and the one-core read is set against both together. The reads
// also run with 4 KiB pages only (the process refusing huge pages), on one core and on all,
// so that the triangles' page choice is measured for each in the same run. Every figure
// comes from its own child process, one after another in each sample.
void BM_StlBinaryFreshProcess(benchmark::State& state)
{
    static const std::string path = [] {
        const std::size_t facets = benchsupport::size(10'000'000, 1'000);
        const std::string file = (work() / "large_binary.stl").string();
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr) {
            return std::string();
        }
        char header[84] = "bench";
        const auto count = static_cast<std::uint32_t>(facets);
        std::memcpy(header + 80, &count, 4);
        std::fwrite(header, 1, sizeof(header), out);
        char record[50] = {};
        for (std::size_t k = 0; k < facets; ++k) {
            const float x = static_cast<float>(k % 1000);
            const float y = static_cast<float>(k / 1000);
            const float values[12] = {0, 0, 1, x, y, 0, x + 1, y, 0, x, y + 1, 0};
            std::memcpy(record, values, sizeof(values));
            std::fwrite(record, 1, sizeof(record), out);
        }
        return std::fclose(out) == 0 ? file : std::string();
    }();
    if (path.empty()) {
        state.SkipWithError("file could not be written");
        return;
    }
    const std::size_t fileBytes = fs::file_size(path);
    const std::size_t facets = (fileBytes - 84) / 50;
    auto firstTouch = [facets] {
        const std::size_t bytes = facets * 12 * sizeof(float);
        auto* block = static_cast<char*>(std::malloc(bytes));
        if (block == nullptr) {
            return false;
        }
        for (std::size_t i = 0; i < bytes; i += 4096) {
            block[i] = 1;
        }
        benchmark::DoNotOptimize(block);
        return true;
    };
    auto filePages = [fileBytes] {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        void* mapped = fd < 0 ? MAP_FAILED : ::mmap(nullptr, fileBytes, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) {
            return false;
        }
        const auto* bytes = static_cast<const volatile char*>(mapped);
        char sum = 0;
        for (std::size_t i = 0; i < fileBytes; i += 4096) {
            sum = static_cast<char>(sum + bytes[i]);
        }
        benchmark::DoNotOptimize(sum);
        return true;
    };
    auto read = [facets] {
        modelgate::CModelExchange exchange;
        // Kept until the child ends: the user goes on with the part, nobody waits for its release.
        static modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
        return exchange.Import(path, 0.1f, triangles.get()) && triangles->GetTriangleCount() == facets;
    };
    double readSeconds = 0;
    double oneCoreSeconds = 0;
    double touchSeconds = 0;
    double fileSeconds = 0;
    double smallPagesSeconds = 0;
    double smallPagesOneCoreSeconds = 0;
    for (auto _ : state) {
        const double touch = secondsInFreshProcess(firstTouch, true);
        const double file = secondsInFreshProcess(filePages, true);
        const double allCores = secondsInFreshProcess(read, false);
        const double oneCore = secondsInFreshProcess(read, true);
        const double smallAllCores = secondsInFreshProcess(read, false, Pages::Small);
        const double smallOneCore = secondsInFreshProcess(read, true, Pages::Small);
        if (touch < 0 || file < 0 || allCores < 0 || oneCore < 0 || smallAllCores < 0 || smallOneCore < 0) {
            state.SkipWithError("read failed");
            break;
        }
        state.SetIterationTime(allCores);
        readSeconds += allCores;
        oneCoreSeconds += oneCore;
        touchSeconds += touch;
        fileSeconds += file;
        smallPagesSeconds += smallAllCores;
        smallPagesOneCoreSeconds += smallOneCore;
    }
    const double samples = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["first_touch_ms"] = 1000.0 * touchSeconds / samples;
    state.counters["file_pages_ms"] = 1000.0 * fileSeconds / samples;
    state.counters["one_core_ms"] = 1000.0 * oneCoreSeconds / samples;
    state.counters["small_pages_ms"] = 1000.0 * smallPagesSeconds / samples;
    state.counters["small_pages_one_core_ms"] = 1000.0 * smallPagesOneCoreSeconds / samples;
    state.counters["read_over_limit"] = touchSeconds > 0 ? readSeconds / touchSeconds : 0.0;
    state.counters["one_core_over_limit"] = touchSeconds > 0 ? oneCoreSeconds / touchSeconds : 0.0;
    state.counters["one_core_over_limit_with_file"] =
        touchSeconds + fileSeconds > 0 ? oneCoreSeconds / (touchSeconds + fileSeconds) : 0.0;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fileBytes));
    state.SetLabel("all cores; limit: first touch on one core");
}
BENCHMARK(BM_StlBinaryFreshProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// A binary STL of the given number of like facets, for imports long enough to cancel.
std::string longBinaryStl(std::size_t facets)
{
    const std::string path = (work() / ("long_" + std::to_string(facets) + ".stl")).string();
    if (fs::exists(path)) {
        return path;
    }
    constexpr std::size_t kRecordBytes = 50;
    std::string records(facets * kRecordBytes, '\0');
    const float facet[12] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    for (std::size_t i = 0; i < facets; ++i) {
        std::memcpy(records.data() + i * kRecordBytes, facet, sizeof(facet));
    }
    std::string head(80, ' ');
    const auto count = static_cast<std::uint32_t>(facets);
    head.append(reinterpret_cast<const char*>(&count), sizeof(count));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return {};
    }
    const bool written = std::fwrite(head.data(), 1, head.size(), file) == head.size()
                         && std::fwrite(records.data(), 1, records.size(), file) == records.size();
    return std::fclose(file) == 0 && written ? path : std::string();
}

// How soon a cancel stops an import (the promise: within 100 ms), sampled once the import is
// under way: a long binary STL read in this process (argument 0), and the drilled blocks
// meshed in the kernel process (argument 1), cancelled from another thread as the program's
// progress does.
void BM_ImportCancel(benchmark::State& state)
{
    const bool step = state.range(0) != 0;
    const std::string path = step ? stepFile(kBlocks) : longBinaryStl(benchsupport::size(2'000'000, 200'000));
    if (path.empty()) {
        state.SkipWithError("model could not be made");
        return;
    }
    constexpr float kFineDeflection = 0.002f;  // long meshing of every block
    benchsupport::CancelLatencies latencies;
    for (auto _ : state) {
        modelgate::CModelExchange exchange;
        modelgate::TrianglesHandle out = modelgate::makeTriangles();
        const auto took = benchsupport::timeCancel(
            [&] { exchange.Import(path, kFineDeflection, out.get()); },
            [&] { return step ? exchange.GetTotal() > 0 : exchange.GetProgress() > 0; },
            [&] { exchange.Cancel(); });
        if (!latencies.add(state, took)) {
            break;
        }
    }
    latencies.report(state);
    state.SetLabel(step ? "STEP, kernel process meshing" : "binary STL reading");
}
BENCHMARK(BM_ImportCancel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchsupport::cancelSamples());

}  // namespace

BENCHMARK_MAIN();
