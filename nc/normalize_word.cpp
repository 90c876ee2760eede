#include "nc/normalize_word.h"

#include "nc/byte_scan.h"
#include "platform/gbk.h"

#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr bool continuesNumber(char c) { return isDigit(c) || c == '.'; }

#if defined(__SSE2__)
constexpr std::size_t kChunk = 16;

// How many of the 16 bytes from data on are written as they are read, all 16 copied to
// out. The first byte that may not be is left to the byte loop: one below '!' (a space, a
// NUL, a control byte) or above 'Z' (a lower-case letter) or above ASCII, and a '0' that
// may lead a number: not behind a digit or point (for the first: afterNumber, the byte
// written before continues a number) and before a digit or one of the bytes below '!'.
// A '0' behind a copied digit or point continues a number and stays, as the byte loop has
// it; one before any other byte stays too.
inline std::size_t copyPlainBytes(const char* data, char* out, bool afterNumber)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
    const auto bytes = [](int c) { return _mm_set1_epi8(static_cast<char>(c)); };
    // Signed compares: bytes above ASCII are negative.
    const __m128i low = _mm_cmplt_epi8(v, bytes('!'));
    const __m128i high = _mm_cmpgt_epi8(v, bytes('Z'));
    // '0'..'9' moved to the bottom of the signed range: the only bytes below its eleventh.
    const __m128i digit = _mm_cmplt_epi8(_mm_add_epi8(v, bytes(0x80 - '0')), bytes(-0x80 + 10));
    const __m128i first = _mm_cvtsi32_si128(afterNumber ? 0xFF : 0);
    const __m128i afterNumberByte =
        _mm_or_si128(_mm_slli_si128(_mm_or_si128(digit, _mm_cmpeq_epi8(v, bytes('.'))), 1), first);
    // The last byte's next one is not read: as if it were a digit.
    const __m128i beforeDigit =
        _mm_or_si128(_mm_srli_si128(_mm_or_si128(digit, low), 1), _mm_slli_si128(bytes(-1), 15));
    const __m128i leadingZero =
        _mm_and_si128(_mm_cmpeq_epi8(v, bytes('0')), _mm_andnot_si128(afterNumberByte, beforeDigit));
    const __m128i stops = _mm_or_si128(_mm_or_si128(low, high), leadingZero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
    return static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(_mm_movemask_epi8(stops)) | 1u << kChunk));
}
#endif

// Returns the length written; read receives the bytes read, short of size only when a
// NUL ended the text (stopAtNul). With stopAtNul out must not overlap data: runs of bytes
// written as they are read are copied 16 at a time, and the copy writes beyond the run.
template <bool stopAtNul>
std::size_t normalizeInto(const char* data, std::size_t size, char* out, std::size_t& read)
{
    // Upper-case and drop spaces, keeping each lead+trail pair whole: a trail byte may
    // fall in 'a'..'z' and must not change. A '0' goes when the next byte kept is a digit
    // and it does not continue a number ("10", "1.05"), judged against the last byte
    // written, which is what is left before it once the zeros before it are gone. Bytes
    // are only ever written at or before the one being read, so out may be data
    // (without stopAtNul).
    std::size_t n = 0;
    auto putZero = [&](std::size_t next) {
        if (!(n > 0 && continuesNumber(out[n - 1]))) {
            while (next < size && data[next] == ' ') {
                ++next;
            }
            if (next < size && isDigit(data[next])) {
                return;  // a leading zero
            }
        }
        out[n++] = '0';
    };
    // One byte at i (a lead byte with its trail); false at a NUL that ends the line.
    std::size_t i = 0;
    auto step = [&] {
        const auto c = static_cast<unsigned char>(data[i]);
        const short entry = kByteTable[c];
        ++i;
        if (entry >= 0) {
            out[n++] = static_cast<char>(entry);
        } else if (entry == kSkipSpace) {
        } else if (entry == kZero) {
            putZero(i);
        } else if (entry == kNul) {
            if (stopAtNul) {
                --i;
                return false;
            }
            out[n++] = '\0';
        } else if (entry == kGbkLead) {
            out[n++] = static_cast<char>(c);
            if (i < size && !(stopAtNul && data[i] == '\0')) {
                if (data[i] == '0') {
                    putZero(i + 1);
                } else {
                    out[n++] = data[i];
                }
                ++i;
            }
        }
        return true;
    };
#if defined(__SSE2__)
    if constexpr (stopAtNul) {
        // n <= i: the 16 bytes written fit in out's size bytes.
        while (size - i >= kChunk) {
            const std::size_t copied = copyPlainBytes(data + i, out + n, n > 0 && continuesNumber(out[n - 1]));
            n += copied;
            i += copied;
            if (copied < kChunk && !step()) {
                read = i;
                return n;
            }
        }
    }
#endif
    while (i < size && step()) {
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
