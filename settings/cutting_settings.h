#pragma once

// CuttingSetting.ini: colours and options of the cutting simulation (section
// CuttingSimu), tolerances, the default cutting tool and the allowance band limits (unit
// section), and the allowance band count and colours (section AllowanceColor).

#include "settings/allowance_bands.h"
#include "settings/key_table.h"
#include "settings/stored_tool.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

namespace settings {

inline constexpr std::string_view kCuttingSettingsFile = "CuttingSetting.ini";
inline constexpr std::string_view kCuttingToolKey = "Tool";

struct CuttingSettings {
    Colour stockColour;
    Colour partColour;
    Colour modelColour;
    Colour background;
    float cutTolerance = 0.0f;    // above 0
    float modelTolerance = 0.0f;  // above 0
    // Dimension + Tool of the unit section as stored; nothing when either is missing (the
    // application then uses the fallback tool D12 or D3/4).
    std::optional<StoredToolKeys> defaultTool;
    bool priority = false;  // precision first
    bool cuttingMode = false;  // space-saving mode
    bool displayProgress = false;
    bool displayTool = false;
    bool toolTransparent = false;
    bool accelerate = false;
    AllowanceBands allowance;  // 2 to 6 bands
};

std::span<const KeyRow<CuttingSettings>> cuttingSettingsKeys();

CuttingSettings loadCuttingSettings(const std::filesystem::path& configFolder, bool metric);

// What the cutting settings command writes, the tool only when toolChanged (and one is
// held). Bands outside 2 to 6, or with unequal numbers of colours and limits, give
// std::errc::invalid_argument and nothing is written; so does a tool text holding a line
// break.
std::error_code writeCuttingSettings(const std::filesystem::path& configFolder, const CuttingSettings& values,
                                     bool metric, bool toolChanged);

}  // namespace settings
