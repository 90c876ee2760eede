/*
 * Checks that a ProgramFileRead, built from a path and limits, gives through Take what
 * LoadProgramFile gives for the same file: the same status, lines, longest line and after-NUL
 * flag. Other tests show that a second Take rereads the file as it then is. They also show that
 * CTextEditor::LoadFile accepts a read, reports whether bytes followed a NUL, and applies the
 * editor's own limits over the read's.
 */
#include "editor/model/program_file_read.h"
#include "editor/model/text_editor.h"

#include "program_text_lines.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using editor::CProgramText;
using editor::LoadStatus;
using editor::ProgramFileRead;
using editor::TextLimits;
using namespace std::string_literals;

struct ReadRow {
    const char* name;
    std::optional<std::string> bytes;  // none: no such file
    // The same limits go to the starting texts and to the read, so both paths refuse the same
    // files.
    TextLimits limits;
};

void PrintTo(const ReadRow& row, std::ostream* os) { *os << row.name; }

class ProgramFileReadTest : public ::testing::TestWithParam<ReadRow> {};

// A read started beforehand ends as the load it stands for: the same status, lines,
// longest line and what was left after a NUL; a failed one leaves the text as it was.
TEST_P(ProgramFileReadTest, GivesWhatTheLoadGives)
{
    const ReadRow& row = GetParam();
    testsupport::TempDir folder;
    // Without bytes the path names a file that was never written in the folder.
    const std::filesystem::path file = row.bytes ? folder.write("p.nc", *row.bytes) : folder / "gone.nc";

    // Both texts start as the line "KEEP", so a failed load or take must leave exactly that for
    // the line comparison to pass.
    CProgramText loaded = textOf({"KEEP"}, row.limits);
    bool loadedAfterNul = false;
    const LoadStatus loadStatus = editor::LoadProgramFile(file, loaded, &loadedAfterNul);

    ProgramFileRead read(file, row.limits);
    CProgramText taken = textOf({"KEEP"}, row.limits);
    // The flag starts opposite to the load's result, so the check below passes only if Take writes
    // it. That check is made only for a successful load.
    bool takenAfterNul = !loadedAfterNul;
    EXPECT_EQ(read.Take(taken, &takenAfterNul), loadStatus);
    EXPECT_EQ(linesOf(taken), linesOf(loaded));
    EXPECT_EQ(taken.LongestLine(), loaded.LongestLine());
    EXPECT_EQ(taken.LongestLength(), loaded.LongestLength());
    if (loadStatus == LoadStatus::Loaded) {
        EXPECT_EQ(takenAfterNul, loadedAfterNul);
    }
}

// The rows cover mixed line ends, a NUL ending the text early, an empty file, a missing file, and
// three lines against a two-line limit.
INSTANTIATE_TEST_SUITE_P(Files, ProgramFileReadTest,
                         ::testing::Values(ReadRow{"lines", "G0\r\nG1 X2\nM30\r\n"s, {}},
                                           ReadRow{"cutAtNul", "G0\0G1\r\n"s, {}}, ReadRow{"empty", ""s, {}},
                                           ReadRow{"missing", std::nullopt, {}},
                                           ReadRow{"beyondLineLimit", "A\r\nB\r\nC\r\n"s, {.maxLines = 2}}));

TEST(ProgramFileReadTest, ASecondTakeReadsTheFileAsItIsThen)
{
    testsupport::TempDir folder;
    const std::filesystem::path file = folder.write("p.nc", "OLD\r\n");
    ProgramFileRead read(file, {});
    CProgramText text;
    ASSERT_EQ(read.Take(text, nullptr), LoadStatus::Loaded);
    // The file is rewritten between the two takes, and the second take must show the new lines.
    folder.write("p.nc", "NEW\r\nM30\r\n");
    // A null after-NUL pointer is accepted.
    ASSERT_EQ(read.Take(text, nullptr), LoadStatus::Loaded);
    EXPECT_EQ(linesOf(text), (std::vector<std::string>{"NEW", "M30"}));
}

TEST(ProgramFileReadTest, AnEditorLoadingAReadTellsWhatWasLeftAfterANul)
{
    testsupport::TempDir folder;
    editor::CTextEditor editor;
    for (const bool cut : {true, false}) {
        // Each pass rewrites p.nc, with and without a NUL after "G0".
        ProgramFileRead read(folder.write("p.nc", cut ? "G0\0G1\r\n"s : "G0\r\nG1\r\n"s), {});
        ASSERT_EQ(editor.LoadFile(read), LoadStatus::Loaded);
        EXPECT_EQ(editor.LoadedBytesAfterNul(), cut);
        // A NUL ends the text, so the cut file keeps only "G0".
        EXPECT_EQ(editor.GetLineCount(), cut ? 1 : 2);
    }
}

TEST(ProgramFileReadTest, TheEditorsLimitsHoldOverARead)
{
    testsupport::TempDir folder;
    ProgramFileRead read(folder.write("p.nc", "A\r\nB\r\nC\r\n"), {});
    editor::CTextEditor editor({.maxLines = 2});
    // A first load puts "KEEP" in the editor, so the later refusal can be seen to leave the text
    // unchanged.
    ASSERT_EQ(editor.LoadFile(folder.write("q.nc", "KEEP\r\n")), LoadStatus::Loaded);
    // The read carries no limits, but the editor's two-line limit still refuses these three lines.
    EXPECT_EQ(editor.LoadFile(read), LoadStatus::TooLarge);
    EXPECT_EQ(linesOf(editor.Text()), std::vector<std::string>{"KEEP"});
}

}  // namespace
