// Loading a program file straight into lines for a simulation: a 100 MB program (CAM
// lines with CR LF, some with lone LF) read and cut into lines. Reports bytes per second.
#include "nc/text_file_lines.h"

#include "support/bench_support.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void BM_LoadTextFileLines(benchmark::State& state)
{
    const std::size_t bytes = benchsupport::size(100u << 20, 64u << 10);
    const auto path = std::filesystem::temp_directory_path() / ("quorel_bench_" + std::to_string(::getpid()) + ".nc");
    {
        std::string text;
        text.reserve(bytes + 64);
        for (int n = 0; text.size() < bytes; ++n) {
            text += "N";
            text += std::to_string(n);
            text += " G1 X12.345 Y-23.456 Z-1.5 F1200.";
            text += n % 7 == 0 ? "\n" : "\r\n";
        }
        std::ofstream(path, std::ios::binary) << text;
    }
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(path));
    std::size_t lines = 0;
    for (auto _ : state) {
        nc::TextFileLines loaded;
        if (!nc::LoadTextFileLines(path, loaded, nullptr)) {
            state.SkipWithError("the file did not load");
            break;
        }
        lines = loaded.lines.size();
        benchmark::DoNotOptimize(loaded.lines.data());
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["peak_rss_MB"] = static_cast<double>(benchsupport::peakRssBytes()) / 1e6;
}
BENCHMARK(BM_LoadTextFileLines)->Unit(benchmark::kMillisecond);

}  // namespace
