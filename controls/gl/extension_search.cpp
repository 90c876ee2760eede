/*
 * Case-insensitive search of an OpenGL extension string that compares the name at each starting
 * offset in turn.
 */
#include "controls/gl/extension_search.h"

#include <cctype>

namespace controls {

bool hasGlExtension(std::string_view extensions, std::string_view name)
{
    // Empty input, or a name longer than the string, can never match, so the scan is skipped.
    if (extensions.empty() || name.empty() || name.size() > extensions.size()) {
        return false;
    }
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    for (std::size_t at = 0; at + name.size() <= extensions.size(); ++at) {
        std::size_t i = 0;
        while (i < name.size() && lower(extensions[at + i]) == lower(name[i])) {
            ++i;
        }
        if (i == name.size()) {
            return true;
        }
    }
    return false;
}

}  // namespace controls
