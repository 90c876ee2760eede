#pragma once

// The text of an NC address value in the NC number format of the general settings: the
// number of integer digits (used with leadZero), the number of decimal digits, leading
// zeros, trailing zeros and an explicit plus sign. The settings store the digit counts
// minus 1; callers pass the counts themselves (1 to 5). Counts are kept within 0..10
// integer and 0..9 decimal digits, so the text stays short.

#include <string>

namespace app {

// A value: (12.345, 2, 2) -> "12.35"; (0.5, 2, 3, leadZero) -> "00.5";
// (1.5, 2, 3, leadZero, sign) -> "+01.5"; (7.6, 2, 0) -> "8" (no point without decimals).
// Values beyond the 32-bit integer range give its limits; NaN gives 0.
std::string FormatNcNumber(float value, int integerDigits, int decimalDigits, bool leadZero,
                           bool trailZero, bool sign);
void FormatNcNumber(std::string& out, float value, int integerDigits, int decimalDigits,
                    bool leadZero, bool trailZero, bool sign);

// A typed number text, in place, rounded on its digits (no float in between):
// "1.235" (2, 2) -> "1.24", "-1.999" (2, 2) -> "-2.", "2.5" (2, 0) -> "3.",
// "5" (2, 3, leadZero, sign) -> "+05.", "" -> "0.".
void FormatNcNumberText(std::string& text, int integerDigits, int decimalDigits, bool leadZero,
                        bool trailZero, bool sign);

}  // namespace app
