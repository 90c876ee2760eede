#include "nc/normalize_word.h"

#include "nc/byte_scan.h"
#include "platform/gbk.h"

namespace nc {

std::size_t NormalizeWordInto(const char* data, std::size_t size, char* out)
{
    // Upper-case and drop spaces, keeping each lead+trail pair whole: a trail byte may
    // fall in 'a'..'z' and must not change. A '0' goes when the next byte kept is a digit
    // and it does not continue a number ("10", "1.05"): it waits for that byte, and is
    // judged against the last byte written, which is what is left before it once the
    // zeros before it are gone.
    std::size_t n = 0;
    bool zeroWaits = false;
    auto put = [&](char c) {
        if (zeroWaits) {
            zeroWaits = false;
            const bool drop = isDigit(c) && (n == 0 || (!isDigit(out[n - 1]) && out[n - 1] != '.'));
            if (!drop) {
                out[n++] = '0';
            }
        }
        if (c == '0') {
            zeroWaits = true;
        } else {
            out[n++] = c;
        }
    };
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (platform::isGbkLeadByte(static_cast<unsigned char>(c)) && i + 1 < size) {
            put(c);
            ++i;
            put(data[i]);  // as it is
            continue;
        }
        if (c == ' ') {
            continue;
        }
        put((c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c);
    }
    if (zeroWaits) {
        out[n++] = '0';
    }
    return n;
}

std::size_t NormalizeWordInPlace(char* data, std::size_t size) { return NormalizeWordInto(data, size, data); }

std::string NormalizeWord(std::string_view text)
{
    std::string result(text);
    result.resize(NormalizeWordInPlace(result.data(), result.size()));
    return result;
}

}  // namespace nc
