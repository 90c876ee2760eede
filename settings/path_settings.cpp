/*
 * Reads and writes the five file-dialog folders of Path.ini through the shared key table, and adds
 * one rule of its own: the documents folder stands in for an empty value. Loading reads every row
 * and then turns each empty folder into documentsFolder. Writing does the reverse, storing a
 * folder equal to documentsFolder as an empty string, and it only touches rows whose value differs
 * between shown and edited.
 */
#include "settings/path_settings.h"

#include "settings/key_table_io.h"
#include "settings/settings_file.h"

namespace settings {

namespace {

using P = PathSettings;

constexpr std::string_view kSetting = "Setting";
// A buffer of this size holds at most 259 bytes of path.
constexpr std::size_t kPathBuffer = 260;

constexpr KeyRow<P> folder(std::string_view key, std::string P::*member)
{
    return {.section = kSetting, .key = key, .rule = Rule::Text, .member = member, .buffer = kPathBuffer};
}

constexpr KeyRow<P> kKeys[] = {
    folder("OpenPath", &P::openPath),
    folder("SaveASPath", &P::saveAsPath),
    folder("SavePicPath", &P::savePicturePath),
    folder("SendProPath", &P::sendProgramPath),
    folder("ReceiveProPath", &P::receiveProgramPath),
};

// A row that fails tableIsConsistent stops the build.
static_assert(tableIsConsistent(kKeys));

}  // namespace

std::span<const KeyRow<PathSettings>> pathSettingsKeys() { return kKeys; }

PathSettings loadPathSettings(const std::filesystem::path& configFolder, std::string_view documentsFolder)
{
    const platform::IniFile ini = readSettingsFile(configFolder / kPathSettingsFile);
    PathSettings values;
    readKeys(ini, pathSettingsKeys(), values, {});
    for (const KeyRow<P>& row : kKeys) {
        // Every row comes from folder, which takes a std::string member pointer, so this std::get
        // always matches the row's alternative.
        std::string& value = values.*std::get<std::string P::*>(row.member);
        if (value.empty()) {
            value = documentsFolder;
        }
    }
    return values;
}

std::error_code writePathSettings(const std::filesystem::path& configFolder, const PathSettings& shown,
                                  const PathSettings& edited, std::string_view documentsFolder)
{
    // The check runs before the file is opened, so a line break in any folder leaves Path.ini as
    // it was.
    if (!textsFitOnOneLine(pathSettingsKeys(), edited)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    return updateSettingsFile(configFolder / kPathSettingsFile, [&](platform::IniFile& ini) {
        for (const KeyRow<P>& row : kKeys) {
            // Skipping unchanged rows keeps their stored text. For example, a folder stored empty
            // is shown as documentsFolder, and if the user leaves it alone it stays empty in the
            // file.
            if (sameValue(row, shown, edited)) {
                continue;
            }
            const std::string& value = edited.*std::get<std::string P::*>(row.member);
            // An empty value reads back as whatever documentsFolder is at the next load. This
            // means a folder equal to the documents folder follows it, rather than being pinned to
            // today's path.
            ini.writeString(row.section, row.key, value == documentsFolder ? std::string_view{} : value);
        }
    });
}

}  // namespace settings
