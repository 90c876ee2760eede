/*
 * Reads a typed number field: one function finds how far the text still looks like a number, the
 * other turns its leading digits into an int clamped to the 32-bit range.
 */
#include "numtext/typed_number.h"

#include <climits>

namespace app {

std::string_view ScanTypedNumber(std::string_view text, bool allowPoint) {
  bool pointSeen = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') continue;
    // A sign counts only first: "1-2" scans as "1".
    if ((c == '-' || c == '+') && i == 0) continue;
    if (c == '.' && allowPoint && !pointSeen) {
      pointSeen = true;
      continue;
    }
    break;
  }
  return text.substr(0, i);
}

int LeadingIntegerValue(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  // Accumulate toward the limit of the sign so INT_MIN itself is reachable.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // Magnitude never exceeds limit, so the next multiply by 10 stays far inside long long;
    // "-99999999999" clamps to 2147483648 and returns INT_MIN.
    if (magnitude >= limit) {
      magnitude = limit;
      // Further digits cannot lower a saturated value.
    }
  }
  return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace app
