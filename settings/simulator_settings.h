#pragma once

// Simulator.ini: tool-path colours and view options (section Setting), the part
// tolerance, the current simulation tool and the gouge-check block (unit section), and
// the controller definition file (section MachAndController).

#include "settings/key_table.h"
#include "settings/settings_source.h"
#include "settings/stored_tool.h"

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace settings {

inline constexpr std::string_view kSimulatorSettingsFile = "Simulator.ini";
// The key of the current tool's parameter block (the files spell it so).
inline constexpr std::string_view kSimulatorToolKey = "Paramerter";
// The gouge-check block's key, in the unit section and in the factory sections.
inline constexpr std::string_view kOverCutKey = "OverCutSetting";

// The factory copies of the unit sections: the default tool, the part tolerance and the
// gouge-check block (the metric one is spelled so in the files).
constexpr std::string_view factoryUnitSection(bool metric) { return metric ? "DefaultMetic" : "DefaultEnglish"; }
constexpr std::string_view overCutFactorySection(bool metric) { return factoryUnitSection(metric); }

struct SimulatorSettings {
    Colour rapidColour;         // colG0
    Colour feedColour;          // colG1
    Colour clockwiseColour;     // colG2
    Colour counterClockwiseColour;  // colG3
    Colour otherColour;         // colOther
    Colour preSelectionColour;  // colPreSel
    Colour background;          // colBG
    Colour partColour;          // colPart
    bool displayCoordinate = false;
    bool shortcutMenu = false;
    bool previewSelection = false;
    bool displayProgress = false;
    int pickingBoxSize = 0;   // 0..10
    int lineWidth = 0;        // 0..3
    bool decimalComma = false;  // DecimalDot: program text writes ',' as the decimal separator
    std::string partTolerance;  // normalised text, 0.0001 to 0.9999
    // Dimension + Paramerter of the unit section as stored; nothing when either is missing
    // (the application then uses the fallback tool "TOOL").
    std::optional<StoredToolKeys> currentTool;
    OverCutBlock overCut{};  // gouge-check settings, kept as stored
    // Controller definition path as stored (GBK, at most 259 bytes); empty means the
    // application's factory controller.
    std::string controllerPath;
};

// The eight colours in key order: colG0, colG1, colG2, colG3, colOther, colPreSel, colBG,
// colPart.
inline constexpr std::array<Colour SimulatorSettings::*, 8> kSimulatorColours{
    &SimulatorSettings::rapidColour,       &SimulatorSettings::feedColour,
    &SimulatorSettings::clockwiseColour,   &SimulatorSettings::counterClockwiseColour,
    &SimulatorSettings::otherColour,       &SimulatorSettings::preSelectionColour,
    &SimulatorSettings::background,        &SimulatorSettings::partColour,
};

std::span<const KeyRow<SimulatorSettings>> simulatorSettingsKeys();

SimulatorSettings loadSimulatorSettings(const std::filesystem::path& configFolder, bool metric);

// A part tolerance text by the tolerance rule: not above 0 gives "0.0001", 1 or more
// "0.9999", anything else is normalised ("0.0500" -> "0.05").
std::string partToleranceText(std::string_view text);

// What the tool-path settings page shows of the file, over start: the fifteen view options
// of Setting (Current) or of its factory copy Default (Factory), with the same defaults and
// ranges but the four flags clamped into 0..1 (a negative flag shows off, where the
// start-up counts it as on), and the part tolerance of the unit section or of the unit's
// factory section. A factory tolerance not above 0 gives the unit's default ("0.05",
// "0.002"). Colours that cannot be read, the tool, the gouge-check block and the controller
// path stay start's.
SimulatorSettings loadSimulatorPageSettings(const std::filesystem::path& configFolder, bool metric,
                                            SettingsSource source, SimulatorSettings start = {});

// The fifteen view options of the factory section Default over start, read as the start-up
// reads Setting (a flag is on when not 0), for the colours dialog's restore buttons.
SimulatorSettings loadSimulatorDefaults(const std::filesystem::path& configFolder, SimulatorSettings start);

// The factory gouge-check block of the unit, as "恢复默认" reads it: nothing when the file,
// the section or the key is missing, or the value is a block of another size or checksum.
// Nothing is ever written to the factory sections.
std::optional<OverCutBlock> loadFactoryOverCut(const std::filesystem::path& configFolder, bool metric);

// What the simulation settings command writes: section Setting, then the unit section's
// PartTolerance, the current tool only when toolChanged (and one is held), OverCutSetting.
// A text holding a line break gives std::errc::invalid_argument and nothing is written.
std::error_code writeSimulatorSettings(const std::filesystem::path& configFolder, const SimulatorSettings& values,
                                       bool metric, bool toolChanged);

// The controller settings command: a path of 1 to 254 bytes goes to MachAndController
// configuration; any other length, or a line break, gives std::errc::invalid_argument and
// writes nothing.
std::error_code writeControllerPath(const std::filesystem::path& configFolder, std::string_view path);

}  // namespace settings
