#pragma once

// CommMonitor.ini: what the communication monitor keeps after a transfer, and whether it
// announces the end of a transfer. Its layout keys belong to the monitor itself.

#include "settings/key_table.h"

#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>

namespace settings {

inline constexpr std::string_view kMonitorSettingsFile = "CommMonitor.ini";

struct MonitorSettings {
    bool keepProgramAfterFinishing = false;   // List m_DisProAfterFinishing
    bool keepProgressAfterFinishing = false;  // List m_DisProgressAfterFinishing
    bool keepTimeAfterFinishing = false;      // List m_DisTimeAfterFinishing
    bool announceEndOfTransfer = false;       // GlobeForCommunication m_DisMessageAfterFinishing
    bool alwaysShowDetailWindow = false;      // Panel m_AlwaysDisDetailWindow
};

std::span<const KeyRow<MonitorSettings>> monitorSettingsKeys();

MonitorSettings loadMonitorSettings(const std::filesystem::path& configFolder);

// The five keys as the communication settings dialog shows them: from their sections, or
// from the section Default (factory), a missing key as the dialog's default (the same as
// the loader's but for a clear start time).
MonitorSettings loadMonitorSettingsAsShown(const std::filesystem::path& configFolder, bool factory);

// The five keys, as the communication settings command writes them.
std::error_code writeMonitorSettings(const std::filesystem::path& configFolder, const MonitorSettings& values);

}  // namespace settings
