#include "editor/text/replace_byte.h"

#include <algorithm>
#include <cstring>

namespace editor {

char* Replace(char* text, int from, int to) {
  if (text == nullptr) return nullptr;
  const char f = static_cast<char>(from);
  const char t = static_cast<char>(to);
  if (f == '\0') return text;
  // The end is fixed first: a 'to' of NUL must not shorten the scan.
  char* const end = text + std::strlen(text);
  std::replace(text, end, f, t);
  return text;
}

void Replace(std::string& text, char from, char to) { std::replace(text.begin(), text.end(), from, to); }

}  // namespace editor
