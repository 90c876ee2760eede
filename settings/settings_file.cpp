#include "settings/settings_file.h"

namespace settings {

platform::IniFile readSettingsFile(const std::filesystem::path& file) { return platform::IniFile::load(file); }

}  // namespace settings
