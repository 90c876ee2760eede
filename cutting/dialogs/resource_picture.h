#pragma once

// The dialogs' pictures: <app folder>/Resource/<name>, read by absolute path (the current
// directory is never changed). A missing or unreadable file gives an empty picture.

#include <QPixmap>

#include <filesystem>
#include <string_view>

namespace cutting::dialogs {

QPixmap ResourcePicture(const std::filesystem::path& appFolder, std::string_view name);

}  // namespace cutting::dialogs
