#pragma once

// The ranges in which the tool dialogs and the tool-list import take a tool's dimension
// texts. A text counts by its leading number (atof): an empty or non-numeric text is 0 and
// so lies outside every range.

#include <array>
#include <string_view>

namespace tools {

// Diameters, the corner radius or taper top diameter, and the shank's and holder's cone
// heights: 0 < v < kDiameterLimit.
inline constexpr double kDiameterLimit = 10000;
// Tool lengths and the shank's and holder's total lengths: 0 < v < kLengthLimit.
inline constexpr double kLengthLimit = 50000;
// Cone angles in degrees: 0 < v < kAngleLimit.
inline constexpr double kAngleLimit = 90;

// The limits of a shank's or holder's dimensions: top diameter, bottom diameter, cone
// height, total length.
inline constexpr std::array<double, 4> kConeLimits{kDiameterLimit, kDiameterLimit, kDiameterLimit, kLengthLimit};

// 0 < atof(text) < limit.
bool inOpenRange(std::string_view text, double limit);

}  // namespace tools
