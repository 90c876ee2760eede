#pragma once

#include <cstddef>
#include <string_view>

namespace tools {

// The longest prefix of text with at most maxBytes bytes that does not end between the
// lead and trail byte of a GBK character. Bytes that are not valid GBK count singly.
std::string_view cutGbk(std::string_view text, std::size_t maxBytes);

}  // namespace tools
