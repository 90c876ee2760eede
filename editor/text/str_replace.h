#pragma once

// Putting a recorded text back over the bytes it replaced, in place (the undo of a
// replace-all restores each found text in its own case this way).

#include <string>
#include <string_view>

namespace editor {

// Replaces the bytes of oldText found at byte *pos of the NUL-terminated *line by
// newText, within the existing buffer, moves *pos past them and returns *line. Returns
// nullptr, changing nothing, when an argument is null, *pos is negative, the two texts
// differ in length (the buffer cannot grow here), or the bytes at *pos are not oldText.
char* m_StrReplaceB(char** line, const char* oldText, const char* newText, int* pos);

// The same on a line held in a std::string: false where the pointer form gives nullptr.
bool m_StrReplaceB(std::string& line, std::string_view oldText, std::string_view newText, int& pos);

}  // namespace editor
