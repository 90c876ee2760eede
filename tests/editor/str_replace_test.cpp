/*
 * Checks editor::m_StrReplaceB, which writes newText over the line at pos only where the bytes
 * there equal oldText and both texts have the same length, then moves pos past the new text. The
 * pointer form returns the line or nullptr, and the std::string form returns true or false. A
 * refusal leaves both the line and the position as they were.
 */
#include "editor/text/str_replace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Row {
  const char* line;
  const char* oldText;
  const char* newText;
  int pos;
  const char* expected;  // nullptr: refused, line unchanged
};

void PrintTo(const Row& row, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(row.line)) << " at " << row.pos << ": " << ::testing::PrintToString(std::string(row.oldText)) << " -> "
      << ::testing::PrintToString(std::string(row.newText));
}

class StrReplaceBTest : public ::testing::TestWithParam<Row> {};

TEST_P(StrReplaceBTest, PutsTheRecordedTextBackInPlace) {
  const Row& row = GetParam();
  char buffer[32];
  std::memset(buffer, '#', sizeof buffer);
  std::memcpy(buffer, row.line, std::strlen(row.line) + 1);
  char* lineCopy = buffer;  // the caller passes a copy of its pointer and does not store it back
  int pos = row.pos;
  char* result = editor::m_StrReplaceB(&lineCopy, row.oldText, row.newText, &pos);
  // The pointer the caller passed in is not moved, whether the call succeeds or is refused; the
  // change is made in the same buffer.
  EXPECT_EQ(lineCopy, buffer);
  if (row.expected == nullptr) {
    EXPECT_EQ(result, nullptr);
    EXPECT_STREQ(buffer, row.line);
    EXPECT_EQ(pos, row.pos);
  } else {
    EXPECT_EQ(result, buffer);
    EXPECT_STREQ(buffer, row.expected);
    // pos advances by the length of newText, for example from 4 to 7 for X10.
    EXPECT_EQ(pos, row.pos + static_cast<int>(std::strlen(row.newText)));
  }
  // The '#' just past the terminator shows that no byte beyond the line was written.
  EXPECT_EQ(buffer[std::strlen(row.line) + 1], '#');

  std::string text = row.line;
  int textPos = row.pos;
  EXPECT_EQ(editor::m_StrReplaceB(text, row.oldText, row.newText, textPos), row.expected != nullptr);
  EXPECT_EQ(text, row.expected != nullptr ? row.expected : row.line);
}

// Empty old and new text at position 4, the end of the line, are accepted and change nothing. A
// position of -1 or 40, or any text in an empty line, is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, StrReplaceBTest,
    ::testing::Values(
        // Undo of a case-insensitive replace-all: the found text comes back in its own case.
        Row{"G01 x10 Y20\r\n", "x10", "X10", 4, "G01 X10 Y20\r\n"},
        Row{"g01 x10 Y20\r\n", "Y20", "y20", 8, "g01 x10 y20\r\n"},
        Row{"N1 ZZ\r\n", "ZZ", "zz", 3, "N1 zz\r\n"}, Row{"AB", "AB", "ab", 0, "ab"},
        Row{"AB\r\n", "", "", 4, "AB\r\n"},
        // A GBK pair replaced whole.
        Row{"(\xD6\xD0)\r\n", "\xD6\xD0", "\xB9\xFA", 1, "(\xB9\xFA)\r\n"},
        // Refused: the bytes differ, the text runs past the end, lengths differ, bad position.
        Row{"G01 X10\r\n", "Y10", "y10", 4, nullptr}, Row{"G01 X1", "X10", "x10", 4, nullptr},
        Row{"G01 X10\r\n", "X10", "X100", 4, nullptr}, Row{"AB\r\n", "B", "b", -1, nullptr},
        Row{"AB\r\n", "B", "b", 40, nullptr}, Row{"", "A", "a", 0, nullptr}));

// Every null pointer, including a null line behind a valid pointer, returns nullptr and leaves the
// buffer as it was.
TEST(StrReplaceB, NullArgumentsAreRefused) {
  char line[] = "AB";
  char* copy = line;
  int pos = 0;
  EXPECT_EQ(editor::m_StrReplaceB(nullptr, "A", "a", &pos), nullptr);
  EXPECT_EQ(editor::m_StrReplaceB(&copy, nullptr, "a", &pos), nullptr);
  EXPECT_EQ(editor::m_StrReplaceB(&copy, "A", nullptr, &pos), nullptr);
  EXPECT_EQ(editor::m_StrReplaceB(&copy, "A", "a", nullptr), nullptr);
  char* none = nullptr;
  EXPECT_EQ(editor::m_StrReplaceB(&none, "A", "a", &pos), nullptr);
  EXPECT_STREQ(line, "AB");
}

}  // namespace
