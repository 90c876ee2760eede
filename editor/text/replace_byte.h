#pragma once

// Swapping one byte for another throughout a text, in place: the decimal comma of a
// number or a program line becomes a point before the text is read as a number. ',' and
// '.' are never the trail byte of a GBK character, so the swap cannot split one.

#include <string>

namespace editor {

// Replaces every byte equal to (char)from by (char)to in the NUL-terminated text, up to
// its NUL, and returns text (nullptr for a null text). A from of 0 changes nothing.
char* Replace(char* text, int from, int to);

// The same on a std::string, over all its bytes.
void Replace(std::string& text, char from, char to);

}  // namespace editor
