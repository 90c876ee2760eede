#include "nc/normalize_word.h"

#include "nc/byte_scan.h"
#include "platform/gbk.h"

#include <array>

namespace nc {
namespace {

// What the loop must decide about a byte, in one table read: most bytes of a program
// (letters, digits but zero, signs, points) are written upper-cased, their entry being the
// byte to write; the others have a negative entry saying what to do. A NUL ends a program
// line; elsewhere it is written as any other byte.
constexpr short kSkipSpace = -1;
constexpr short kZero = -2;
constexpr short kGbkLead = -3;
constexpr short kNul = -4;

constexpr std::array<short, 256> makeByteTable()
{
    std::array<short, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        t[c] = c == ' '                        ? kSkipSpace
               : c == '0'                      ? kZero
               : c == 0                        ? kNul
               : platform::isGbkLeadByte(c)    ? kGbkLead
               : c >= 'a' && c <= 'z'          ? static_cast<short>(c - 'a' + 'A')
                                               : static_cast<short>(c);
    }
    return t;
}

constexpr std::array<short, 256> kByteTable = makeByteTable();

// Returns the length written; read receives the bytes read, short of size only when a
// NUL ended the text (stopAtNul).
template <bool stopAtNul>
std::size_t normalizeInto(const char* data, std::size_t size, char* out, std::size_t& read)
{
    // Upper-case and drop spaces, keeping each lead+trail pair whole: a trail byte may
    // fall in 'a'..'z' and must not change. A '0' goes when the next byte kept is a digit
    // and it does not continue a number ("10", "1.05"), judged against the last byte
    // written, which is what is left before it once the zeros before it are gone. Bytes
    // are only ever written at or before the one being read, so out may be data.
    std::size_t n = 0;
    auto putZero = [&](std::size_t next) {
        const bool continuesNumber = n > 0 && (isDigit(out[n - 1]) || out[n - 1] == '.');
        if (!continuesNumber) {
            while (next < size && data[next] == ' ') {
                ++next;
            }
            if (next < size && isDigit(data[next])) {
                return;  // a leading zero
            }
        }
        out[n++] = '0';
    };
    std::size_t i = 0;
    for (; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        const short entry = kByteTable[c];
        if (entry >= 0) {
            out[n++] = static_cast<char>(entry);
            continue;
        }
        if (entry == kSkipSpace) {
            continue;
        }
        if (entry == kZero) {
            putZero(i + 1);
            continue;
        }
        if (entry == kNul) {
            if (stopAtNul) {
                break;
            }
            out[n++] = '\0';
            continue;
        }
        // A lead byte: with its trail, as it is.
        out[n++] = static_cast<char>(c);
        if (i + 1 < size && !(stopAtNul && data[i + 1] == '\0')) {
            ++i;
            if (data[i] == '0') {
                putZero(i + 1);
            } else {
                out[n++] = data[i];
            }
        }
    }
    read = i;
    return n;
}

}  // namespace

std::size_t NormalizeWordInto(const char* data, std::size_t size, char* out)
{
    std::size_t read = 0;
    return normalizeInto<false>(data, size, out, read);
}

std::size_t NormalizeLineInto(const char* data, std::size_t size, char* out, std::size_t& read)
{
    return normalizeInto<true>(data, size, out, read);
}

std::size_t NormalizeWordInPlace(char* data, std::size_t size) { return NormalizeWordInto(data, size, data); }

std::string NormalizeWord(std::string_view text)
{
    std::string result(text);
    result.resize(NormalizeWordInPlace(result.data(), result.size()));
    return result;
}

}  // namespace nc
