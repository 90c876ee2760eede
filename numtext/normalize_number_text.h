#pragma once

// Cleaning up the text of a numeric edit field in place, before its value is used.
// Texts are single-byte: digits, '+', '-' and '.'.

#include <string>

namespace app {

// Always leaves a decimal point: "" -> "0.", "12.000" -> "12.", "007.10" -> "7.1",
// "-.5" -> "-0.5", "-0.0" -> "0.", "1.2.3" -> "1.2", "1e5" -> "1.", "abc" -> "0.".
void NormalizeNumberText(std::string& text);

// An empty text stays empty; otherwise the integer value: "12.7" -> "12", "+5" -> "5",
// "-" -> "0", "abc" -> "0".
void NormalizeIntegerText(std::string& text);

}  // namespace app
