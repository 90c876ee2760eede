#pragma once

// Numbers at the start of a text as the C library's atof reads them in the "C" locale,
// without depending on the process locale: leading blanks, one sign, then the digits.

#include <cstddef>
#include <string_view>

namespace platform {

// Where the unsigned part of a leading number begins: after spaces and tabs and one sign.
struct NumberStart {
    std::size_t digits = 0;
    bool negative = false;
};
NumberStart scanNumberStart(std::string_view text);

// The number at the start of text as atof gives it (an exponent is read); 0 when there is
// none, an infinity when it is too large, 0 when it is too small for a double.
double leadingNumber(std::string_view text);

}  // namespace platform
