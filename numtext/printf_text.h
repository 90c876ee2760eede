#pragma once

// The few printf conversions the number texts are defined by, written without the C
// library's locale: "%d", "%+d", "%.*d", "%+.*d" and "%.*f".

#include <string>

namespace app::detail {

// Appends value as "%.*d" (with plus: "%+.*d"): at least precision digits, zero-padded;
// precision 0 and value 0 give no digits at all (a plus sign is still written).
void appendInteger(std::string& out, long long value, int precision, bool plus);

// Appends value as "%.*f" with 0 <= decimals <= 9 (exactly rounded, like the C library).
void appendFixed(std::string& out, double value, int decimals);

}  // namespace app::detail
