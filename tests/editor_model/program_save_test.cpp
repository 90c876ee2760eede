/*
 * Tests SaveProgramFile, which returns false on success and true on failure. Saving writes every
 * line with CR LF, and loading then saving a CR LF program gives back the same bytes. A failed
 * write leaves the old file's contents and no other file in the folder.
 */
#include "editor/model/program_file.h"

#include "program_text_lines.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

using editor::CProgramText;

TEST(ProgramSaveTest, EveryLineEndsInCrLf)
{
    testsupport::TempDir folder;
    const CProgramText text = textOf({"G0X0", "G1X1", "M30"});
    ASSERT_FALSE(editor::SaveProgramFile(folder / "p.nc", text));
    EXPECT_EQ(folder.read("p.nc"), "G0X0\r\nG1X1\r\nM30\r\n");
    // Three lines of 4, 4 and 3 bytes, each with a 2-byte CR LF: 11 + 6 = 17.
    EXPECT_EQ(folder.read("p.nc").size(), 17u);
}

TEST(ProgramSaveTest, LoadingAndSavingKeepsEveryByteOfACrLfProgram)
{
    testsupport::TempDir folder;
    std::string bytes;
    // 200000 CR LF lines with high-bit bytes must come out byte for byte as they went in.
    for (int i = 0; i < 200000; ++i) {
        bytes += "N" + std::to_string(i) + " G01 X" + std::to_string(i % 977) + ".5 (\xB5\xB6\xBE\xDF)\r\n";
    }
    CProgramText text;
    ASSERT_EQ(editor::LoadProgramFile(folder.write("in.nc", bytes), text), editor::LoadStatus::Loaded);
    ASSERT_FALSE(editor::SaveProgramFile(folder / "out.nc", text));
    EXPECT_EQ(folder.read("out.nc"), bytes);
}

using testsupport::FileSizeLimit;

TEST(ProgramSaveTest, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    testsupport::TempDir folder;
    const auto file = folder.write("p.nc", "OLD\r\n");
    const CProgramText text = textOf({"G0X0", "G1X1", "M30"});
    {
        // While this limit is in scope, the 17-byte save must report failure.
        FileSizeLimit limit(8);
        EXPECT_TRUE(editor::SaveProgramFile(file, text));
    }
    EXPECT_EQ(folder.read("p.nc"), "OLD\r\n");
    // Only p.nc remains in the folder after the failed save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    // A path whose parent folder does not exist also fails.
    EXPECT_TRUE(editor::SaveProgramFile(folder / "missing" / "p.nc", text));
}

}  // namespace
