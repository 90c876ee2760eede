#pragma once

// Removing bytes from an editor line in place. Bytes, not characters: keeping a GBK
// lead and trail byte together is the caller's job.

#include <string>

namespace editor {

// Removes count bytes starting at byte index of the NUL-terminated line, moving the rest
// (with the line's CR LF and NUL) forward within the same buffer, and returns line.
// Returns nullptr, changing nothing, when line is null, index or count is negative, or the
// range reaches past the end of the text. A count of 0 changes nothing.
char* m_StrDelete(char* line, int index, int count);

// The same on a line held in a std::string (which keeps its storage): false, changing
// nothing, where the pointer form gives nullptr.
bool m_StrDelete(std::string& line, int index, int count);

}  // namespace editor
