#pragma once

// A value printed with a fixed number of decimals, halves rounded away from zero:
// (2.345, 2) -> "2.35", (-2.345, 2) -> "-2.35", (7.5, 0) -> "8". Decimals below 0 or of
// 10 and more give the empty text. Infinite values print as the largest float of their
// sign, NaN as 0.

#include <string>

namespace app {

std::string FormatNumber(float value, int decimals);

// The same into out, reusing its storage.
void FormatNumber(std::string& out, float value, int decimals);

}  // namespace app
