#include "editor/text/str_delete.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

// An editor line in a buffer with guard bytes after its NUL, so a deletion that moved
// too much or too little shows.
struct LineBuffer {
  explicit LineBuffer(const char* text) {
    bytes.fill('#');
    std::memcpy(bytes.data(), text, std::strlen(text) + 1);
  }
  char* line() { return bytes.data(); }
  std::string guardAfter(std::size_t n) const { return std::string(bytes.data() + n, bytes.size() - n); }
  std::array<char, 32> bytes;
};

struct Row {
  const char* line;
  int index;
  int count;
  const char* expected;  // nullptr: refused, line unchanged
};

void PrintTo(const Row& row, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(row.line)) << " at " << row.index << " count " << row.count;
}

class StrDeleteTest : public ::testing::TestWithParam<Row> {};

TEST_P(StrDeleteTest, RemovesExactlyTheBytesAskedFor) {
  const Row& row = GetParam();
  LineBuffer buffer(row.line);
  const std::size_t length = std::strlen(row.line);
  char* result = editor::m_StrDelete(buffer.line(), row.index, row.count);
  if (row.expected == nullptr) {
    EXPECT_EQ(result, nullptr);
    EXPECT_STREQ(buffer.line(), row.line);
  } else {
    EXPECT_EQ(result, buffer.line());  // in place: the forward delete keeps its own pointer
    EXPECT_STREQ(buffer.line(), row.expected);
  }
  // Nothing past the original NUL was touched.
  EXPECT_EQ(buffer.guardAfter(length + 1), std::string(buffer.bytes.size() - length - 1, '#'));

  std::string text = row.line;
  EXPECT_EQ(editor::m_StrDelete(text, row.index, row.count), row.expected != nullptr);
  EXPECT_EQ(text, row.expected != nullptr ? row.expected : row.line);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StrDeleteTest,
    ::testing::Values(
        // Backspace of one byte and of a GBK pair (D6 D0, "中"), CR LF kept.
        Row{"G01X1\r\n", 4, 1, "G01X\r\n"}, Row{"X\xD6\xD0Y\r\n", 1, 2, "XY\r\n"},
        // Enter: the text after the caret leaves the line.
        Row{"N10G0X5\r\n", 3, 4, "N10\r\n"},
        // A range at the start, a count of 0, the whole line with its CR LF.
        Row{"ABCDEF\r\n", 0, 3, "DEF\r\n"}, Row{"ABC\r\n", 2, 0, "ABC\r\n"}, Row{"AB\r\n", 0, 4, ""},
        Row{"", 0, 0, ""},
        // Out of bounds: past the NUL, negative index or count.
        Row{"AB\r\n", 0, 5, nullptr}, Row{"AB\r\n", 5, 0, nullptr}, Row{"AB\r\n", 3, 2, nullptr},
        Row{"AB\r\n", -1, 1, nullptr}, Row{"AB\r\n", 1, -1, nullptr}, Row{"", 0, 1, nullptr}));

TEST(StrDelete, NullLineIsRefused) { EXPECT_EQ(editor::m_StrDelete(nullptr, 0, 0), nullptr); }

TEST(StrDelete, HugeCountDoesNotWrapAroundTheBound) {
  LineBuffer buffer("AB\r\n");
  EXPECT_EQ(editor::m_StrDelete(buffer.line(), 2, 2147483647), nullptr);
  std::string text = "AB\r\n";
  EXPECT_FALSE(editor::m_StrDelete(text, 2147483647, 2147483647));
}

}  // namespace
