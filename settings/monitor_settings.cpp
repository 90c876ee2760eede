/*
 * Binds MonitorSettings to its five keys, spread over three sections, each a bounded flag with a
 * factory copy in section Default. loadMonitorSettings reads the current sections with the table
 * defaults. loadMonitorSettingsAsShown reads either the current or the factory sections with one
 * default changed. writeMonitorSettings rewrites all five keys inside updateSettingsFile.
 */
#include "settings/monitor_settings.h"

#include "settings/key_table_io.h"
#include "settings/settings_file.h"

namespace settings {

namespace {

using M = MonitorSettings;

// The factory copies in Default are what "恢复默认" of the settings dialog shows.
constexpr std::string_view kDefault = "Default";
// The key is named once so that the table row and the override in loadMonitorSettingsAsShown match
// the same string.
constexpr std::string_view kKeepTimeKey = "m_DisTimeAfterFinishing";

constexpr KeyRow<M> kKeys[] = {
    {.section = "List", .key = "m_DisProAfterFinishing", .rule = Rule::BoundedFlag,
     .member = &M::keepProgramAfterFinishing, .intDefault = 1, .factorySection = kDefault},
    {.section = "List", .key = "m_DisProgressAfterFinishing", .rule = Rule::BoundedFlag,
     .member = &M::keepProgressAfterFinishing, .intDefault = 1, .factorySection = kDefault},
    {.section = "List", .key = kKeepTimeKey, .rule = Rule::BoundedFlag,
     .member = &M::keepTimeAfterFinishing, .intDefault = 1, .factorySection = kDefault},
    {.section = "GlobeForCommunication", .key = "m_DisMessageAfterFinishing", .rule = Rule::BoundedFlag,
     .member = &M::announceEndOfTransfer, .intDefault = 1, .factorySection = kDefault},
    {.section = "Panel", .key = "m_AlwaysDisDetailWindow", .rule = Rule::BoundedFlag,
     .member = &M::alwaysShowDetailWindow, .intDefault = 0, .factorySection = kDefault},
};

static_assert(tableIsConsistent(kKeys));

}  // namespace

std::span<const KeyRow<MonitorSettings>> monitorSettingsKeys() { return kKeys; }

MonitorSettings loadMonitorSettings(const std::filesystem::path& configFolder)
{
    const platform::IniFile ini = readSettingsFile(configFolder / kMonitorSettingsFile);
    MonitorSettings values;
    // The empty context reads the current sections (List, GlobeForCommunication, Panel).
    readKeys(ini, monitorSettingsKeys(), values, {});
    return values;
}

MonitorSettings loadMonitorSettingsAsShown(const std::filesystem::path& configFolder, bool factory)
{
    const platform::IniFile ini = readSettingsFile(configFolder / kMonitorSettingsFile);
    MonitorSettings values;
    // Each row is copied by value, so changing intDefault affects only this read and not the
    // shared constexpr table.
    for (KeyRow<M> row : monitorSettingsKeys()) {
        if (row.key == kKeepTimeKey) {
            row.intDefault = 0;  // the dialog shows a missing start-time key clear
        }
        readKey(ini, row, values, {.factory = factory});
    }
    return values;
}

std::error_code writeMonitorSettings(const std::filesystem::path& configFolder, const MonitorSettings& values)
{
    // Unlike the general settings writer, no one-line text check is made; every member here is a
    // bool written as 0 or 1.
    return updateSettingsFile(configFolder / kMonitorSettingsFile, [&](platform::IniFile& ini) {
        writeKeys(ini, monitorSettingsKeys(), values, {});
    });
}

}  // namespace settings
