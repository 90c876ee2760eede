#pragma once

// The program's own icons by resource id: Resource/icons/<id>.svg under the folder the
// application sets at start-up. A missing or unreadable file gives a null icon.

#include <QIcon>

#include <filesystem>

namespace controls {

void SetResourceIconFolder(const std::filesystem::path& resourceFolder);
const std::filesystem::path& ResourceIconFolder();

// The icon at its drawn size (the SVG's own size); null when there is no such drawing.
QIcon ResourceIcon(int id);
// The icon drawn at side x side pixels.
QIcon ResourceIcon(int id, int side);

}  // namespace controls
