/*
 * Checks editor::Replace on a NUL-terminated buffer and on a std::string. Every byte equal to the
 * first value becomes the second, the buffer it was given comes back, and nothing past the
 * terminator changes.
 */
#include "editor/text/replace_byte.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Row {
  const char* text;
  int from;
  int to;
  const char* expected;
};

void PrintTo(const Row& row, std::ostream* os) { *os << ::testing::PrintToString(std::string(row.text)); }

class ReplaceTest : public ::testing::TestWithParam<Row> {};

TEST_P(ReplaceTest, SwapsEveryByteInPlace) {
  const Row& row = GetParam();
  char buffer[32];
  std::memset(buffer, ',', sizeof buffer);  // guard bytes that must stay commas
  std::memcpy(buffer, row.text, std::strlen(row.text) + 1);
  EXPECT_EQ(editor::Replace(buffer, row.from, row.to), buffer);
  EXPECT_STREQ(buffer, row.expected);
  // In the comma rows, a scan running past the NUL would have turned this fill comma into '.'.
  EXPECT_EQ(buffer[std::strlen(row.text) + 1], ',');
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceTest,
    ::testing::Values(Row{"X1,5Y-2,25\r\n", ',', '.', "X1.5Y-2.25\r\n"}, Row{"12,5", ',', '.', "12.5"},
                      Row{"", ',', '.', ""}, Row{"X1.5", ',', '.', "X1.5"},
                      // A GBK comment around the number keeps its bytes (A3 AC is a full-width comma).
                      Row{"(\xA3\xAC)X1,5", ',', '.', "(\xA3\xAC)X1.5"},
                      // Bytes above 0x7F are matched as bytes.
                      Row{"\xD6\xD0\xD6", 0xD6, 'x', "x\xD0x"}, Row{"A,B", 0, 'x', "A,B"}));

// Writing NUL over each comma must not end the scan early, so all five bytes are compared rather
// than the C string.
TEST(Replace, NulAsReplacementDoesNotShortenTheScan) {
  char buffer[] = "1,2,3";
  editor::Replace(buffer, ',', '\0');
  EXPECT_EQ(std::string(buffer, sizeof buffer - 1), std::string("1\0" "2\0" "3", 5));
}

TEST(Replace, NullTextIsRefused) { EXPECT_EQ(editor::Replace(nullptr, ',', '.'), nullptr); }

// The std::string form goes by its length of 5, so the comma after the embedded NUL is replaced
// too.
TEST(Replace, StringFormCoversEveryByte) {
  std::string text("1,5\0,", 5);
  editor::Replace(text, ',', '.');
  EXPECT_EQ(text, std::string("1.5\0.", 5));
}

}  // namespace
