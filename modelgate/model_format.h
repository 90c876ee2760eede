#pragma once

#include <string_view>

namespace modelgate {

enum class ModelFormat { Unknown, Iges, Step, Stl };

// The format named by the text after the last point of the whole path, without case; a path
// without a point is compared whole. "iges"/"igs", "step"/"stp", "stl".
ModelFormat FormatOfPath(std::string_view path);

}  // namespace modelgate
