#pragma once

#include <string_view>

namespace controls {

// Whether the OpenGL extension string names the extension: the name is looked for at
// every position, ignoring case (a longer name that starts with it counts as found).
bool hasGlExtension(std::string_view extensions, std::string_view name);

}  // namespace controls
