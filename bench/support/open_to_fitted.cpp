/*
 * Writes the program text into a temporary folder once per size and shape, and copies the factory
 * run-time folders into the same folder once. It hands both paths to runFreshProcess and adds
 * counters derived from the counters that call leaves. The folder, the copy and the program files
 * are function-local statics, made on first use and kept for the whole process.
 */
#include "support/open_to_fitted.h"

#include "support/bench_support.h"
#include "support/finishing_program.h"
#include "support/fresh_process.h"
#include "support/random_program.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

namespace benchsupport {
namespace {

TempFolder& folder()
{
    // One folder per benchmark process, removed when the static is destroyed at exit.
    static TempFolder temp("bench_open_to_fitted_");
    return temp;
}

// The factory folders beside the benchmark, copied so that nothing the child writes
// reaches them.
const std::filesystem::path& appFolder()
{
    static const std::filesystem::path app = [] {
        const std::filesystem::path path = folder().path() / "app";
        // The factory folders are taken from the directory that holds the benchmark binary.
        const std::filesystem::path factory = besideThisProgram("Config").parent_path();
        for (const char* sub : {"Config", "Controller", "Resource"}) {
            std::filesystem::create_directories(path / sub);
            std::filesystem::copy(factory / sub, path / sub, std::filesystem::copy_options::recursive);
        }
        return path;
    }();
    return app;
}

const std::filesystem::path& programOfLines(std::size_t lines, ProgramShape shape)
{
    // try_emplace creates an entry only the first time a (lines, shape) pair is asked for, so only
    // then is the text generated and written. For example, 100000 Random writes random_100000.nc.
    static std::map<std::pair<std::size_t, ProgramShape>, std::filesystem::path> files;
    auto [at, made] = files.try_emplace({lines, shape});
    if (made) {
        const bool random = shape == ProgramShape::Random;
        at->second = folder().path() / ((random ? "random_" : "program_") + std::to_string(lines) + ".nc");
        // Binary mode keeps the CR LF endings byte for byte, so the file size matches the
        // generated text.
        std::ofstream(at->second, std::ios::binary) << (random ? randomProgram(lines) : finishingProgram(lines));
    }
    return at->second;
}

}  // namespace

void runOpenToFitted(benchmark::State& state, const std::string& childName, ProgramShape shape)
{
    const auto lines = static_cast<std::size_t>(state.range(0));
    const std::filesystem::path& program = programOfLines(lines, shape);
    runFreshProcess(state, besideThisProgram(childName), {appFolder().string(), program.string()},
                    folder().path() / "child_output.txt");
    // With 1,000,000 lines and a median of 2000 ms, lines_per_s is 500,000. A missing median reads
    // as 0, and lines_per_s then stays 0 instead of dividing by zero.
    const double textMegabytes = static_cast<double>(std::filesystem::file_size(program)) / 1e6;
    const double p50 = state.counters["wall_p50_ms"];
    state.counters["text_MB"] = textMegabytes;
    state.counters["beyond_text_MB"] = state.counters["peak_rss_MB"] - textMegabytes;
    state.counters["lines_per_s"] = p50 > 0 ? static_cast<double>(lines) / (p50 * 1e-3) : 0;
}

void openToFittedSizes(benchmark::internal::Benchmark* b)
{
    if (tiny()) {
        // One small program once, so the smoke run ends quickly.
        b->Arg(2'000)->Iterations(1);
        return;
    }
    b->Arg(100'000)->Arg(1'000'000)->Arg(5'000'000)->Iterations(3);
}

void openToFittedShapes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"lines", "random"});
    if (tiny()) {
        b->ArgsProduct({{2'000}, {0, 1}})->Iterations(1);
        return;
    }
    b->ArgsProduct({{100'000, 1'000'000, 5'000'000}, {0, 1}})->Iterations(3);
}

}  // namespace benchsupport
