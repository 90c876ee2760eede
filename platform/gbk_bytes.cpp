#include "platform/gbk_bytes.h"

namespace platform {

std::string_view cutGbk(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) {
        return text;
    }
    // Walk whole characters from the start: only there is a lead byte known to be one.
    std::size_t pos = 0;
    while (pos < maxBytes) {
        const bool pair = pos + 1 < text.size() &&
                          isGbkPair(static_cast<unsigned char>(text[pos]), static_cast<unsigned char>(text[pos + 1]));
        const std::size_t width = pair ? 2 : 1;
        if (pos + width > maxBytes) {
            break;
        }
        pos += width;
    }
    return text.substr(0, pos);
}

}  // namespace platform
