#pragma once

// Quorel.ini, section Setting (factory copy: section Default): the general program
// options, the NC number format and the unit of measure.

#include "settings/key_table.h"
#include "settings/settings_source.h"
#include "settings/unit.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace settings {

inline constexpr std::string_view kGeneralSettingsFile = "Quorel.ini";

struct GeneralSettings {
    int recentFileCount = 0;     // RecentFile, 0..9
    bool recentFiles = false;    // bRecentFiles: keep a recent-file list at all
    bool showMaxWindow = false;
    bool checkCompatible = false;
    bool confirmWhenExit = false;
    bool confirmWhenCloseDoc = false;
    bool singleInstance = false;
    bool childWindowForMonitor = false;
    bool checkGrammar = false;
    bool displayTotalPath = false;
    bool largeIcons = false;
    bool textToolbar = false;
    std::string defaultFileName;  // title of a new document, at most 19 bytes
    // NC number format: digit counts minus one (0..4) and the three flags.
    int integerBits = 0;
    int decimalBits = 0;
    bool leadZero = false;
    bool trailZero = false;
    bool sign = false;
    bool metric = false;  // Unit: millimetre when on, inch when off

    float smallLength() const { return settings::smallLength(metric); }
};

std::span<const KeyRow<GeneralSettings>> generalSettingsKeys();

GeneralSettings loadGeneralSettings(const std::filesystem::path& configFolder,
                                    SettingsSource source = SettingsSource::Current);

// The 19 keys of section Setting, in table order, as the general settings command writes
// them. A text holding a line break or a zero byte gives std::errc::invalid_argument and
// nothing is written (it would end its line and start keys of its own).
std::error_code writeGeneralSettings(const std::filesystem::path& configFolder, const GeneralSettings& values);

}  // namespace settings
