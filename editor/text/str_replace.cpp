/*
 * Overwrites a recorded text at a known position with a text of the same length, once the bytes
 * there are checked to still be the old text. The pointer form writes in place and the string form
 * uses replace. Both move the position past the written bytes, so the next restore on the same
 * line starts after them.
 */
#include "editor/text/str_replace.h"

#include <cstring>

namespace editor {

char* m_StrReplaceB(char** line, const char* oldText, const char* newText, int* pos) {
  if (line == nullptr || *line == nullptr || oldText == nullptr || newText == nullptr || pos == nullptr ||
      *pos < 0)
    return nullptr;
  const std::size_t oldLength = std::strlen(oldText);
  if (std::strlen(newText) != oldLength) return nullptr;
  const std::size_t at = static_cast<std::size_t>(*pos);
  // Measured only as far as needed, so a position past the line's end is never read.
  const std::size_t needed = at + oldLength;
  std::size_t available = 0;
  while (available < needed && (*line)[available] != '\0') ++available;
  if (available < needed || std::memcmp(*line + at, oldText, oldLength) != 0) return nullptr;
  std::memcpy(*line + at, newText, oldLength);
  *pos = static_cast<int>(at + oldLength);
  return *line;
}

bool m_StrReplaceB(std::string& line, std::string_view oldText, std::string_view newText, int& pos) {
  if (pos < 0 || newText.size() != oldText.size()) return false;
  const std::size_t at = static_cast<std::size_t>(pos);
  // The length is checked by subtraction so that at plus the length cannot wrap.
  if (at > line.size() || line.size() - at < oldText.size() || line.compare(at, oldText.size(), oldText) != 0)
    return false;
  line.replace(at, oldText.size(), newText);
  pos = static_cast<int>(at + newText.size());
  return true;
}

}  // namespace editor
