#pragma once

// Byte tests the interpreter's scanners share; program text is GBK, so these look at
// ASCII only and leave every other byte alone.

#include <array>
#include <cstddef>
#include <string_view>

namespace nc {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A byte that can belong to a number word: digits, sign, decimal point. Read from a table:
// the scanners ask it of every byte of a program.
inline constexpr std::array<bool, 256> kNumberBytes = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view("0123456789+-.")) {
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}();
constexpr bool isNumberChar(char c) { return kNumberBytes[static_cast<unsigned char>(c)]; }

// Codes and markers are a few bytes: a loop from the back beats a library compare.
inline bool endsWith(std::string_view text, std::string_view tail)
{
    if (tail.empty() || tail.size() > text.size()) {
        return false;
    }
    const char* t = text.data() + text.size();
    for (std::size_t i = tail.size(); i > 0; --i) {
        if (*--t != tail[i - 1]) {
            return false;
        }
    }
    return true;
}

}  // namespace nc
