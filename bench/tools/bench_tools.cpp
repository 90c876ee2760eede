// Tool library listing and tool-list files at the sizes a busy shop reaches.

#include "support/bench_support.h"
#include "support/silent_prompt.h"

#include "tools/tool_data.h"
#include "tools/tool_library.h"
#include "tools/tool_list_file.h"

#include "platform/file_io.h"
#include "platform/user_prompt.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// A folder of its own for the benchmark's files, removed at the end.
class ScratchFolder {
public:
    // Each instance makes its own folder under the system temporary directory, named with a number
    // from std::random_device, and the destructor removes the folder with everything in it, so
    // files from one benchmark are gone before the next begins.
    ScratchFolder()
    {
        std::random_device seed;
        m_path = std::filesystem::temp_directory_path() / ("bench_tools_" + std::to_string(seed()));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }
    // Only builds the path of a file inside the folder and creates nothing. Callers write the file
    // themselves.
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Tools vary the way a real library does. Names cycle through D1 to D50 with the index appended,
// so every name is unique, the kind cycles through 0 to 4, and every other tool has a shank. For i
// = 52 this gives name "D3-52", number "53", kind 2, first dimension "3" and no shank.
std::vector<tools::ToolRecord> makeTools(std::size_t count)
{
    std::vector<tools::ToolRecord> list;
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        tools::CToolData tool;
        tool.name = "D" + std::to_string(i % 50 + 1) + "-" + std::to_string(i);
        tool.number = std::to_string(i + 1);
        tool.kind = static_cast<std::int32_t>(i % 5);
        tool.toolDims = {std::to_string(i % 50 + 1), "1.5", "30", "80.25"};
        tool.display = 1;
        tool.colour = tools::rgb(0, 190, 255);
        tool.shankDefined = static_cast<std::uint8_t>(i % 2);
        tool.holderDefined = 1;
        list.push_back(std::move(tool));
    }
    return list;
}

// The library file is written once, outside the timed loop. Each iteration then loads it from disk
// and lists its entries, so the time covers parsing and listing only. The count comes from
// benchsupport::size, which picks between a full and a small size.
void BM_ListToolLibrary(benchmark::State& state)
{
    const std::size_t count = benchsupport::size(5000, 50);
    ScratchFolder folder;
    const auto file = folder / "ToolLib.ini";
    {
        tools::ToolLibrary library;
        for (const auto& tool : makeTools(count)) {
            library.put(tool);
        }
        // A true result from save is taken as failure here, and the benchmark is skipped before
        // any timing.
        if (library.save(file)) {
            state.SkipWithError("cannot write the library");
            return;
        }
    }
    for (auto _ : state) {
        std::error_code ec;
        const auto library = tools::ToolLibrary::load(file, ec);
        auto entries = library.entries();
        benchmark::DoNotOptimize(entries.data());
        // A short list marks the run as failed, but the loop still runs to its end.
        if (entries.size() != count) {
            state.SkipWithError("tools missing");
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
    state.counters["tools"] = static_cast<double>(count);
    // Peak resident memory of the whole process in MiB (1 << 20 bytes), read once after all
    // iterations.
    state.counters["peak_rss_MB"] = static_cast<double>(benchsupport::peakRssBytes()) / (1 << 20);
}
BENCHMARK(BM_ListToolLibrary)->Unit(benchmark::kMillisecond);

// Every iteration rewrites the same big.lst through SaveToolList. The SilentPrompt stands in for
// any question the save would ask a user.
void BM_SaveToolList(benchmark::State& state)
{
    const std::size_t count = benchsupport::size(100000, 100);
    ScratchFolder folder;
    const auto list = makeTools(count);
    benchsupport::SilentPrompt prompt;
    for (auto _ : state) {
        if (!tools::CToolData().SaveToolList(folder / "big.lst", list, prompt)) {
            state.SkipWithError("cannot write the list");
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
    // The byte count uses the size of the file left by the last iteration and multiplies it by the
    // iteration count.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(folder / "big.lst")));
}
BENCHMARK(BM_SaveToolList)->Unit(benchmark::kMillisecond);

void BM_LoadToolList(benchmark::State& state)
{
    const std::size_t count = benchsupport::size(100000, 100);
    ScratchFolder folder;
    const auto file = folder / "big.lst";
    // As with save above, a true result from writeFileAtomically is treated as a failed write.
    if (platform::writeFileAtomically(file, tools::encodeToolList(makeTools(count)))) {
        state.SkipWithError("cannot write the list");
        return;
    }
    benchsupport::SilentPrompt prompt;
    for (auto _ : state) {
        // A fresh vector each iteration, so a load never appends to the tools read before, and the
        // size check compares against exactly one load.
        std::vector<tools::ToolRecord> read;
        if (!tools::CToolData().LoadToolList(file, read, prompt) || read.size() != count) {
            state.SkipWithError("tools missing");
        }
        benchmark::DoNotOptimize(read.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file)));
    state.counters["peak_rss_MB"] = static_cast<double>(benchsupport::peakRssBytes()) / (1 << 20);
}
BENCHMARK(BM_LoadToolList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
