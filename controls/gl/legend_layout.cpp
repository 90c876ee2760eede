/*
 * Works out the legend's spacing between colour stops and formats each value as a fixed
 * three-decimal label.
 */
#include "controls/gl/legend_layout.h"

#include <charconv>

namespace controls {

float legendStep(int count)
{
    // Five colours give 300 / 4 = 75 pixels; a count of one or less returns the full 300.
    return count > 1 ? static_cast<float>(kLegendBarHeight) / static_cast<float>(count - 1)
                     : static_cast<float>(kLegendBarHeight);
}

std::string legendLabel(float value)
{
    char buffer[64];
    char* out = buffer;
    if (value > 0.0f) {
        *out++ = '+';
    }
    const auto result = std::to_chars(out, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, 3);
    std::string text(buffer, result.ptr);
    return text;
}

}  // namespace controls
