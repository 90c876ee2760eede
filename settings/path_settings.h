#pragma once

// Path.ini, section Setting: the initial folders of the file dialogs.

#include "settings/key_table.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace settings {

inline constexpr std::string_view kPathSettingsFile = "Path.ini";

// Folder paths as stored (GBK bytes), at most 259 bytes each.
struct PathSettings {
    std::string openPath;
    std::string saveAsPath;
    std::string savePicturePath;
    std::string sendProgramPath;
    std::string receiveProgramPath;
};

std::span<const KeyRow<PathSettings>> pathSettingsKeys();

// Every folder that is empty in the file becomes documentsFolder (the user's documents).
PathSettings loadPathSettings(const std::filesystem::path& configFolder, std::string_view documentsFolder);

// Writes the folders of edited that differ from shown (the values the dialog opened
// with); a folder equal to documentsFolder is written empty, which reads back as it. A
// folder holding a line break gives std::errc::invalid_argument and nothing is written.
std::error_code writePathSettings(const std::filesystem::path& configFolder, const PathSettings& shown,
                                  const PathSettings& edited, std::string_view documentsFolder);

}  // namespace settings
