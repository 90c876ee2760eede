#pragma once

// Where the caret may stand in a line of GBK bytes. The editor steps over bytes of 128 and
// above two at a time; on top of that rule, a GB2312 character (both bytes 0xA1 or above,
// as read from the start of the line) is never split.

#include <string_view>

namespace editor {

// True when a caret after byte column (column = index of the byte before the caret) stands
// between the two bytes of a GB2312 character.
bool SplitsGb2312(std::string_view text, int column);

}  // namespace editor
