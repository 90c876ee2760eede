#include "nc/normalize_word.h"

#include "nc/byte_scan.h"
#include "platform/gbk.h"

namespace nc {
namespace {


}  // namespace

std::size_t NormalizeWordInPlace(char* data, std::size_t size)
{
    // Upper-case and drop spaces first, keeping each lead+trail pair whole: a trail
    // byte may fall in 'a'..'z' and must not change.
    std::size_t out = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (platform::isGbkLeadByte(static_cast<unsigned char>(c)) && i + 1 < size) {
            data[out++] = c;
            data[out++] = data[++i];
            continue;
        }
        if (c == ' ') {
            continue;
        }
        data[out++] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }

    // A '0' goes when a digit follows and it does not continue a number ("10", "1.05").
    // Comparing with the last byte kept is the same as looking again at the position
    // after a deletion.
    const std::size_t length = out;
    out = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = data[i];
        if (c == '0' && i + 1 < length && isDigit(data[i + 1])
            && (out == 0 || (!isDigit(data[out - 1]) && data[out - 1] != '.'))) {
            continue;
        }
        data[out++] = c;
    }
    return out;
}

std::string NormalizeWord(std::string_view text)
{
    std::string result(text);
    result.resize(NormalizeWordInPlace(result.data(), result.size()));
    return result;
}

}  // namespace nc
