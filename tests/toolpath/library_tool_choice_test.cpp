// The library tool the panel's type choice takes: the first of the kind in the order the
// file's bytes name the sections.
#include "toolpath/library_tool_choice.h"

#include "support/temp_dir.h"
#include "tools/tool_data.h"

#include <gtest/gtest.h>

namespace {

using toolpath::chooseLibraryTool;
using toolpath::LibraryChoiceFailure;

class LibraryToolChoiceTest : public ::testing::Test {
protected:
    // A tool of the library kind (0 cylinder .. 4 chamfer) with its diameter.
    void put(const char* name, int libraryKind, const char* diameter)
    {
        tools::ToolRecord tool;
        tool.name = name;
        tool.kind = libraryKind;
        tool.toolDims = {diameter, "2", "30", "50"};
        tools::CToolData data;
        ASSERT_FALSE(data.SaveToIni(tool, file()));
    }
    std::filesystem::path file() const { return folder / "ToolLib.ini"; }
    std::string bytes() const { return testsupport::readBytes(file()); }
    testsupport::TempDir folder;
};

TEST_F(LibraryToolChoiceTest, TheFirstToolOfTheKindInFileOrderInTheSimulatorNumbering)
{
    put("FLAT", 0, "8");
    put("BULL1", 2, "10");
    put("BALL", 1, "6");
    put("BULL2", 2, "12");
    const toolpath::LibraryChoice bull = chooseLibraryTool(bytes(), tools::kind::BullNose);
    ASSERT_TRUE(bull.tool);
    EXPECT_EQ(bull.tool->name, "BULL1");
    EXPECT_EQ(bull.tool->kind, tools::kind::BullNose);
    EXPECT_EQ(bull.tool->toolDims[tools::dim::Diameter], "10");
    EXPECT_EQ(chooseLibraryTool(bytes(), tools::kind::Ball).tool->name, "BALL");

    const toolpath::LibraryChoice chamfer = chooseLibraryTool(bytes(), tools::kind::Chamfer);
    EXPECT_FALSE(chamfer.tool);
    EXPECT_EQ(chamfer.failure, LibraryChoiceFailure::NoToolOfType);
    EXPECT_EQ(chooseLibraryTool("", tools::kind::Cylinder).failure, LibraryChoiceFailure::NoToolOfType);
}

TEST_F(LibraryToolChoiceTest, ABracketInsideAValueNamesASectionAndAnUnreadableSummaryEndsTheSearch)
{
    put("BALL", 1, "6");
    put("BULL1", 2, "10");
    put("BULL2", 2, "12");
    // A note in the ball's section names the second bull-nose before the first.
    std::string text = bytes();
    const std::size_t afterBall = text.find("\r\n", text.find("[BALL]")) + 2;
    text.insert(afterBall, "Note=see [BULL2]\r\n");
    EXPECT_EQ(chooseLibraryTool(text, tools::kind::BullNose).tool->name, "BULL2");

    // A name that is no section has no summary: the search ends before the tools after it.
    std::string broken = bytes();
    broken.insert(broken.find("\r\n", broken.find("[BALL]")) + 2, "Note=[NOTHING]\r\n");
    const toolpath::LibraryChoice ended = chooseLibraryTool(broken, tools::kind::BullNose);
    EXPECT_FALSE(ended.tool);
    EXPECT_EQ(ended.failure, LibraryChoiceFailure::UnreadableSummary);
    EXPECT_EQ(chooseLibraryTool(broken, tools::kind::Ball).tool->name, "BALL") << "found before it";
}

}  // namespace
