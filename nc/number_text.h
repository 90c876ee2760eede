#pragma once

// Numbers of program words as the C library's atof and atoi read them in the "C"
// locale (leading spaces, a sign, digits with one point; the first byte that does not
// fit ends the number), without depending on the process locale. A number beyond the
// range of a float is no number at all: it would become an infinity in every record.

#include <optional>
#include <string_view>

namespace nc {

// The value of the longest number at the start of text; 0 when there is none (as atof).
// Nothing when it does not fit a finite float.
std::optional<float> ParseLeadingFloat(std::string_view text);

// The same for an integer (as atoi): nothing beyond the int range.
std::optional<int> ParseLeadingInt(std::string_view text);

}  // namespace nc
