/*
 * Writes integers and fixed-point numbers as text without the C library's locale: integers digit
 * by digit from the end of a local buffer, doubles through std::to_chars in fixed form.
 */
#include "numtext/printf_text.h"

#include <charconv>

namespace app::detail {

void appendInteger(std::string& out, long long value, int precision, bool plus) {
  char digits[24];
  char* const end = digits + sizeof digits;
  char* first = end;
  // Negating in unsigned arithmetic keeps LLONG_MIN in range: its magnitude 2^63 fits where -value
  // would overflow.
  unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  while (magnitude != 0) {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  if (value < 0)
    out += '-';
  else if (plus)
    out += '+';
  const long long count = end - first;
  if (count < precision) out.append(static_cast<std::size_t>(precision - count), '0');
  out.append(first, end);
}

void appendFixed(std::string& out, double value, int decimals) {
  // Room for the largest double (309 digits), sign, point and nine decimals.
  char text[330];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  out.append(text, result.ptr);
}

}  // namespace app::detail
