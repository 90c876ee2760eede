#pragma once

// The text replacements of the Replace dialog and of the undo and redo of replace all.
// Each gives the new text, or nothing when the text stays as it is (nothing matched, an
// argument ruled it out, or memory ran out: the line then keeps its old text).
// Occurrences are found as m_StrSearch finds them: never from the second byte of a
// double-byte character, and without case only for the single-byte letters.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// Replaces every occurrence of search, left to right and not overlapping, and adds the
// number replaced to count. The replacement is inserted as it is.
std::optional<std::string> ReplaceAllInText(std::string_view text, std::string_view search,
                                            std::string_view replacement, int& count);
std::optional<std::string> ReplaceAllInTextNoCase(std::string_view text, std::string_view search,
                                                  std::string_view replacement, int& count);

// The same, giving the byte index in text of each occurrence replaced (replace all
// records them for its undo); positions is emptied first.
std::optional<std::string> ReplaceAllOccurrences(std::string_view text, std::string_view search,
                                                 std::string_view replacement, bool matchCase,
                                                 std::vector<int>& positions);

// The bytes [from, to) of text replaced by replacement; nothing for an empty text or
// when to < from or either lies beyond the text's end.
std::optional<std::string> ReplaceRange(std::string_view text, int from, int to, std::string_view replacement);

}  // namespace editor
