#include "app/exit_layout.h"

#include "settings/settings_file.h"

#include <algorithm>
#include <string_view>

namespace quorel {

int clampMonitorViewMode(int mode) { return mode < 0 ? 0 : (mode > 1 ? 1 : mode); }

std::error_code saveCommMonitorLayout(const std::filesystem::path& configFolder, ICommMonitor& monitor)
{
    const int mode = clampMonitorViewMode(monitor.ViewMode());
    monitor.SetViewMode(mode);
    // A file that exists but cannot be read is left as it is: written from nothing it
    // would lose every other key.
    return settings::updateSettingsFile(configFolder / "CommMonitor.ini", [&](platform::IniFile& ini) {
        const QSize size = monitor.WindowSize();
        ini.writeInt("Panel", "Width", size.width());
        ini.writeInt("Panel", "Height", size.height());
        ini.writeInt("Panel", "nModelOfView", mode);
        static constexpr std::string_view kColumnKeys[] = {"NO1Col", "NO2Col", "NO3Col", "NO4Col", "NO5Col", "NO6Col"};
        const auto widths = monitor.ColumnWidths();
        for (std::size_t i = 0; i < widths.size(); ++i) {
            ini.writeInt("List", kColumnKeys[i], widths[i]);
        }
    });
}

std::error_code saveMachineRowIndexes(const std::filesystem::path& configFolder,
                                      const std::vector<std::string>& machineRows)
{
    const bool anyNamed =
        std::any_of(machineRows.begin(), machineRows.end(), [](const std::string& name) { return !name.empty(); });
    if (!anyNamed) {
        return {};
    }
    // Every machine's port settings live in this file: one that cannot be read is left
    // as it is rather than replaced by the index keys alone.
    return settings::updateSettingsFile(configFolder / "CommConfig.ini", [&](platform::IniFile& ini) {
        for (std::size_t row = 0; row < machineRows.size(); ++row) {
            if (!machineRows[row].empty()) {
                ini.writeInt(machineRows[row], "index", static_cast<long long>(row));
            }
        }
    });
}

}  // namespace quorel
