/*
 * Describes CuttingSetting.ini as a table of key rows over CuttingSettings and reads and writes it
 * through the shared key-table routines. Loading reads every row for the chosen unit, then the
 * stored default tool from the unit section. Writing first refuses malformed bands and a tool
 * dimension that does not fit on one line. It then writes each row in table order, adding the tool
 * straight after ModelTolerance.
 */
#include "settings/cutting_settings.h"

#include "settings/key_table_io.h"
#include "settings/settings_file.h"

namespace settings {

namespace {

using C = CuttingSettings;

constexpr std::string_view kSimu = "CuttingSimu";
constexpr std::string_view kAllowance = "AllowanceColor";

constexpr KeyRow<C> colour(std::string_view key, Colour C::*member)
{
    return {.section = kSimu, .key = key, .rule = Rule::Block, .member = member};
}

constexpr KeyRow<C> flag(std::string_view key, bool C::*member, int def)
{
    return {.section = kSimu, .key = key, .rule = Rule::Flag, .member = member, .intDefault = def};
}

// Rows are written in this order; the last three all target allowance, split into the count and
// colours (AllowanceColor) and the limits (unit section).
constexpr KeyRow<C> kKeys[] = {
    colour("StockColor", &C::stockColour),
    colour("PartColor", &C::partColour),
    colour("ModelColor", &C::modelColour),
    colour("BGColor", &C::background),
    {.section = kUnitSectionKey, .key = "CutTolerance", .rule = Rule::PositiveNumber, .member = &C::cutTolerance,
     .textDefault = "0.25", .inchTextDefault = "0.01", .buffer = 20},
    {.section = kUnitSectionKey, .key = "ModelTolerance", .rule = Rule::PositiveNumber,
     .member = &C::modelTolerance, .textDefault = "0.005", .inchTextDefault = "0.0001", .buffer = 20},
    flag("Priority", &C::priority, 1),
    flag("CuttingMode", &C::cuttingMode, 1),
    flag("DisplayProgress", &C::displayProgress, 1),
    flag("DisplayTool", &C::displayTool, 1),
    flag("ToolTransparent", &C::toolTransparent, 0),
    flag("Accelerate", &C::accelerate, 1),
    {.section = kAllowance, .key = "number", .rule = Rule::BandCount, .member = &C::allowance,
     .intDefault = kDefaultAllowanceBands, .min = kMinAllowanceBands, .max = kMaxAllowanceBands},
    {.section = kAllowance, .key = "Color", .rule = Rule::BandColours, .member = &C::allowance},
    {.section = kUnitSectionKey, .key = "Allowance", .rule = Rule::BandLimits, .member = &C::allowance},
};

// Refuses, for example, 3 colours with 2 limits, or 7 bands.
bool bandsWritable(const AllowanceBands& bands)
{
    return bands.colours.size() == bands.limits.size() && bands.count() >= kMinAllowanceBands &&
           bands.count() <= kMaxAllowanceBands;
}

// Evaluated at compile time, so a table that fails tableIsConsistent fails the build.
static_assert(tableIsConsistent(kKeys));

}  // namespace

std::span<const KeyRow<CuttingSettings>> cuttingSettingsKeys() { return kKeys; }

CuttingSettings loadCuttingSettings(const std::filesystem::path& configFolder, bool metric)
{
    const platform::IniFile ini = readSettingsFile(configFolder / kCuttingSettingsFile);
    CuttingSettings values;
    readKeys(ini, cuttingSettingsKeys(), values, {.metric = metric});
    // The tool is not a row of the table; it is read from the section of the current unit.
    values.defaultTool = readStoredTool(ini, unitSection(metric), kCuttingToolKey);
    return values;
}

std::error_code writeCuttingSettings(const std::filesystem::path& configFolder, const CuttingSettings& values,
                                     bool metric, bool toolChanged)
{
    // The tool is checked only when it will be written, so an unchanged or absent tool passes
    // whatever its text holds.
    const bool toolFits = !toolChanged || !values.defaultTool || fitsOnOneLine(values.defaultTool->dimension);
    if (!bandsWritable(values.allowance) || !toolFits) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    return updateSettingsFile(configFolder / kCuttingSettingsFile, [&](platform::IniFile& ini) {
        const KeyContext ctx{.metric = metric};
        for (const KeyRow<C>& row : kKeys) {
            writeKey(ini, row, values, ctx);
            // The tool goes in the same update, right after the ModelTolerance row, and only when
            // it changed and one is held; otherwise no tool key is written.
            if (row.key == "ModelTolerance" && toolChanged && values.defaultTool) {
                writeStoredTool(ini, unitSection(metric), kCuttingToolKey, *values.defaultTool);
            }
        }
    });
}

}  // namespace settings
