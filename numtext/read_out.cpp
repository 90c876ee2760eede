#include "numtext/read_out.h"

#include "numtext/printf_text.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace app {

namespace {

constexpr int kMostDecimals = 9;

}  // namespace

void AppendReadOut(std::string& out, double value, int decimals)
{
    decimals = std::clamp(decimals, 0, kMostDecimals);
    if (std::isnan(value)) {
        value = 0.0;
    } else if (std::isinf(value)) {
        value = std::copysign(static_cast<double>(FLT_MAX), value);
    }
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10.0;
    }
    // The fraction is split off exactly, so a half that the value holds exactly (2.03125
    // to 4 decimals) is seen as one.
    const double whole = std::trunc(value);
    const double scaled = (value - whole) * scale;
    const double fraction = std::trunc(scaled + (scaled >= 0.0 ? 0.5 : -0.5));
    double rounded = whole + fraction / scale;
    if (rounded == 0.0) {
        rounded = 0.0;  // -0.0 compares equal: its sign goes
    }
    detail::appendFixed(out, rounded, decimals);
}

std::string ReadOut(double value, int decimals)
{
    std::string text;
    AppendReadOut(text, value, decimals);
    return text;
}

}  // namespace app
