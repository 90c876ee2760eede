// The shipped Config/ToolLib.ini is what the program's own writer makes of the five
// factory tools, one of each kind, and every one of them is listed and readable.

#include "support/source_folder.h"
#include "tools/library_sections.h"
#include "tools/tool_data.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// All factory tools share a defined, shown shank and holder with fixed dimensions and colours.
// Only the name, kind and tool dimensions differ.
tools::ToolRecord factoryTool(const char* name, int kind, std::array<std::string, 4> dims)
{
    tools::ToolRecord tool;
    tool.name = name;
    tool.kind = kind;
    tool.toolDims = std::move(dims);
    tool.display = 1;
    tool.colour = tools::rgb(0, 190, 255);
    tool.shankDefined = 1;
    tool.shankDisplay = 1;
    tool.shankColour = tools::rgb(170, 170, 180);
    tool.shankDims = {"16.", "10.", "10.", "40."};
    tool.holderDefined = 1;
    tool.holderDisplay = 1;
    tool.holderColour = tools::rgb(120, 130, 150);
    tool.holderDims = {"60.", "40.", "20.", "60."};
    return tool;
}

// Kinds 0 to 4 come in order, so each row index of the listing is also the kind checked below.
std::vector<tools::ToolRecord> factoryTools()
{
    return {factoryTool("D10", 0, {"10.", "0.", "0.", "50."}), factoryTool("R5", 1, {"10.", "0.", "0.", "50."}),
            factoryTool("D10R2", 2, {"10.", "2.", "0.", "50."}), factoryTool("D10A10", 3, {"10.", "16.", "10.", "40."}),
            factoryTool("D10C45", 4, {"10.", "0.", "45.", "20."})};
}

TEST(FactoryLibrary, TheShippedFileIsTheWritersOutput)
{
    testsupport::TempDir folder;
    tools::CToolData data;
    for (const auto& tool : factoryTools()) {
        // SaveToIni reports success as false, and every call writes into the same ToolLib.ini.
        ASSERT_FALSE(data.SaveToIni(tool, folder / "ToolLib.ini"));
    }
    const std::string shipped = testsupport::readBytes(testsupport::sourceFolder() / "Config/ToolLib.ini");
    // The comparison is byte for byte, so any change in the writer's output makes the shipped file
    // fail here.
    EXPECT_EQ(shipped, folder.read("ToolLib.ini"));

    // Listing the shipped bytes must give one row per factory tool, in file order.
    const auto rows = tools::listLibrary(shipped);
    ASSERT_EQ(rows.size(), 5u);
    for (int kind = 0; kind < 5; ++kind) {
        EXPECT_EQ(rows[static_cast<std::size_t>(kind)].summary.kind, kind);
    }
}

}  // namespace
