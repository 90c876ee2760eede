#pragma once

// Byte tests the interpreter's scanners share; program text is GBK, so these look at
// ASCII only and leave every other byte alone.

#include <array>
#include <bit>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nc {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A byte that can belong to a number word: digits, sign, decimal point. Read from a table:
// the scanners ask it of every byte of a program.
inline constexpr std::array<bool, 256> kNumberBytes = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view("0123456789+-.")) {
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}();
constexpr bool isNumberChar(char c) { return kNumberBytes[static_cast<unsigned char>(c)]; }

// How many bytes from p on are number bytes, up to the first that is not. Sixteen bytes
// are read at a time: the caller's buffer has them from every byte it may ask about on,
// and a byte that is no number byte within them.
inline int numberBytesFrom(const char* p)
{
#if defined(__SSE2__)
    for (int count = 0;; p += 16, count += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto bytes = [](int c) { return _mm_set1_epi8(static_cast<char>(c)); };
        // '0'..'9' moved to the bottom of the signed range: the only bytes below its eleventh.
        const __m128i digit = _mm_cmplt_epi8(_mm_add_epi8(v, bytes(0x80 - '0')), bytes(-0x80 + 10));
        const __m128i number = _mm_or_si128(_mm_or_si128(digit, _mm_cmpeq_epi8(v, bytes('.'))),
                                            _mm_or_si128(_mm_cmpeq_epi8(v, bytes('-')), _mm_cmpeq_epi8(v, bytes('+'))));
        if (const auto others = ~static_cast<unsigned>(_mm_movemask_epi8(number)) & 0xFFFFu; others != 0) {
            return count + std::countr_zero(others);
        }
    }
#else
    int count = 0;
    while (isNumberChar(p[count])) {
        ++count;
    }
    return count;
#endif
}

// Codes and markers are a few bytes: a loop from the back beats a library compare.
inline bool endsWith(std::string_view text, std::string_view tail)
{
    if (tail.empty() || tail.size() > text.size()) {
        return false;
    }
    const char* t = text.data() + text.size();
    for (std::size_t i = tail.size(); i > 0; --i) {
        if (*--t != tail[i - 1]) {
            return false;
        }
    }
    return true;
}

}  // namespace nc
