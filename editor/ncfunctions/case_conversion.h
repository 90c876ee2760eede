#pragma once

// Upper and lower case of a whole program: only the single-byte letters change. A GBK
// character is stepped over as a whole, so a second byte that happens to be a letter
// keeps its value (and the character stays the same character).

#include "editor/model/program_text.h"

#include <string>

namespace editor::ncfunctions {

enum class LetterCase { Upper, Lower };

// Converts one line's bytes in place; true when a byte changed.
bool ConvertLineCase(std::string& line, LetterCase target);

// Converts every line; a line is written back only when it changed.
TextError ConvertCase(CProgramText& text, LetterCase target);

}  // namespace editor::ncfunctions
