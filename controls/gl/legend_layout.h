#pragma once

// The colour legend's layout: a bar 25 pixels wide and 300 tall, colour 0 at the top,
// each value labelled at its colour's height.

#include <string>

namespace controls {

inline constexpr int kLegendBarWidth = 25;
inline constexpr int kLegendBarHeight = 300;
// Glyphs exist only for the characters labels use: '+' (43) to '9' (57).
inline constexpr char kFirstGlyph = '+';
inline constexpr char kLastGlyph = '9';
inline constexpr int kGlyphCount = kLastGlyph - kFirstGlyph + 1;

// Vertical distance between neighbouring colours.
float legendStep(int count);
// "+1.500" for values above 0, "0.000" or "-2.000" otherwise.
std::string legendLabel(float value);

}  // namespace controls
