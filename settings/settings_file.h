#pragma once

// Opening and updating one settings file of the config folder.

#include "platform/ini_file.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace settings {

// The file read once; a missing, unreadable or garbled file gives an empty document, so
// every key takes its default. The read error goes to error when asked.
platform::IniFile readSettingsFile(const std::filesystem::path& file, std::error_code* error = nullptr);

// Why a settings file that is there cannot be read; none for a readable file and for a
// missing one (a new installation: its keys take their defaults without a word).
std::error_code settingsFileReadError(const std::filesystem::path& file);

// Loads the file, lets edit change keys and saves it through a temporary file and a
// rename. A file that exists but cannot be read is left alone (its other keys would be
// lost) and the read error is returned.
template <class Edit>
std::error_code updateSettingsFile(const std::filesystem::path& file, Edit&& edit)
{
    std::error_code ec;
    platform::IniFile ini = platform::IniFile::load(file, &ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        return ec;
    }
    edit(ini);
    return ini.save(file);
}

}  // namespace settings
