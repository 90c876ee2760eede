#pragma once

// The counts the program statistics show: lines, empty lines, characters (bytes, so a
// double-byte character counts 2), spaces, and the longest and shortest line, all without
// the CR LF that ends each line.

#include "editor/model/program_text.h"

#include <cstdint>
#include <string>

namespace editor {

struct ProgramCounts {
    std::int64_t lines = 0;
    std::int64_t emptyLines = 0;
    std::int64_t characters = 0;
    std::int64_t spaces = 0;
    std::int64_t longest = 0;
    std::int64_t shortest = 0;  // 0 too when there are no lines
};

ProgramCounts CountProgram(const CProgramText& text);

// The value in decimal with a ',' before every third digit from the right ("-1,000").
std::string FormatWithThousands(std::int64_t value);

}  // namespace editor
