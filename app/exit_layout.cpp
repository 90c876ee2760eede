#include "app/exit_layout.h"

#include "platform/ini_file.h"

#include <string_view>

namespace quorel {

int clampMonitorViewMode(int mode) { return mode < 0 ? 0 : (mode > 1 ? 1 : mode); }

std::error_code saveCommMonitorLayout(const std::filesystem::path& configFolder, ICommMonitor& monitor)
{
    const auto file = configFolder / "CommMonitor.ini";
    auto ini = platform::IniFile::load(file);
    const QSize size = monitor.WindowSize();
    ini.writeInt("Panel", "Width", size.width());
    ini.writeInt("Panel", "Height", size.height());
    const int mode = clampMonitorViewMode(monitor.ViewMode());
    monitor.SetViewMode(mode);
    ini.writeInt("Panel", "nModelOfView", mode);
    static constexpr std::string_view kColumnKeys[] = {"NO1Col", "NO2Col", "NO3Col", "NO4Col", "NO5Col", "NO6Col"};
    const auto widths = monitor.ColumnWidths();
    for (std::size_t i = 0; i < widths.size(); ++i) {
        ini.writeInt("List", kColumnKeys[i], widths[i]);
    }
    return ini.save(file);
}

std::error_code saveMachineRowIndexes(const std::filesystem::path& configFolder,
                                      const std::vector<std::string>& machineRows)
{
    const auto file = configFolder / "CommConfig.ini";
    auto ini = platform::IniFile::load(file);
    bool changed = false;
    for (std::size_t row = 0; row < machineRows.size(); ++row) {
        if (!machineRows[row].empty()) {
            ini.writeInt(machineRows[row], "index", static_cast<long long>(row));
            changed = true;
        }
    }
    return changed ? ini.save(file) : std::error_code{};
}

}  // namespace quorel
