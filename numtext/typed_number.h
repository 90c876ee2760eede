#pragma once

// Reading what the user typed into a number field: the accepted head of the text and its
// integer value.

#include <string_view>

namespace app {

// The longest head of text made of an optional leading '+' or '-', digits and (when
// allowPoint) at most one '.'; the text is cut before the first other character (a second
// point, a letter, a space, a sign after the start).
std::string_view ScanTypedNumber(std::string_view text, bool allowPoint);

// The value of the leading digits after an optional sign, 0 when there are none. A digit
// run beyond the 32-bit range gives the nearest limit instead of wrapping around.
int LeadingIntegerValue(std::string_view text);

}  // namespace app
