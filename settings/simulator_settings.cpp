/*
 * Maps SimulatorSettings onto Simulator.ini through one key table, kKeys, which the loaders and
 * the writer walk in order. The rows that carry a factorySection are the fifteen view options of
 * Setting, each with its factory copy in Default, and readViewOptions picks them out by that
 * field. The unit-dependent values (part tolerance, stored tool and gouge-check block) live in the
 * unit section. Their factory copies are read directly, outside the table. All writes go through
 * updateSettingsFile, so a file that exists but cannot be read is never overwritten.
 */
#include "settings/simulator_settings.h"

#include "settings/key_table_io.h"
#include "settings/settings_file.h"

namespace settings {

namespace {

using S = SimulatorSettings;

constexpr std::string_view kSetting = "Setting";
// The factory copy of Setting, which only the restore-defaults buttons read.
constexpr std::string_view kDefault = "Default";
constexpr std::string_view kMachine = "MachAndController";
constexpr std::string_view kControllerKey = "configuration";
// Only writeControllerPath uses this limit; the table row reads the same key with a 260-byte
// buffer.
constexpr std::size_t kMaxControllerPath = 254;

// Colour rows are Block rows of Setting, with their factory copy in Default.
constexpr KeyRow<S> colour(std::string_view key, Colour S::*member)
{
    return {.section = kSetting, .key = key, .rule = Rule::Block, .member = member, .factorySection = kDefault};
}

// Flags default to 1. readViewOptions can switch a flag row to BoundedFlag for the settings page.
constexpr KeyRow<S> flag(std::string_view key, bool S::*member)
{
    return {.section = kSetting, .key = key, .rule = Rule::Flag, .member = member, .intDefault = 1,
            .factorySection = kDefault};
}

// This row is kept by name because loadSimulatorPageSettings reads it on its own and needs its
// key, buffer and per-unit defaults ("0.05" metric, "0.002" inch) for the factory section.
constexpr KeyRow<S> kToleranceRow = {.section = kUnitSectionKey, .key = "PartTolerance", .rule = Rule::Tolerance,
                                     .member = &S::partTolerance, .textDefault = "0.05", .inchTextDefault = "0.002",
                                     .buffer = 20};

// The table order is the write order: the colours, the two integers, DecimalDot, the four flags,
// then the unit-section rows. writeSimulatorSettings inserts the tool just before OverCutSetting.
constexpr KeyRow<S> kKeys[] = {
    colour("colG0", &S::rapidColour),
    colour("colG1", &S::feedColour),
    colour("colG2", &S::clockwiseColour),
    colour("colG3", &S::counterClockwiseColour),
    colour("colOther", &S::otherColour),
    colour("colPreSel", &S::preSelectionColour),
    colour("colBG", &S::background),
    colour("colPart", &S::partColour),
    {.section = kSetting, .key = "SizeOfPickingBox", .rule = Rule::Integer, .member = &S::pickingBoxSize,
     .intDefault = 5, .min = 0, .max = 10, .factorySection = kDefault},
    {.section = kSetting, .key = "LineWidth", .rule = Rule::Integer, .member = &S::lineWidth, .intDefault = 0,
     .min = 0, .max = 3, .factorySection = kDefault},
    {.section = kSetting, .key = "DecimalDot", .rule = Rule::BoundedFlag, .member = &S::decimalComma,
     .intDefault = 0, .factorySection = kDefault},
    // The settings command writes the flags after the numbers.
    flag("bDisplayCoordinate", &S::displayCoordinate),
    flag("bShortcutMenu", &S::shortcutMenu),
    flag("bPreviewSelection", &S::previewSelection),
    flag("bDisplayProgress", &S::displayProgress),
    kToleranceRow,
    {.section = kUnitSectionKey, .key = kOverCutKey, .rule = Rule::Block, .member = &S::overCut},
    {.section = kMachine, .key = kControllerKey, .rule = Rule::Text, .member = &S::controllerPath, .buffer = 260,
     .written = false},
};

static_assert(tableIsConsistent(kKeys));

// NonZero keeps the start-up reading of a flag, where any value other than 0 is on. Bounded clamps
// the value into 0..1, so a stored -1 shows as off.
enum class FlagRead { NonZero, Bounded };

// The view options of Setting are the rows with a factory copy.
void readViewOptions(const platform::IniFile& ini, const KeyContext& ctx, FlagRead flags, SimulatorSettings& values)
{
    // Each row is a copy, so changing its rule for one read leaves kKeys as it is.
    for (KeyRow<S> row : kKeys) {
        // Only the fifteen view options have a factorySection, so the tolerance, gouge-check and
        // controller rows are skipped here.
        if (row.factorySection.empty()) {
            continue;
        }
        if (row.rule == Rule::Flag && flags == FlagRead::Bounded) {
            row.rule = Rule::BoundedFlag;
        }
        readKey(ini, row, values, ctx);
    }
}

}  // namespace

std::span<const KeyRow<SimulatorSettings>> simulatorSettingsKeys() { return kKeys; }

SimulatorSettings loadSimulatorSettings(const std::filesystem::path& configFolder, bool metric)
{
    const platform::IniFile ini = readSettingsFile(configFolder / kSimulatorSettingsFile);
    SimulatorSettings values;
    readKeys(ini, simulatorSettingsKeys(), values, {.metric = metric});
    // The tool is read outside the table because it needs both Dimension and the Paramerter block;
    // readStoredTool gives nothing when either is unusable.
    values.currentTool = readStoredTool(ini, unitSection(metric), kSimulatorToolKey);
    return values;
}

std::string partToleranceText(std::string_view text) { return detail::toleranceText(text); }

SimulatorSettings loadSimulatorPageSettings(const std::filesystem::path& configFolder, bool metric,
                                            SettingsSource source, SimulatorSettings start)
{
    const platform::IniFile ini = readSettingsFile(configFolder / kSimulatorSettingsFile);
    // start supplies every field this page does not read: the tool, overCut, controllerPath, and
    // any colour that cannot be read.
    SimulatorSettings values = std::move(start);
    const bool factory = source == SettingsSource::Factory;
    const KeyContext ctx{.metric = metric, .factory = factory};
    // The page shows a negative flag off (the start-up counts it as on).
    readViewOptions(ini, ctx, FlagRead::Bounded, values);
    // Current values read the tolerance through its table row, with that row's rule and unit
    // default.
    if (!factory) {
        readKey(ini, kToleranceRow, values, ctx);
        return values;
    }
    // The factory tolerance sits in DefaultMetic or DefaultEnglish, which no table row names, so
    // it is read as text directly. For example, a metric factory text of "0" gives "0.05" instead
    // of the rule's "0.0001", while "0.0500" gives "0.05".
    const std::string_view unitDefault = kToleranceRow.defaultText(metric);
    const std::string text =
        detail::readText(ini, factoryUnitSection(metric), kToleranceRow.key, unitDefault, kToleranceRow.buffer);
    // The factory value is restored as the unit's default where the rule would give its lowest.
    values.partTolerance =
        platform::leadingNumber(text) > 0.0 ? detail::toleranceText(text) : std::string(unitDefault);
    return values;
}

SimulatorSettings loadSimulatorDefaults(const std::filesystem::path& configFolder, SimulatorSettings start)
{
    const platform::IniFile ini = readSettingsFile(configFolder / kSimulatorSettingsFile);
    // The flags here use the NonZero rule, so a stored -1 counts as on, unlike on the settings
    // page.
    readViewOptions(ini, {.factory = true}, FlagRead::NonZero, start);
    return start;
}

std::optional<OverCutBlock> loadFactoryOverCut(const std::filesystem::path& configFolder, bool metric)
{
    const platform::IniFile ini = readSettingsFile(configFolder / kSimulatorSettingsFile);
    // The zeroed block is returned only when readStruct reports success; otherwise the result is
    // nothing.
    OverCutBlock block{};
    if (!ini.readStruct(overCutFactorySection(metric), kOverCutKey, block)) {
        return std::nullopt;
    }
    return block;
}

std::error_code writeSimulatorSettings(const std::filesystem::path& configFolder, const SimulatorSettings& values,
                                       bool metric, bool toolChanged)
{
    // The tool is only checked when it will be written. Without toolChanged, or with no tool held,
    // its Dimension text may hold anything.
    const bool toolFits = !toolChanged || !values.currentTool || fitsOnOneLine(values.currentTool->dimension);
    // Every check runs before the file is opened, so a rejected value leaves Simulator.ini
    // untouched.
    if (!textsFitOnOneLine(simulatorSettingsKeys(), values) || !toolFits) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    return updateSettingsFile(configFolder / kSimulatorSettingsFile, [&](platform::IniFile& ini) {
        const KeyContext ctx{.metric = metric};
        for (const KeyRow<S>& row : kKeys) {
            // The controller row has written = false, so only writeControllerPath ever changes
            // that key.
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
    // For example, an empty path, a 255-byte path or a path with a line break is rejected before
    // the file is touched; 254 bytes is the longest accepted.
    if (path.empty() || path.size() > kMaxControllerPath || !fitsOnOneLine(path)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    return updateSettingsFile(configFolder / kSimulatorSettingsFile, [&](platform::IniFile& ini) {
        ini.writeString(kMachine, kControllerKey, path);
    });
}

}  // namespace settings
