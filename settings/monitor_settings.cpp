#include "settings/monitor_settings.h"

#include "settings/key_table_io.h"
#include "settings/settings_file.h"

namespace settings {

namespace {

using M = MonitorSettings;

constexpr KeyRow<M> kKeys[] = {
    {.section = "List", .key = "m_DisProAfterFinishing", .rule = Rule::BoundedFlag,
     .member = &M::keepProgramAfterFinishing, .intDefault = 1},
    {.section = "List", .key = "m_DisProgressAfterFinishing", .rule = Rule::BoundedFlag,
     .member = &M::keepProgressAfterFinishing, .intDefault = 1},
    {.section = "List", .key = "m_DisTimeAfterFinishing", .rule = Rule::BoundedFlag,
     .member = &M::keepTimeAfterFinishing, .intDefault = 1},
    {.section = "GlobeForCommunication", .key = "m_DisMessageAfterFinishing", .rule = Rule::BoundedFlag,
     .member = &M::announceEndOfTransfer, .intDefault = 1},
    {.section = "Panel", .key = "m_AlwaysDisDetailWindow", .rule = Rule::BoundedFlag,
     .member = &M::alwaysShowDetailWindow, .intDefault = 0},
};

static_assert(tableIsConsistent(kKeys));

}  // namespace

std::span<const KeyRow<MonitorSettings>> monitorSettingsKeys() { return kKeys; }

MonitorSettings loadMonitorSettings(const std::filesystem::path& configFolder)
{
    const platform::IniFile ini = readSettingsFile(configFolder / kMonitorSettingsFile);
    MonitorSettings values;
    readKeys(ini, monitorSettingsKeys(), values, {});
    return values;
}

std::error_code writeMonitorSettings(const std::filesystem::path& configFolder, const MonitorSettings& values)
{
    return updateSettingsFile(configFolder / kMonitorSettingsFile, [&](platform::IniFile& ini) {
        writeKeys(ini, monitorSettingsKeys(), values, {});
    });
}

}  // namespace settings
