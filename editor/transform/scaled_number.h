#pragma once

// Feed and spindle numbers scaled by a percentage, computed on the number's decimal
// digits (no float in between), so F333 at 150 % is F499. and F0.2 at 100 % stays F0.2.

#include <optional>
#include <string>
#include <string_view>

namespace editor {

enum class ScaledStyle {
    Feed,         // "1500." or, with decimals in the original, that many: "12.5"
    FeedAddZero,  // as Feed, but a whole number gets one zero decimal: "1500.0"
    Spindle,      // the whole number only: "1500"
};

// The text of the number at the start of run (sign, digits, one decimal separator; the
// first other byte ends it) times percent / 100, truncated toward zero on the number's
// own decimals; a product that would truncate to 0 gets the decimals it needs to show
// (Spindle excepted). Nothing when the number is 0 or has too many digits to scale
// exactly. point is the decimal separator written; it is read besides '.'.
std::optional<std::string> ScaleNumberText(std::string_view run, int percent, ScaledStyle style, char point);

// A whole value written in the style: 2000 -> "2000." (Feed), "2000.0", "2000".
std::string WholeNumberText(int value, ScaledStyle style, char point);

}  // namespace editor
