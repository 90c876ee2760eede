#pragma once

#include <string_view>

namespace settings {

// Values that depend on the unit of measure live in one section per unit, in every
// settings file that has such values.
constexpr std::string_view unitSection(bool metric) { return metric ? "MetricCutting" : "EnglishCutting"; }

// The unit's small length: 0.001 mm, or 0.001 inch expressed in single precision.
constexpr float smallLength(bool metric) { return metric ? 0.001f : static_cast<float>(0.001 / 25.4); }

}  // namespace settings
