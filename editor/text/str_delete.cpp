/*
 * Deletes a byte range from a line, either by shifting a C buffer in place with memmove or by
 * erasing from a std::string. Both forms check the range against the text's length before changing
 * anything.
 */
#include "editor/text/str_delete.h"

#include <cstring>

namespace editor {

char* m_StrDelete(char* line, int index, int count) {
  if (line == nullptr || index < 0 || count < 0) return nullptr;
  const std::size_t length = std::strlen(line);
  const std::size_t from = static_cast<std::size_t>(index);
  const std::size_t removed = static_cast<std::size_t>(count);
  // The test is written as a subtraction, so a huge count cannot wrap the sum. For example, with
  // length 5, index 2 and count 3, bytes 2 to 4 go and the NUL moves to byte 2.
  if (from > length || removed > length - from) return nullptr;
  // The tail and its NUL move forward over the removed bytes.
  std::memmove(line + from, line + from + removed, length - from - removed + 1);
  return line;
}

bool m_StrDelete(std::string& line, int index, int count) {
  if (index < 0 || count < 0) return false;
  const std::size_t from = static_cast<std::size_t>(index);
  const std::size_t removed = static_cast<std::size_t>(count);
  if (from > line.size() || removed > line.size() - from) return false;
  line.erase(from, removed);
  return true;
}

}  // namespace editor
