/*
 * Maps a path's extension to a model format, lowering ASCII letters only, so the match ignores
 * case.
 */
#include "modelgate/model_format.h"

#include <string>

namespace modelgate {

ModelFormat FormatOfPath(std::string_view path)
{
    // A point in a folder name counts too: "/a.b/file" yields "b/file", which matches no format.
    const auto point = path.find_last_of('.');
    const std::string_view extension = point == std::string_view::npos ? path : path.substr(point + 1);
    std::string lower(extension);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (lower == "iges" || lower == "igs") {
        return ModelFormat::Iges;
    }
    if (lower == "step" || lower == "stp") {
        return ModelFormat::Step;
    }
    if (lower == "stl") {
        return ModelFormat::Stl;
    }
    return ModelFormat::Unknown;
}

}  // namespace modelgate
