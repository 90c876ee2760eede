/*
 * Tests LoadProgramFile: splitting at CR, LF and CR LF, ending the text at a NUL and reporting
 * whether bytes follow it, and finding the first longest line. It also covers a CR LF and a long
 * line split across the reader's block boundary, unopenable paths, and a line limit that refuses a
 * file whole while keeping the old text.
 */
#include "editor/model/program_file.h"

#include "program_text_lines.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using editor::CProgramText;
using editor::LoadStatus;

struct LoadRow {
    std::string bytes;
    std::vector<std::string> lines;
    int longestLine;
    // For example, "G0\r\n" consumes 4 bytes and, as the last line, counts 5. "G0 X1" consumes 5
    // bytes and counts 6.
    unsigned longestLength;  // bytes the line consumed, one more for the last line
    bool bytesAfterNul = false;  // the file goes on after the NUL that ended the text
};

void PrintTo(const LoadRow& row, std::ostream* os) { *os << ::testing::PrintToString(row.bytes); }

class ProgramLoadTest : public ::testing::TestWithParam<LoadRow> {};

TEST_P(ProgramLoadTest, SplitsAtEveryKindOfLineEnd)
{
    const LoadRow& row = GetParam();
    testsupport::TempDir folder;
    CProgramText text;
    // The flag starts opposite to the expected value, so the check below proves the load wrote it.
    bool bytesAfterNul = !row.bytesAfterNul;
    ASSERT_EQ(editor::LoadProgramFile(folder.write("p.nc", row.bytes), text, &bytesAfterNul), LoadStatus::Loaded);
    EXPECT_EQ(linesOf(text), row.lines);
    EXPECT_EQ(bytesAfterNul, row.bytesAfterNul);
    EXPECT_EQ(text.LongestLine(), row.longestLine);
    EXPECT_EQ(text.LongestLength(), row.longestLength);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Files, ProgramLoadTest,
    ::testing::Values(LoadRow{"A\n\rB", {"A", "", "B"}, 0, 2},
                      LoadRow{"A\r\r\nB", {"A", "", "B"}, 0, 2},
                      LoadRow{"G0\r\n", {"G0"}, 0, 5},
                      LoadRow{"G0 X1", {"G0 X1"}, 0, 6},
                      LoadRow{"G0\r\nG1 X2\nM30\r\n", {"G0", "G1 X2", "M30"}, 1, 6},
                      // Equal lines: the first wins.
                      LoadRow{"AB\r\nCD\r\nEF", {"AB", "CD", "EF"}, 0, 4},
                      LoadRow{"G0\0G1\r\n"s, {"G0"}, 0, 3, true},
                      LoadRow{"\0G1\r\n"s, {}, 0, 0, true},
                      // A NUL as the last byte leaves nothing out.
                      LoadRow{"G0\r\n\0"s, {"G0"}, 0, 5},
                      LoadRow{"G0\0"s, {"G0"}, 0, 3},
                      LoadRow{"G0\r\n\0\0"s, {"G0"}, 0, 5, true},
                      LoadRow{"", {}, 0, 0},
                      LoadRow{"\xB5\xB6\xBE\xDF\r\n(\x81\x40)", {"\xB5\xB6\xBE\xDF", "(\x81\x40)"}, 0, 6}));

TEST(ProgramLoadTest, LineEndsSplitAcrossReadBlocksStayOneLineEnd)
{
    // The reader takes the file in 1 MiB blocks: put a CR LF and a long line across the
    // block boundary.
    constexpr std::size_t kBlock = 1 << 20;
    // The first block ends with 1 MiB - 1 X's and the CR, and the LF opens the next block. The Y
    // line then runs past the following boundary and ends at a lone CR, which adds no empty third
    // line.
    std::string bytes(kBlock - 1, 'X');
    bytes += "\r\nY";
    bytes += std::string(kBlock, 'Z');
    bytes += "\r";
    testsupport::TempDir folder;
    CProgramText text;
    ASSERT_EQ(editor::LoadProgramFile(folder.write("big.nc", bytes), text), LoadStatus::Loaded);
    ASSERT_EQ(text.GetLineCount(), 2);
    EXPECT_EQ(text.Line(0), std::string(kBlock - 1, 'X'));
    EXPECT_EQ(text.Line(1), "Y" + std::string(kBlock, 'Z'));
    EXPECT_EQ(text.LongestLine(), 1);
}

TEST(ProgramLoadTest, AMissingFileLeavesTheTextAsItWas)
{
    testsupport::TempDir folder;
    CProgramText text = textOf({"KEEP"});
    EXPECT_EQ(editor::LoadProgramFile(folder / "gone.nc", text), LoadStatus::CannotOpen);
    // A directory path cannot be opened either.
    EXPECT_EQ(editor::LoadProgramFile(folder.path(), text), LoadStatus::CannotOpen);
    EXPECT_EQ(linesOf(text), std::vector<std::string>{"KEEP"});
}

TEST(ProgramLoadTest, AProgramBeyondTheLineLimitIsRefusedWhole)
{
    testsupport::TempDir folder;
    CProgramText text = textOf({"KEEP"}, {.maxLines = 2});
    // Three lines against maxLines 2 are refused, and "KEEP" stays. Two lines, exactly the limit,
    // load.
    EXPECT_EQ(editor::LoadProgramFile(folder.write("p.nc", "A\r\nB\r\nC\r\n"), text), LoadStatus::TooLarge);
    EXPECT_EQ(linesOf(text), std::vector<std::string>{"KEEP"});
    EXPECT_EQ(editor::LoadProgramFile(folder.write("q.nc", "A\r\nB\r\n"), text), LoadStatus::Loaded);
    EXPECT_EQ(text.GetLineCount(), 2);
}

}  // namespace
