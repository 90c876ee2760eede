/*
 * Binds GeneralSettings to the keys of section Setting through a constexpr key table, which is
 * checked at compile time and drives both loading and writing. Loading reads the settings file
 * once and fills a default-constructed struct row by row, from either section Setting or the
 * factory section Default. Writing first refuses any text that would not fit on one line, then
 * rewrites the table's written keys in section Setting inside updateSettingsFile.
 */
#include "settings/general_settings.h"

#include "settings/key_table_io.h"
#include "settings/settings_file.h"

namespace settings {

namespace {

using G = GeneralSettings;

constexpr std::string_view kSetting = "Setting";
constexpr std::string_view kDefault = "Default";

// Every row built here is a Flag row in section Setting. Passing an empty factory section gives a
// row with no factory copy, so a factory load skips it.
constexpr KeyRow<G> flag(std::string_view key, bool G::*member, int def, std::string_view factory = kDefault)
{
    return {.section = kSetting, .key = key, .rule = Rule::Flag, .member = member, .intDefault = def,
            .factorySection = factory};
}

// Integer rows with a range are clamped on both read and write. For example, a stored RecentFile
// of 15 loads as 9, and an IntegerBits of 7 loads as 4. The BoundedFlag rows treat a stored -1 as
// off, while the Flag rows treat it as on.
constexpr KeyRow<G> kKeys[] = {
    {.section = kSetting, .key = "RecentFile", .rule = Rule::Integer, .member = &G::recentFileCount,
     .intDefault = 4, .min = 0, .max = 9, .factorySection = kDefault},
    flag("bRecentFiles", &G::recentFiles, 1),
    flag("ShowMaxWindow", &G::showMaxWindow, 1),
    flag("CheckCompatible", &G::checkCompatible, 0),
    flag("ConfirmWhenExit", &G::confirmWhenExit, 1),
    flag("ConfirmWhenCloseDoc", &G::confirmWhenCloseDoc, 1),
    flag("SingleInstance", &G::singleInstance, 1),
    flag("ChildWindowForMonitor", &G::childWindowForMonitor, 0),
    flag("CheckGrammar", &G::checkGrammar, 1),
    flag("DisTotalPath", &G::displayTotalPath, 1),
    // The toolbar dialog writes these two at once; they have no factory copy.
    flag("DisLargeIcons", &G::largeIcons, 0, {}),
    flag("DisTextToolbar", &G::textToolbar, 0, {}),
    {.section = kSetting, .key = "DefaultFileName", .rule = Rule::Text, .member = &G::defaultFileName,
     .textDefault = "NewDoc", .buffer = 20, .factorySection = kDefault},
    {.section = kSetting, .key = "IntegerBits", .rule = Rule::Integer, .member = &G::integerBits,
     .intDefault = 2, .min = 0, .max = 4, .factorySection = kDefault},
    {.section = kSetting, .key = "DecimalBits", .rule = Rule::Integer, .member = &G::decimalBits,
     .intDefault = 2, .min = 0, .max = 4, .factorySection = kDefault},
    {.section = kSetting, .key = "LeadZero", .rule = Rule::BoundedFlag, .member = &G::leadZero,
     .intDefault = 0, .factorySection = kDefault},
    {.section = kSetting, .key = "TrailZero", .rule = Rule::BoundedFlag, .member = &G::trailZero,
     .intDefault = 0, .factorySection = kDefault},
    {.section = kSetting, .key = "Sign", .rule = Rule::BoundedFlag, .member = &G::sign, .intDefault = 0,
     .factorySection = kDefault},
    flag("Unit", &G::metric, 1),
};

// Fails the build if any row's member type does not suit its rule, a flag default is not 0 or 1, a
// text row has no buffer, or a section or key is empty.
static_assert(tableIsConsistent(kKeys));

}  // namespace

std::span<const KeyRow<GeneralSettings>> generalSettingsKeys() { return kKeys; }

GeneralSettings loadGeneralSettings(const std::filesystem::path& configFolder, SettingsSource source)
{
    const platform::IniFile ini = readSettingsFile(configFolder / kGeneralSettingsFile);
    GeneralSettings values;
    // In factory mode, DisLargeIcons and DisTextToolbar have no factory section, so they keep the
    // struct's false rather than their table default.
    readKeys(ini, generalSettingsKeys(), values, {.factory = source == SettingsSource::Factory});
    return values;
}

std::error_code writeGeneralSettings(const std::filesystem::path& configFolder, const GeneralSettings& values)
{
    // The check runs before updateSettingsFile so that a rejected name leaves the file untouched
    // rather than partly rewritten.
    if (!textsFitOnOneLine(generalSettingsKeys(), values)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    return updateSettingsFile(configFolder / kGeneralSettingsFile, [&](platform::IniFile& ini) {
        // The empty context selects the current section Setting; the metric flag only matters for
        // unit sections and inch defaults, and this table has neither.
        writeKeys(ini, generalSettingsKeys(), values, {});
    });
}

}  // namespace settings
