#include "nc/normalize_word.h"

#include "nc/byte_scan.h"
#include "platform/gbk.h"

#include <array>

namespace nc {
namespace {

// What the loop must decide about a byte. Most bytes of a program (letters, digits but
// zero, signs, points) are copied upper-cased with nothing to decide: one table read. A
// NUL ends a program line; elsewhere it is copied as any other byte.
enum ByteAction : unsigned char { kCopy, kSkipSpace, kZero, kGbkLead, kNul };

struct ByteTables {
    std::array<ByteAction, 256> action{};
    std::array<char, 256> upper{};
};

constexpr ByteTables makeByteTables()
{
    ByteTables t;
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        t.upper[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        t.action[c] = c == ' '                        ? kSkipSpace
                      : c == '0'                      ? kZero
                      : c == 0                        ? kNul
                      : platform::isGbkLeadByte(c)    ? kGbkLead
                                                      : kCopy;
    }
    return t;
}

constexpr ByteTables kByteTables = makeByteTables();

// Returns the length written; read receives the bytes read, short of size only when a
// NUL ended the text (stopAtNul).
template <bool stopAtNul>
std::size_t normalizeInto(const char* data, std::size_t size, char* out, std::size_t& read)
{
    // Upper-case and drop spaces, keeping each lead+trail pair whole: a trail byte may
    // fall in 'a'..'z' and must not change. A '0' goes when the next byte kept is a digit
    // and it does not continue a number ("10", "1.05"): it waits for that byte, and is
    // judged against the last byte written, which is what is left before it once the
    // zeros before it are gone.
    std::size_t n = 0;
    bool zeroWaits = false;
    auto continuesNumber = [&] { return n > 0 && (isDigit(out[n - 1]) || out[n - 1] == '.'); };
    auto put = [&](char c) {
        if (zeroWaits) {
            zeroWaits = false;
            const bool drop = isDigit(c) && !continuesNumber();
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
    std::size_t i = 0;
    for (; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        const ByteAction action = kByteTables.action[c];
        if (!zeroWaits) {
            // A zero after a digit or a point stays whatever follows: "10.", "1.05".
            if (action == kCopy || (action == kZero && continuesNumber())) {
                out[n++] = kByteTables.upper[c];
                continue;
            }
        }
        if (action == kSkipSpace) {
            continue;
        }
        if (stopAtNul && action == kNul) {
            break;
        }
        if (action == kGbkLead && i + 1 < size && !(stopAtNul && data[i + 1] == '\0')) {
            put(static_cast<char>(c));
            ++i;
            put(data[i]);  // as it is
            continue;
        }
        put(kByteTables.upper[c]);
    }
    if (zeroWaits) {
        out[n++] = '0';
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
