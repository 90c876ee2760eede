/*
 * Holds the non-template settings-file helpers: reading a file into an IniFile, and telling a real
 * read failure apart from a file that is simply missing.
 */
#include "settings/settings_file.h"

#include "platform/file_io.h"

#include <string>

namespace settings {

platform::IniFile readSettingsFile(const std::filesystem::path& file, std::error_code* error)
{
    return platform::IniFile::load(file, error);
}

std::error_code settingsFileReadError(const std::filesystem::path& file)
{
    std::string bytes;
    const std::error_code error = platform::readFile(file, bytes);
    return error == std::errc::no_such_file_or_directory ? std::error_code{} : error;
}

}  // namespace settings
