#pragma once

// Numbers of program words as the C library's atof and atoi read them in the "C"
// locale (leading spaces, a sign, digits with one point; the first byte that does not
// fit ends the number), without depending on the process locale. A number beyond the
// range of a float is no number at all: it would become an infinity in every record.

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace nc {

// Up to this many significant digits and digits after the point, both the digits and the
// power of ten are exact in a double, so one division rounds as the full conversion does.
inline constexpr int kShortDecimalDigits = 15;

// The float of a decimal number written with at most kShortDecimalDigits significant
// digits (mantissa, the digits without the point) and fraction digits after the point.
inline float ShortDecimalValue(std::uint64_t mantissa, int fraction, bool negative)
{
    static constexpr double kPowers[kShortDecimalDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const float f = static_cast<float>(static_cast<double>(mantissa) / kPowers[fraction]);
    return negative ? -f : f;
}

// Eight bytes read at once, for the two helpers below: the caller's buffer has eight
// bytes from p on, whatever the text in them.
inline constexpr bool kEightDigitReads = std::endian::native == std::endian::little;

// How many of the eight bytes v (read from memory: the first in the low byte) are decimal
// digits before the first that is not.
inline int LeadingDigitCountOf(std::uint64_t v)
{
    // A digit's byte becomes 0..9, every other byte 10 or more; adding 0x76 sets the
    // high bit of those. A carry out of a byte comes only from one already marked.
    const std::uint64_t x = v ^ 0x3030303030303030ull;
    const std::uint64_t marked = ((x + 0x7676767676767676ull) | x) & 0x8080808080808080ull;
    return marked == 0 ? 8 : std::countr_zero(marked) / 8;
}

// The value of the count (1..8) digits that begin v, in a few multiplications.
inline std::uint64_t LeadingDigitsValueOf(std::uint64_t v, int count)
{
    // The digits to the top bytes, zeros before them: an eight-digit number. Bytes
    // after the digits may borrow in the subtraction; they are shifted out.
    v = (v - 0x3030303030303030ull) << (8 * (8 - count));
    v = v * 10 + (v >> 8);  // pairs of digits
    return (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32)))
            + (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32))))
               >> 32
           & 0xFFFFFFFFull;
}

// How many of the eight bytes from p on are decimal digits before the first that is not.
inline int LeadingDigitCount(const char* p)
{
    if constexpr (kEightDigitReads) {
        std::uint64_t v = 0;
        std::memcpy(&v, p, sizeof v);
        return LeadingDigitCountOf(v);
    } else {
        int n = 0;
        while (n < 8 && p[n] >= '0' && p[n] <= '9') {
            ++n;
        }
        return n;
    }
}

// The value of the count (1..8) digits at p.
inline std::uint64_t LeadingDigitsValue(const char* p, int count)
{
    if constexpr (kEightDigitReads) {
        std::uint64_t v = 0;
        std::memcpy(&v, p, sizeof v);
        return LeadingDigitsValueOf(v, count);
    } else {
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) {
            value = value * 10 + static_cast<std::uint64_t>(p[i] - '0');
        }
        return value;
    }
}

// The value of the longest number at the start of text; 0 when there is none (as atof).
// Nothing when it does not fit a finite float.
std::optional<float> ParseLeadingFloat(std::string_view text);

// The same for an integer (as atoi): nothing beyond the int range.
std::optional<int> ParseLeadingInt(std::string_view text);

}  // namespace nc
