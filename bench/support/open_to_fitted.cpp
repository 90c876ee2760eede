#include "support/open_to_fitted.h"

#include "support/bench_support.h"
#include "support/fresh_process.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace benchsupport {
namespace {

TempFolder& folder()
{
    static TempFolder temp("bench_open_to_fitted_");
    return temp;
}

// The factory folders beside the benchmark, copied so that nothing the child writes
// reaches them.
const std::filesystem::path& appFolder()
{
    static const std::filesystem::path app = [] {
        const std::filesystem::path path = folder().path() / "app";
        const std::filesystem::path factory = besideThisProgram("Config").parent_path();
        for (const char* sub : {"Config", "Controller", "Resource"}) {
            std::filesystem::create_directories(path / sub);
            std::filesystem::copy(factory / sub, path / sub, std::filesystem::copy_options::recursive);
        }
        return path;
    }();
    return app;
}

// A finishing pass of the given lines: rows of short feed moves over a surface, 200 long
// and 1 apart, every 16th move a quarter circle of radius 2, after the lines that bring
// the tool onto the part.
void writeFinishingProgram(const std::filesystem::path& file, std::size_t lines)
{
    constexpr double kRowLength = 200.0;
    constexpr double kStep = 0.3;
    constexpr double kArc = 2.0;
    std::ofstream out(file, std::ios::binary);
    std::string block = "%\r\nO1000\r\nG90 G54 G17\r\nG0 X0 Y0 Z5\r\nG1 Z0 F1200\r\n";
    double x = 0;
    double y = 0;
    char text[64];
    for (std::size_t line = 5; line < lines; ++line) {
        if (line % 16 == 0) {
            x += kArc;
            y += kArc;
            std::snprintf(text, sizeof text, "G3X%.3fY%.3fR%.1f\r\n", x, y, kArc);
        } else {
            x += kStep;
            if (x > kRowLength) {
                x = 0;
                y += 1.0;
            }
            const double z = -static_cast<double>((line * 37) % 500) / 1000.0;
            std::snprintf(text, sizeof text, line % 16 == 1 ? "G1X%.3fY%.3fZ%.3f\r\n" : "X%.3fY%.3fZ%.3f\r\n", x, y, z);
        }
        block += text;
        if (block.size() > (1 << 20)) {
            out << block;
            block.clear();
        }
    }
    out << block;
}

const std::filesystem::path& programOfLines(std::size_t lines)
{
    static std::map<std::size_t, std::filesystem::path> files;
    auto [at, made] = files.try_emplace(lines);
    if (made) {
        at->second = folder().path() / ("program_" + std::to_string(lines) + ".nc");
        writeFinishingProgram(at->second, lines);
    }
    return at->second;
}

}  // namespace

void runOpenToFitted(benchmark::State& state, const std::string& childName)
{
    const auto lines = static_cast<std::size_t>(state.range(0));
    const std::filesystem::path& program = programOfLines(lines);
    runFreshProcess(state, besideThisProgram(childName), {appFolder().string(), program.string()},
                    folder().path() / "child_output.txt");
    const double textMegabytes = static_cast<double>(std::filesystem::file_size(program)) / 1e6;
    const double p50 = state.counters["wall_p50_ms"];
    state.counters["text_MB"] = textMegabytes;
    state.counters["beyond_text_MB"] = state.counters["peak_rss_MB"] - textMegabytes;
    state.counters["lines_per_s"] = p50 > 0 ? static_cast<double>(lines) / (p50 * 1e-3) : 0;
}

void openToFittedSizes(benchmark::internal::Benchmark* b)
{
    if (tiny()) {
        b->Arg(2'000)->Iterations(1);
        return;
    }
    b->Arg(100'000)->Arg(1'000'000)->Arg(5'000'000)->Iterations(3);
}

}  // namespace benchsupport
