#include "settings/value_text.h"

#include "platform/gbk_bytes.h"

#include <array>
#include <charconv>

namespace settings::detail {

std::string cutToBuffer(std::string_view text, std::size_t bufferSize)
{
    const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
    return std::string(platform::cutGbk(text, limit));
}

std::string formatFloat(float value)
{
    std::array<char, 64> buffer{};
    // Fixed, as the texts the settings pages show: 0.0001 stays "0.0001", not "1e-04".
    const auto [ptr, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    return std::string(buffer.data(), ec == std::errc{} ? ptr : buffer.data());
}

}  // namespace settings::detail
