#include "settings/value_text.h"

#include "platform/gbk_bytes.h"

#include <array>
#include <charconv>
#include <limits>

namespace settings::detail {

std::string cutToBuffer(std::string_view text, std::size_t bufferSize)
{
    const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
    return std::string(platform::cutGbk(text, limit));
}

double leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars takes no sign of its own here, and no hexadecimal or special values.
    if (i >= text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) {
        return 0.0;
    }
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value,
                                           std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero, as strtod gives them.
        const std::string_view rest = text.substr(i);
        const std::size_t e = rest.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < rest.size() && rest[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc{}) {
        return 0.0;
    }
    return negative ? -value : value;
}

std::string formatFloat(float value)
{
    std::array<char, 64> buffer{};
    const auto [ptr, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), ec == std::errc{} ? ptr : buffer.data());
}

}  // namespace settings::detail
