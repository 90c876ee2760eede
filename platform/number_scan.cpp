#include "platform/number_scan.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace platform {

NumberStart scanNumberStart(std::string_view text)
{
    NumberStart start;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        start.negative = text[i] == '-';
        ++i;
    }
    start.digits = i;
    return start;
}

double leadingNumber(std::string_view text)
{
    const NumberStart start = scanNumberStart(text);
    const std::size_t i = start.digits;
    // from_chars takes no sign of its own here, and no hexadecimal or special values.
    if (i >= text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) {
        return 0.0;
    }
    double value = 0.0;
    const auto [ptr, ec] =
        std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero, as strtod gives them.
        const std::string_view rest = text.substr(i);
        const std::size_t e = rest.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < rest.size() && rest[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc{}) {
        return 0.0;
    }
    return start.negative ? -value : value;
}

}  // namespace platform
