#include "numtext/format_number.h"

#include "numtext/printf_text.h"

#include <cfloat>
#include <cmath>

namespace app {

void FormatNumber(std::string& out, float value, int decimals) {
  out.clear();
  // 10 to the 10th no longer fits the 32-bit scale the rounding works with.
  if (decimals < 0 || decimals >= 10) return;
  if (std::isnan(value)) value = 0.0f;
  if (std::isinf(value)) value = value > 0.0f ? FLT_MAX : -FLT_MAX;

  long long scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const double v = value;
  const double whole = std::trunc(v);
  double scaled = (v - whole) * static_cast<double>(scale);
  scaled += scaled >= 0.0 ? 0.5 : -0.5;  // halves away from zero
  const double rounded = std::trunc(scaled);
  const float result = static_cast<float>(whole + rounded / static_cast<double>(scale));
  detail::appendFixed(out, result, decimals);
}

std::string FormatNumber(float value, int decimals) {
  std::string out;
  FormatNumber(out, value, decimals);
  return out;
}

}  // namespace app
