/*
 * Parses the leading number of a program word into a float or an int as atof and atoi would, but
 * returns nothing for values the target type cannot hold. ParseLeadingFloat tries an exact
 * shortcut through ShortDecimalValue first, and otherwise converts with from_chars to a double and
 * then checks the float range.
 */
#include "nc/number_text.h"

#include "nc/byte_scan.h"
#include "platform/number_scan.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <system_error>

namespace nc {

std::optional<float> ParseLeadingFloat(std::string_view text)
{
    const auto [start, negative] = platform::scanNumberStart(text);
    std::size_t i = start;
    // digits [. digits]: the part from_chars is given, without the sign.
    const std::size_t begin = i;
    bool digits = false;
    bool nonZeroBeforePoint = false;
    while (i < text.size() && isDigit(text[i])) {
        digits = true;
        nonZeroBeforePoint = nonZeroBeforePoint || text[i] != '0';
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            digits = true;
            ++i;
        }
    }
    // With no digit on either side of the point (a lone sign or point), the result is 0, as atof
    // gives.
    if (!digits) {
        return 0.0f;
    }
    {
        std::uint64_t mantissa = 0;
        int count = 0;
        int fraction = 0;
        bool afterPoint = false;
        // count starts only at the first non-zero digit, so leading zeros cost nothing. For
        // example, "-12.5" gives mantissa 125, count 3 and fraction 1, so 125 / 10 and then -12.5.
        // The loop ends once count passes the limit, which keeps mantissa below 10^16.
        for (std::size_t k = begin; k < i && count <= kShortDecimalDigits; ++k) {
            if (text[k] == '.') {
                afterPoint = true;
                continue;
            }
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[k] - '0');
            count += mantissa != 0 ? 1 : 0;
            fraction += afterPoint ? 1 : 0;
        }
        if (count <= kShortDecimalDigits && fraction <= kShortDecimalDigits) {
            return ShortDecimalValue(mantissa, fraction, negative);
        }
    }
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + i, value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // A range error with a non-zero digit before the point is an overflow; otherwise every
        // digit lies after the point and the value underflowed.
        if (nonZeroBeforePoint) {
            return std::nullopt;
        }
        value = 0.0;  // too small for a double: atof gives 0
    } else if (ec != std::errc()) {
        return 0.0f;
    }
    if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        return std::nullopt;
    }
    const float f = static_cast<float>(value);
    return negative ? -f : f;
}

std::optional<int> ParseLeadingInt(std::string_view text)
{
    const auto [start, negative] = platform::scanNumberStart(text);
    std::size_t i = start;
    long long value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping just past INT_MAX + 1 keeps long digit runs from overflowing long long, yet
        // lets "-2147483648" through to become INT_MIN; "2147483648" is refused below.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

}  // namespace nc
