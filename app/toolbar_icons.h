#pragma once

// Toolbar button pictures: Resource/toolbar/<command id>.svg beside the executable.

#include <QIcon>

#include <filesystem>

namespace quorel {

inline constexpr int kToolbarIconSize = 22;

// An empty icon when the picture is missing or cannot be read.
QIcon loadToolbarIcon(const std::filesystem::path& appFolder, int commandId);

}  // namespace quorel
