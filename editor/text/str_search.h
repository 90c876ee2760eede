#pragma once

// Finding a search text in a program line, as find and replace do. Lines are GBK: a
// match never starts on the second byte of a double-byte character, and without match
// case only the single-byte letters a-z and A-Z are taken as equal (a second byte that
// reads as a letter is compared exactly), so a search for "A" never finds half of a
// Chinese character.

#include <string_view>

namespace editor {

// Looks for pattern in text from byte position on: forward, the first match at or after
// position; backward, the last match at or before min(position, n - m). True with the
// match's byte index in position; false, leaving position as it was, when there is none,
// when either text is empty, the pattern is longer than the text, or the position is
// negative or beyond the text's length.
bool m_StrSearch(std::string_view text, std::string_view pattern, int& position, bool forward,
                 bool matchCase = true);

// True when pattern occurs at byte index at of text under the rule above (at itself is
// taken as the start of a character).
bool MatchesAt(std::string_view text, std::size_t at, std::string_view pattern, bool matchCase);

}  // namespace editor
