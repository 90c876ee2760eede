#pragma once

// Helpers for the values of settings files: cutting texts as a fixed Windows buffer
// would and printing floats (numbers are read by platform::leadingNumber).

#include <cstddef>
#include <string>
#include <string_view>

namespace settings::detail {

// At most bufferSize - 1 bytes of text, as a buffer of bufferSize characters holds them,
// but never ending between the two bytes of a GBK character.
std::string cutToBuffer(std::string_view text, std::size_t bufferSize);

// The shortest text without an exponent that reads back as the same float ("0.25",
// "-0.01", "0.0001").
std::string formatFloat(float value);

}  // namespace settings::detail
