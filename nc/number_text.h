#pragma once

// Numbers of program words as the C library's atof and atoi read them in the "C"
// locale (leading spaces, a sign, digits with one point; the first byte that does not
// fit ends the number), without depending on the process locale. A number beyond the
// range of a float is no number at all: it would become an infinity in every record.

#include <cstdint>
#include <optional>
#include <string_view>

namespace nc {

// Up to this many significant digits and digits after the point, both the digits and the
// power of ten are exact in a double, so one division rounds as the full conversion does.
inline constexpr int kShortDecimalDigits = 15;

// The float of a decimal number written with at most kShortDecimalDigits significant
// digits (mantissa, the digits without the point) and fraction digits after the point.
inline float ShortDecimalValue(std::uint64_t mantissa, int fraction, bool negative)
{
    static constexpr double kPowers[kShortDecimalDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const float f = static_cast<float>(static_cast<double>(mantissa) / kPowers[fraction]);
    return negative ? -f : f;
}

// The value of the longest number at the start of text; 0 when there is none (as atof).
// Nothing when it does not fit a finite float.
std::optional<float> ParseLeadingFloat(std::string_view text);

// The same for an integer (as atoi): nothing beyond the int range.
std::optional<int> ParseLeadingInt(std::string_view text);

}  // namespace nc
