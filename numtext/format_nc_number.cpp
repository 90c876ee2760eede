#include "numtext/format_nc_number.h"

#include "numtext/printf_text.h"
#include "numtext/typed_number.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace app {
namespace {

constexpr int kMaxIntegerDigits = 10;
constexpr int kMaxDecimalDigits = 9;

// The largest float below 2^31: a value the integer part can be taken from safely.
constexpr float kLargestIntegerFloat = 2147483520.0f;

// The value rounded to decimals as its printed text gives it, read back as a float.
float roundedThroughText(float value, int decimals) {
  char text[64];  // the value is within the 32-bit range here
  const auto printed = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                     std::chars_format::fixed, decimals);
  double back = 0.0;
  std::from_chars(text, printed.ptr, back);
  return static_cast<float>(back);
}

}  // namespace

void FormatNcNumber(std::string& out, float value, int integerDigits, int decimalDigits, bool leadZero,
                    bool trailZero, bool sign) {
  integerDigits = std::clamp(integerDigits, 0, kMaxIntegerDigits);
  decimalDigits = std::clamp(decimalDigits, 0, kMaxDecimalDigits);
  if (std::isnan(value)) value = 0.0f;
  value = std::clamp(value, -kLargestIntegerFloat, kLargestIntegerFloat);

  float v = std::clamp(roundedThroughText(value, decimalDigits), -kLargestIntegerFloat, kLargestIntegerFloat);
  // A value rounding to zero from below reads back as -0, whose fraction would print with
  // its own minus sign ("0-0."): zero is written unsigned.
  if (v == 0.0f) v = 0.0f;
  const int ip = static_cast<int>(v);  // toward zero
  float frac = v - static_cast<float>(ip);
  if (frac == 0.0f) frac = 0.0f;

  out.clear();
  if (v < 0.0f && ip == 0) out += '-';
  if (sign) {
    if (leadZero && v > 0.0f)
      detail::appendInteger(out, ip, integerDigits, true);
    else if (leadZero && v < 0.0f)
      detail::appendInteger(out, ip, integerDigits, false);
    else if (ip != 0)
      detail::appendInteger(out, ip, 1, true);
    else if (v > 0.0f)
      out += '+';
    else if (v == 0.0f)
      out += '0';
  } else {
    if (leadZero && v != 0.0f)
      detail::appendInteger(out, ip, integerDigits, false);
    else if (ip != 0)
      detail::appendInteger(out, ip, 1, false);
    else if (v == 0.0f)
      out += '0';
  }

  // The fraction's own text: "0.250" becomes ".250", then loses its trailing zeros.
  char text[32];
  const auto printed = std::to_chars(text, text + sizeof text, static_cast<double>(frac),
                                     std::chars_format::fixed, decimalDigits);
  std::string_view fraction(text, static_cast<std::size_t>(printed.ptr - text));
  if (v < 0.0f && !fraction.empty() && fraction.front() == '-') fraction.remove_prefix(1);
  while (!fraction.empty() && fraction.front() == '0') fraction.remove_prefix(1);
  if (!(trailZero && v != 0.0f))
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  out.append(fraction);
}

std::string FormatNcNumber(float value, int integerDigits, int decimalDigits, bool leadZero, bool trailZero,
                           bool sign) {
  std::string out;
  FormatNcNumber(out, value, integerDigits, decimalDigits, leadZero, trailZero, sign);
  return out;
}

void FormatNcNumberText(std::string& text, int integerDigits, int decimalDigits, bool leadZero, bool trailZero,
                        bool sign) {
  integerDigits = std::clamp(integerDigits, 0, kMaxIntegerDigits);
  decimalDigits = std::clamp(decimalDigits, 0, kMaxDecimalDigits);

  const std::string_view typed = ScanTypedNumber(text, true);
  if (typed.empty()) {
    text.assign("0.");
    return;
  }
  const std::size_t point = typed.find('.');
  const std::string_view integerPart = typed.substr(0, point);
  const bool negative = !integerPart.empty() && integerPart.front() == '-';
  long long value = LeadingIntegerValue(integerPart);

  // The fraction is rounded on its digits, in a buffer of its own.
  char fraction[kMaxDecimalDigits + 2];
  std::size_t fractionLength = 0;
  if (point != std::string_view::npos) {
    const std::string_view typedFraction = typed.substr(point + 1);
    if (typedFraction.size() > static_cast<std::size_t>(decimalDigits)) {
      // The first decimalDigits + 1 digits plus 5, printed back at that width: a longer
      // text means the rounding carried into the integer part.
      long long digits = 0;
      for (int i = 0; i <= decimalDigits; ++i) digits = digits * 10 + (typedFraction[i] - '0');
      std::string rounded;  // at most 11 characters: the small-string buffer
      detail::appendInteger(rounded, digits + 5, decimalDigits + 1, false);
      if (rounded.size() > static_cast<std::size_t>(decimalDigits) + 1) {
        value += negative ? -1 : 1;
        fractionLength = rounded.copy(fraction, static_cast<std::size_t>(decimalDigits), 1);
      } else {
        fractionLength = rounded.copy(fraction, static_cast<std::size_t>(decimalDigits), 0);
      }
    } else {
      fractionLength = typedFraction.copy(fraction, typedFraction.size());
    }
    while (fractionLength > 0 && fraction[fractionLength - 1] == '0') --fractionLength;
  }
  value = std::clamp<long long>(value, INT_MIN, INT_MAX);  // a carry at the limit stays there

  const bool nonZero = value != 0 || fractionLength != 0;
  if (trailZero && nonZero)
    while (fractionLength < static_cast<std::size_t>(decimalDigits)) fraction[fractionLength++] = '0';

  text.clear();
  if (value == 0 && negative && fractionLength != 0) text += '-';
  if (leadZero && nonZero) {
    detail::appendInteger(text, value, integerDigits, false);
  } else if (value != 0 || fractionLength == 0) {
    detail::appendInteger(text, value, 1, false);
  }
  // "%d." of 0 before a fraction loses its zero: "0.5" becomes ".5".
  text += '.';
  if (decimalDigits != 0 && fractionLength != 0) text.append(fraction, fractionLength);
  if (sign && nonZero && text.front() != '-') text.insert(text.begin(), '+');
}

}  // namespace app
