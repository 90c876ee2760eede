#include "numtext/normalize_number_text.h"

#include "numtext/printf_text.h"
#include "numtext/typed_number.h"

namespace app {

void NormalizeNumberText(std::string& text) {
  const std::string_view typed = ScanTypedNumber(text, true);
  const std::size_t point = typed.find('.');
  const std::string_view integerPart = typed.substr(0, point);
  const int value = LeadingIntegerValue(integerPart);

  std::string_view fraction;
  if (point != std::string_view::npos) {
    fraction = typed.substr(point + 1);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  }
  // The head is built apart, then put in front of the fraction, which stays where it is
  // in text: no allocation beyond what text already holds.
  char head[16];
  std::size_t headLength = 0;
  if (value == 0 && !integerPart.empty() && integerPart.front() == '-' && !fraction.empty()) head[headLength++] = '-';
  std::string digits;  // short enough for the small-string buffer
  detail::appendInteger(digits, value, 1, false);
  headLength += digits.copy(head + headLength, sizeof head - headLength - 1);
  head[headLength++] = '.';

  if (fraction.empty()) {
    text.assign(head, headLength);
    return;
  }
  const std::size_t fractionStart = static_cast<std::size_t>(fraction.data() - text.data());
  const std::size_t fractionLength = fraction.size();
  text.replace(0, fractionStart, head, headLength);
  text.resize(headLength + fractionLength);
}

void NormalizeIntegerText(std::string& text) {
  if (text.empty()) return;
  const int value = LeadingIntegerValue(ScanTypedNumber(text, false));
  text.clear();
  detail::appendInteger(text, value, 1, false);
}

}  // namespace app
