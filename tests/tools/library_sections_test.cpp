// The tool library's raw section scan, its listing and the in-place rename.

#include "tools/library_sections.h"
#include "tools/tool_data.h"

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using tools::scanSections;

// Collects the section names from the raw scan in order, to compare with the table.
std::vector<std::string> names(std::string_view bytes)
{
    std::vector<std::string> out;
    for (const auto& s : scanSections(bytes)) {
        out.push_back(s.name);
    }
    return out;
}

TEST(LibrarySections, TheScanTakesBracketsAnywhereAndStopsAtAnUnclosedOne)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> expected;
    };
    // The scan takes any '[' as the start of a header, even inside a value, and reads on to the
    // next ']', across line ends if needed. An open bracket with no ']' after it ends the scan,
    // and names are cut to 20 bytes.
    const Case cases[] = {
        {"headers in order", "[T1]\r\na=1\r\n[T2]\r\n", {"T1", "T2"}},
        {"a bracket inside a value", "[T1]\r\nDimension=x[IN]y\r\n", {"T1", "IN"}},
        {"unclosed bracket ends the scan", "[T1]\r\n[T2\r\n[T3]\r\n", {"T1", "T2\r\n[T3"}},
        {"no close after the last open", "[T1]\r\n[T2", {"T1"}},
        {"long names are cut to 20 bytes", "[ABCDEFGHIJKLMNOPQRSTUVW]", {"ABCDEFGHIJKLMNOPQRST"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names(c.bytes), c.expected) << c.name;
    }
}

class LibraryFileTest : public ::testing::Test {
protected:
    // Writes one tool with the given name and kind into ToolLib.ini, ignoring the result of
    // SaveToIni.
    void put(const char* name, int kind)
    {
        tools::ToolRecord tool;
        tool.name = name;
        tool.kind = kind;
        tool.toolDims = {"10", "", "", "50"};
        tools::CToolData data;
        data.SaveToIni(tool, file());
    }
    std::filesystem::path file() const { return folder / "ToolLib.ini"; }
    testsupport::TempDir folder;
};

TEST_F(LibraryFileTest, TheListingSkipsSectionsWithoutASummaryOrWithLongNames)
{
    put("T1", 0);
    // A 23-byte name, which the listing must skip.
    put("ABCDEFGHIJKLMNOPQRSTUVW", 1);
    // Kind 7 lies outside 0 to 4 but is still listed with the stored kind.
    put("T2", 7);
    std::string bytes = testsupport::readBytes(file());
    // A section with no Dimension key has no summary, so the listing skips it.
    bytes += "[NODIM]\r\nParamerter=00\r\n";
    const auto rows = tools::listLibrary(bytes);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "T1");
    EXPECT_EQ(rows[1].name, "T2");
    EXPECT_EQ(rows[1].summary.kind, 7);
    EXPECT_EQ(rows[0].summary.diameter, "10");
}

TEST_F(LibraryFileTest, RenamingRewritesOnlyTheMatchingHeaderInPlace)
{
    put("T", 0);
    put("T1", 0);
    put("T2", 0);
    const std::string before = testsupport::readBytes(file());
    // renameLibrarySection returns false on success. [T] and [T2] stay as they were, and only the
    // [T1] header changes.
    ASSERT_FALSE(tools::renameLibrarySection(file(), "T1", "T10"));
    std::string expected = before;
    expected.replace(expected.find("[T1]"), 4, "[T10]");
    EXPECT_EQ(testsupport::readBytes(file()), expected);

    // A name that matches no section also returns false and leaves the file unchanged.
    ASSERT_FALSE(tools::renameLibrarySection(file(), "NONE", "X"));
    EXPECT_EQ(testsupport::readBytes(file()), expected);
}

TEST_F(LibraryFileTest, AFailedRenameKeepsTheFile)
{
    for (int i = 0; i < 50; ++i) {
        put(("T" + std::to_string(i)).c_str(), 0);
    }
    const std::string before = testsupport::readBytes(file());
    {
        // Inside this scope any write over half the file's size fails, so the rewrite cannot
        // finish.
        testsupport::FileSizeLimit limit(before.size() / 2);
        // The failed rename returns true, and the file keeps its old bytes.
        EXPECT_TRUE(tools::renameLibrarySection(file(), "T1", "T100"));
    }
    EXPECT_EQ(testsupport::readBytes(file()), before);
    // A missing file is also reported as a failure.
    EXPECT_TRUE(tools::renameLibrarySection(folder / "missing.ini", "T1", "T2"));
}

TEST(LibraryKindNames, AnyKindOutsideOneToFourIsACylinder)
{
    struct Case {
        int kind;
        std::string_view name;
    };
    // Only kinds 1 to 4 have their own names; 0, 7 and -1 all give the cylinder name.
    for (const Case& c : {Case{0, "圆柱刀"}, Case{1, "球形刀"}, Case{2, "鼻形刀"}, Case{3, "锥度刀"}, Case{4, "倒角刀"},
                          Case{7, "圆柱刀"}, Case{-1, "圆柱刀"}}) {
        EXPECT_EQ(tools::libraryKindName(c.kind), c.name) << c.kind;
    }
}

}  // namespace
