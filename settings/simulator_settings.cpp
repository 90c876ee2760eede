#include "settings/simulator_settings.h"

#include "settings/key_table_io.h"
#include "settings/settings_file.h"

namespace settings {

namespace {

using S = SimulatorSettings;

constexpr std::string_view kSetting = "Setting";
constexpr std::string_view kMachine = "MachAndController";
constexpr std::string_view kControllerKey = "configuration";
constexpr std::size_t kMaxControllerPath = 254;

constexpr KeyRow<S> colour(std::string_view key, Colour S::*member)
{
    return {.section = kSetting, .key = key, .rule = Rule::Block, .member = member};
}

constexpr KeyRow<S> flag(std::string_view key, bool S::*member)
{
    return {.section = kSetting, .key = key, .rule = Rule::Flag, .member = member, .intDefault = 1};
}

constexpr KeyRow<S> kKeys[] = {
    colour("colG0", &S::rapidColour),
    colour("colG1", &S::feedColour),
    colour("colG2", &S::clockwiseColour),
    colour("colG3", &S::counterClockwiseColour),
    colour("colOther", &S::otherColour),
    colour("colPreSel", &S::preSelectionColour),
    colour("colBG", &S::background),
    colour("colPart", &S::partColour),
    flag("bDisplayCoordinate", &S::displayCoordinate),
    flag("bShortcutMenu", &S::shortcutMenu),
    flag("bPreviewSelection", &S::previewSelection),
    flag("bDisplayProgress", &S::displayProgress),
    {.section = kSetting, .key = "SizeOfPickingBox", .rule = Rule::Integer, .member = &S::pickingBoxSize,
     .intDefault = 5, .min = 0, .max = 10},
    {.section = kSetting, .key = "LineWidth", .rule = Rule::Integer, .member = &S::lineWidth, .intDefault = 0,
     .min = 0, .max = 3},
    {.section = kSetting, .key = "DecimalDot", .rule = Rule::BoundedFlag, .member = &S::decimalComma,
     .intDefault = 0},
    {.section = kUnitSectionKey, .key = "PartTolerance", .rule = Rule::Tolerance, .member = &S::partTolerance,
     .textDefault = "0.05", .inchTextDefault = "0.002", .buffer = 20},
    {.section = kUnitSectionKey, .key = kOverCutKey, .rule = Rule::Block, .member = &S::overCut},
    {.section = kMachine, .key = kControllerKey, .rule = Rule::Text, .member = &S::controllerPath, .buffer = 260,
     .written = false},
};

static_assert(tableIsConsistent(kKeys));

}  // namespace

std::span<const KeyRow<SimulatorSettings>> simulatorSettingsKeys() { return kKeys; }

SimulatorSettings loadSimulatorSettings(const std::filesystem::path& configFolder, bool metric)
{
    const platform::IniFile ini = readSettingsFile(configFolder / kSimulatorSettingsFile);
    SimulatorSettings values;
    readKeys(ini, simulatorSettingsKeys(), values, {.metric = metric});
    values.currentTool = readStoredTool(ini, unitSection(metric), kSimulatorToolKey);
    return values;
}

std::optional<OverCutBlock> loadFactoryOverCut(const std::filesystem::path& configFolder, bool metric)
{
    const platform::IniFile ini = readSettingsFile(configFolder / kSimulatorSettingsFile);
    OverCutBlock block{};
    if (!ini.readStruct(overCutFactorySection(metric), kOverCutKey, block)) {
        return std::nullopt;
    }
    return block;
}

std::error_code writeSimulatorSettings(const std::filesystem::path& configFolder, const SimulatorSettings& values,
                                       bool metric, bool toolChanged)
{
    const bool toolFits = !toolChanged || !values.currentTool || fitsOnOneLine(values.currentTool->dimension);
    if (!textsFitOnOneLine(simulatorSettingsKeys(), values) || !toolFits) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    return updateSettingsFile(configFolder / kSimulatorSettingsFile, [&](platform::IniFile& ini) {
        const KeyContext ctx{.metric = metric};
        for (const KeyRow<S>& row : kKeys) {
            if (!row.written) {
                continue;
            }
            // The tool goes between the tolerance and the gouge-check block.
            if (row.key == kOverCutKey && toolChanged && values.currentTool) {
                writeStoredTool(ini, unitSection(metric), kSimulatorToolKey, *values.currentTool);
            }
            writeKey(ini, row, values, ctx);
        }
    });
}

std::error_code writeControllerPath(const std::filesystem::path& configFolder, std::string_view path)
{
    if (path.empty() || path.size() > kMaxControllerPath || !fitsOnOneLine(path)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    return updateSettingsFile(configFolder / kSimulatorSettingsFile, [&](platform::IniFile& ini) {
        ini.writeString(kMachine, kControllerKey, path);
    });
}

}  // namespace settings
