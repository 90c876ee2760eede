// Start-up cost of the settings: the six loaders over the factory files, and the
// general settings written back (a settings command).

#include "settings/cutting_settings.h"
#include "settings/editor_settings.h"
#include "settings/general_settings.h"
#include "settings/monitor_settings.h"
#include "settings/path_settings.h"
#include "settings/simulator_settings.h"

#include "support/bench_support.h"
#include "tests/support/source_folder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Factory files are read from the Config folder of the source tree, so the sources must be present
// when the benchmark runs.
const std::filesystem::path kFactoryFolder = testsupport::sourceFolder() / "Config";

// The keys of all six groups together, counted as the items handled by one full load.
std::size_t keyCount()
{
    return settings::generalSettingsKeys().size() + settings::editorSettingsKeys().size() +
           settings::simulatorSettingsKeys().size() + settings::monitorSettingsKeys().size() +
           settings::pathSettingsKeys().size() + settings::cuttingSettingsKeys().size();
}

void BM_LoadAllSettings(benchmark::State& state)
{
    for (auto _ : state) {
        // General settings load first because the simulator and cutting loaders take its metric
        // flag.
        const auto general = settings::loadGeneralSettings(kFactoryFolder);
        auto editor = settings::loadEditorSettings(kFactoryFolder);
        auto simulator = settings::loadSimulatorSettings(kFactoryFolder, general.metric);
        auto monitor = settings::loadMonitorSettings(kFactoryFolder);
        // A fixed documents folder is passed, so every run gives the path loader the same value.
        auto paths = settings::loadPathSettings(kFactoryFolder, "/home/user/Documents");
        auto cutting = settings::loadCuttingSettings(kFactoryFolder, general.metric);
        benchmark::DoNotOptimize(editor);
        benchmark::DoNotOptimize(simulator);
        benchmark::DoNotOptimize(monitor);
        benchmark::DoNotOptimize(paths);
        benchmark::DoNotOptimize(cutting);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keyCount()));
    state.counters["peak_rss_mb"] = static_cast<double>(benchsupport::peakRssBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadAllSettings)->Unit(benchmark::kMicrosecond);

void BM_WriteGeneralSettings(benchmark::State& state)
{
    // mkdtemp replaces the trailing XXXXXX in the string's own buffer and creates the folder. It
    // returns null on failure.
    std::string pattern = (std::filesystem::temp_directory_path() / "quorel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    // Only the general settings file is copied in, so the writes land in the temporary folder and
    // the factory files stay untouched.
    std::filesystem::copy_file(kFactoryFolder / "Quorel.ini", folder / "Quorel.ini");
    auto general = settings::loadGeneralSettings(folder);
    for (auto _ : state) {
        // recentFileCount steps through 0 to 9, so each write carries a value that differs from
        // the one before.
        general.recentFileCount = (general.recentFileCount + 1) % 10;
        if (settings::writeGeneralSettings(folder, general)) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(settings::generalSettingsKeys().size()));
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing after the run.
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_WriteGeneralSettings)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
