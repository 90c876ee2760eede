#include "tools/gbk_cut.h"

#include "platform/gbk.h"

namespace tools {
namespace {

constexpr bool isGbkTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

}  // namespace

std::string_view cutGbk(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) {
        return text;
    }
    // Walk whole characters from the start: only there is a lead byte known to be one.
    std::size_t pos = 0;
    while (pos < maxBytes) {
        const auto c = static_cast<unsigned char>(text[pos]);
        const bool pair = platform::isGbkLeadByte(c) && pos + 1 < text.size() &&
                          isGbkTrailByte(static_cast<unsigned char>(text[pos + 1]));
        const std::size_t width = pair ? 2 : 1;
        if (pos + width > maxBytes) {
            break;
        }
        pos += width;
    }
    return text.substr(0, pos);
}

}  // namespace tools
