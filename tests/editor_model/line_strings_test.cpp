/*
 * Tests the byte-level helpers for single lines: copying a byte range with or without an added CR
 * LF, swapping a line's end for other text, inserting after a column, splitting a buffer into
 * lines, and finding the first line break. Each helper is checked against literal expected
 * strings, and a refusal shows up as std::nullopt.
 */
#include "editor/model/line_strings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using editor::CopySubstring;
using editor::CopySubstringWithCrLf;
using editor::InsertTextAfter;
using editor::ReplaceLineEnd;

struct CopyRow {
    const char* line;
    int start;
    int length;
    // Expected result of CopySubstringWithCrLf, or std::nullopt where both copy functions must
    // refuse.
    std::optional<std::string> withCrLf;
};

// gtest calls this to name a failing row, so the failure message shows the line and range instead
// of raw bytes.
void PrintTo(const CopyRow& row, std::ostream* os)
{
    *os << ::testing::PrintToString(std::string(row.line)) << " from " << row.start << " length " << row.length;
}

class CopySubstringTest : public ::testing::TestWithParam<CopyRow> {};

TEST_P(CopySubstringTest, CopiesTheBytesOrRefuses)
{
    const CopyRow& row = GetParam();
    EXPECT_EQ(CopySubstringWithCrLf(row.line, row.start, row.length), row.withCrLf);
    std::optional<std::string> plain;
    if (row.withCrLf) {
        // CopySubstring must give the same bytes without the appended CR LF, so the last two bytes
        // are cut off. For example, "\n\r\n" becomes "\n" and "\r\n" becomes "".
        plain = row.withCrLf->substr(0, row.withCrLf->size() - 2);
    }
    EXPECT_EQ(CopySubstring(row.line, row.start, row.length), plain);
}

// A range may end anywhere up to the line's last byte, even inside its CR LF. Start 3 with length
// 1 copies the LF alone. A start at or past the line's size is refused, even with length 0, and so
// are a negative start or length, a range running past the end (1 + 4 > 4) and an empty line.
INSTANTIATE_TEST_SUITE_P(Lines, CopySubstringTest,
                         ::testing::Values(CopyRow{"AB\r\n", 0, 2, "AB\r\n"},
                                           CopyRow{"AB\r\n", 2, 0, "\r\n"},
                                           CopyRow{"AB\r\n", 3, 1, "\n\r\n"},
                                           CopyRow{"AB\r\n", 4, 0, std::nullopt},
                                           CopyRow{"AB\r\n", -1, 1, std::nullopt},
                                           CopyRow{"AB\r\n", 1, 4, std::nullopt},
                                           CopyRow{"AB\r\n", 0, -1, std::nullopt},
                                           CopyRow{"", 0, 0, std::nullopt}));

TEST(ReplaceLineEndTest, PutsTheTextInPlaceOfTheLineEnd)
{
    // The first text's CR LF is dropped and the second text is appended whole, CR LF included.
    EXPECT_EQ(ReplaceLineEnd("G01\r\n", "X5\r\n"), "G01X5\r\n");
    EXPECT_EQ(ReplaceLineEnd("\r\n", "CD\r\n"), "CD\r\n");
}

TEST(InsertTextAfterTest, InsertsAfterTheColumnWithinTheText)
{
    // Column -1 means before the first byte, and column c inserts after byte c. For "AB\r\n" the
    // valid columns are -1, 0 and 1.
    EXPECT_EQ(InsertTextAfter("AB\r\n", -1, "X"), "XAB\r\n");
    EXPECT_EQ(InsertTextAfter("AB\r\n", 0, "X"), "AXB\r\n");
    EXPECT_EQ(InsertTextAfter("AB\r\n", 1, "X"), "ABX\r\n");
    // Column byte length - 2 lies inside the line end.
    EXPECT_EQ(InsertTextAfter("AB\r\n", 2, "X"), std::nullopt);
    // Anything below -1 lies before the text and is refused.
    EXPECT_EQ(InsertTextAfter("AB\r\n", -2, "X"), std::nullopt);
}

TEST(TakeNextLineTest, EachLineEndEndsOneLine)
{
    // Three line ends follow one another here: a lone LF, a lone CR, then a CR LF, and the last
    // line has no end at all.
    const std::string buffer = "A\n\rB\r\nC";
    std::vector<std::string> lines;
    for (std::size_t p = 0; p < buffer.size(); ++p) {
        lines.push_back(editor::TakeNextLine(buffer, p));
    }
    // The loop's own ++p steps past whatever position TakeNextLine leaves in p. These four lines
    // therefore show that LF and CR each end a line, that CR LF ends only one, and that each line
    // comes back ending in CR LF.
    EXPECT_EQ(lines, (std::vector<std::string>{"A\r\n", "\r\n", "B\r\n", "C\r\n"}));
}

TEST(FindLineBreakTest, FindsTheFirstBreakWhereverItLiesInAWord)
{
    // Bytes with the high bit set (GBK's), CR and LF among them, break no line.
    // Breaks in the first and second sixteen bytes and in the last few, which are looked
    // at one by one.
    const std::string filler = "\xb0\xa1\x8d\x8a\x80\xff" "G01X";
    for (const char brk : {'\r', '\n', '\0'}) {
        // Puts one CR, LF or NUL at every offset from 0 to 43 in a 46-byte buffer.
        for (std::size_t at = 0; at < 44; ++at) {
            std::string buffer;
            for (std::size_t i = 0; i < 46; ++i) {
                buffer += filler[i % filler.size()];
            }
            buffer[at] = brk;
            // Starting points step by 3, so the search begins at varied offsets before the break.
            for (std::size_t from = 0; from <= at; from += 3) {
                EXPECT_EQ(editor::FindLineBreak(buffer, from), at) << int(brk) << " at " << at << " from " << from;
            }
            // With no break from the start point onward, the result is the buffer's size.
            EXPECT_EQ(editor::FindLineBreak(buffer, at + 1), buffer.size());
            // A view cut just before the break has no break in it, so the result is its length.
            // When at is 0 this is an empty view giving 0.
            EXPECT_EQ(editor::FindLineBreak(std::string_view(buffer).substr(0, at), 0), at);
        }
    }
}

}  // namespace
