/*
 * Scales the number at the start of a text run by a percentage using exact integer arithmetic, and
 * writes whole values in the same styles. readDecimal turns the text into an integer of digits
 * plus a count of decimals. ScaleNumberText multiplies that integer by the percent in 128 bits,
 * divides by 100, then splits the result at the point by a power of ten and writes it with
 * appendUnsigned.
 */
#include "editor/transform/scaled_number.h"

#include "nc/byte_scan.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace editor {
namespace {

// Digits a 64-bit mantissa holds for sure.
constexpr int kMaxDigits = 18;
// Decimals a small product may gain so that it is not written as 0.
constexpr int kMaxExtraDecimals = 9;
constexpr unsigned kPercent = 100;

using Wide = unsigned __int128;

// The number as an integer and the count of digits after its point, e.g. "-12.50" is negative,
// 1250 and 2.
struct Decimal {
    bool negative = false;
    std::uint64_t digits = 0;  // the number without its point
    int decimals = 0;
};

std::optional<Decimal> readDecimal(std::string_view run, char point)
{
    Decimal d;
    std::size_t i = 0;
    if (i < run.size() && (run[i] == '+' || run[i] == '-')) {
        d.negative = run[i] == '-';
        ++i;
    }
    // Counts digits only from the first non-zero one on, so the leading zeros of "0.0005" do not
    // count against kMaxDigits; a 19th significant digit gives nothing. Only the first point
    // (point or '.') is taken, and a second one ends the number like any other non-digit.
    int significant = 0;
    bool afterPoint = false;
    for (; i < run.size(); ++i) {
        if ((run[i] == point || run[i] == '.') && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (!nc::isDigit(run[i])) {
            break;
        }
        d.digits = d.digits * 10 + static_cast<std::uint64_t>(run[i] - '0');
        significant += d.digits != 0 ? 1 : 0;
        d.decimals += afterPoint ? 1 : 0;
        if (significant > kMaxDigits) {
            return std::nullopt;
        }
    }
    return d;
}

Wide powerOfTen(int n)
{
    Wide p = 1;
    while (n-- > 0) {
        p *= 10;
    }
    return p;
}

void appendUnsigned(std::string& out, std::uint64_t value)
{
    char text[24];
    const auto printed = std::to_chars(text, text + sizeof text, value);
    out.append(text, printed.ptr);
}

}  // namespace

std::optional<std::string> ScaleNumberText(std::string_view run, int percent, ScaledStyle style, char point)
{
    const std::optional<Decimal> d = readDecimal(run, point);
    if (!d || d->digits == 0) {
        return std::nullopt;
    }
    // Taken in unsigned arithmetic, so the most negative int still gives its magnitude.
    const std::uint64_t factor = percent < 0 ? 0 - static_cast<std::uint64_t>(percent) : static_cast<std::uint64_t>(percent);
    const Wide product = static_cast<Wide>(d->digits) * factor;
    int decimals = d->decimals;
    // F333 at 150: product 49950, scaled 499, unit 1, so Feed writes "499." and Spindle "499".
    Wide scaled = product / kPercent;
    if (style != ScaledStyle::Spindle) {
        // 1 at 50 %: product 50 truncates to 0, so one extra decimal gives 500 / 100 = 5 and the
        // text "0.5".
        for (int extra = 1; scaled == 0 && product != 0 && extra <= kMaxExtraDecimals; ++extra) {
            decimals = d->decimals + extra;
            scaled = product * powerOfTen(extra) / kPercent;
        }
    }
    const Wide unit = powerOfTen(decimals);
    const Wide whole = scaled / unit;
    // A number with many digits at a large percent can leave more than 64 bits before the point.
    if (whole > std::numeric_limits<std::uint64_t>::max()) {
        return std::nullopt;
    }
    std::string out;
    const bool negative = d->negative != (percent < 0);
    // A product that writes as zero gets no sign, so the text is never "-0" or "-0.".
    if (negative && (style == ScaledStyle::Spindle ? whole != 0 : scaled != 0)) {
        out += '-';
    }
    appendUnsigned(out, static_cast<std::uint64_t>(whole));
    if (style == ScaledStyle::Spindle) {
        return out;
    }
    out += point;
    if (decimals > 0) {
        std::string fraction;
        appendUnsigned(fraction, static_cast<std::uint64_t>(scaled % unit));
        // Pads the fraction to its decimals: scaled 5 with 2 decimals writes "0.05".
        out.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
        out += fraction;
    } else if (style == ScaledStyle::FeedAddZero) {
        out += '0';
    }
    return out;
}

std::string WholeNumberText(int value, ScaledStyle style, char point)
{
    char text[16];
    const auto printed = std::to_chars(text, text + sizeof text, value);
    std::string out(text, printed.ptr);
    if (style == ScaledStyle::Feed) {
        out += point;
    } else if (style == ScaledStyle::FeedAddZero) {
        out += point;
        out += '0';
    }
    return out;
}

}  // namespace editor
