/*
 * Checks how one tool is kept in an INI file. SaveToIni writes a section named after the tool,
 * holding a Dimension text and a Paramerter block. SaveToIniKey stores the tool under a chosen
 * section and key beside other settings. LoadFromIni, LoadFromIniKey and ReadSummary read it back,
 * and a section counts only when both values are present and whole. Section names match regardless
 * of case, and a failed write leaves the file unchanged.
 */
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "support/temp_dir.h"
#include "tools/param_block.h"
#include "tools/tool_data.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// Lets reads through and fails every write with no_space_on_device.
class FailingWrites final : public platform::FileFaultInjector {
public:
    std::error_code beforeRead(const std::filesystem::path&) override { return {}; }
    std::error_code beforeWrite(const std::filesystem::path&) override
    {
        return std::make_error_code(std::errc::no_space_on_device);
    }
};

// Kind 2 with dimension texts 10, 1, empty and 50, a displayed shank and no holder, so the round
// trips also cover an empty text and the shank members.
tools::ToolRecord bullNose(std::string name)
{
    tools::CToolData tool;
    tool.name = std::move(name);
    tool.number = "3";
    tool.kind = 2;
    tool.toolDims = {"10", "1", "", "50"};
    tool.display = 1;
    tool.colour = tools::rgb(0, 190, 255);
    tool.shankDefined = 1;
    tool.shankDisplay = 1;
    tool.shankColour = tools::rgb(19, 19, 19);
    tool.holderDefined = 0;
    return tool;
}

}  // namespace

TEST(ToolProfile, ALibraryToolReadsBackMemberByMember)
{
    testsupport::TempDir dir;
    tools::CToolData scratch;
    const auto tool = bullNose("D10R1");
    ASSERT_FALSE(scratch.SaveToIni(tool, dir / "ToolLib.ini"));

    tools::ToolRecord out;
    // The lowercase name finds the section saved as D10R1, and every member reads back equal.
    ASSERT_TRUE(tools::CToolData().LoadFromIni(out, "d10r1", dir / "ToolLib.ini"));
    EXPECT_EQ(out, tool);

    tools::ToolSummary summary;
    ASSERT_TRUE(scratch.ReadSummary(summary, "D10R1", dir / "ToolLib.ini"));
    // The summary holds the kind, the first dimension and the fourth: 2, 10 and 50 here.
    EXPECT_EQ(summary, (tools::ToolSummary{2, "10", "50"}));
}

TEST(ToolProfile, AToolKeyPairLivesBesideOtherSettings)
{
    testsupport::TempDir dir;
    dir.write("CuttingSetting.ini", "[MetricCutting]\r\nCutTolerance=0.05\r\n[EnglishCutting]\r\nCutTolerance=0.002\r\n");
    tools::CToolData scratch;
    const auto tool = bullNose("D12");
    ASSERT_FALSE(scratch.SaveToIniKey("MetricCutting", "Tool", tool, dir / "CuttingSetting.ini"));

    const auto ini = platform::IniFile::load(dir / "CuttingSetting.ini");
    EXPECT_EQ(ini.value("MetricCutting", "CutTolerance"), "0.05");
    EXPECT_EQ(ini.value("EnglishCutting", "CutTolerance"), "0.002");
    // The save keeps the other keys and the other section, and it adds no Paramerter key to this
    // section.
    EXPECT_FALSE(ini.value("MetricCutting", "Paramerter"));

    tools::ToolRecord out;
    EXPECT_FALSE(scratch.LoadFromIniKey("MetricCutting", "Paramerter", out, dir / "CuttingSetting.ini"));
    ASSERT_TRUE(scratch.LoadFromIniKey("MetricCutting", "Tool", out, dir / "CuttingSetting.ini"));
    EXPECT_EQ(out, tool);
}

TEST(ToolProfile, ASectionNeedsBothValues)
{
    testsupport::TempDir dir;
    const std::string block = platform::encodeStruct(tools::encodeParamBlock(bullNose("B")));
    // Four sections, each lacking one part: text without a block, a block without text, an empty
    // text, and a block missing its first two characters; the fifth name in the loop has no
    // section at all.
    dir.write("ToolLib.ini",
              "[OnlyText]\r\nDimension=10\x11" "1\x11\x11" "50\x11\x11\x11\x11\x11\x11\x11\x11\x11" "3\r\n"
              "[OnlyBlock]\r\nParamerter=" + block + "\r\n"
              "[EmptyText]\r\nDimension=\r\nParamerter=" + block + "\r\n"
              "[ShortBlock]\r\nDimension=10\r\nParamerter=" + block.substr(2) + "\r\n");
    for (const char* section : {"OnlyText", "OnlyBlock", "EmptyText", "ShortBlock", "Missing"}) {
        tools::CToolData scratch;
        tools::ToolRecord out;
        tools::ToolSummary summary;
        EXPECT_FALSE(scratch.LoadFromIni(out, section, dir / "ToolLib.ini")) << section;
        EXPECT_FALSE(scratch.ReadSummary(summary, section, dir / "ToolLib.ini")) << section;
        // A failed load leaves out as a default record.
        EXPECT_EQ(out, tools::ToolRecord()) << section;
    }
}

TEST(ToolProfile, NamesDifferingInCaseShareOneSection)
{
    testsupport::TempDir dir;
    tools::CToolData scratch;
    auto first = bullNose("T1");
    ASSERT_FALSE(scratch.SaveToIni(first, dir / "ToolLib.ini"));
    auto second = bullNose("t1");
    second.toolDims[0] = "12";
    ASSERT_FALSE(scratch.SaveToIni(second, dir / "ToolLib.ini"));

    const auto ini = platform::IniFile::load(dir / "ToolLib.ini");
    // The second save lands in the first section, which keeps its first spelling T1 and takes the
    // second tool's diameter of 12.
    EXPECT_EQ(ini.sectionNames(), std::vector<std::string>{"T1"});
    tools::ToolRecord out;
    ASSERT_TRUE(scratch.LoadFromIni(out, "T1", dir / "ToolLib.ini"));
    EXPECT_EQ(out, second);
}

TEST(ToolProfile, AFailedWriteKeepsTheOldFileAndSaysSo)
{
    testsupport::TempDir dir;
    const std::string before = "[Old]\r\nDimension=1\r\n";
    dir.write("ToolLib.ini", before);
    FailingWrites faults;
    platform::ScopedFileFaultInjector guard(faults);
    tools::CToolData scratch;
    EXPECT_EQ(scratch.SaveToIni(bullNose("New"), dir / "ToolLib.ini"), std::errc::no_space_on_device);
    EXPECT_EQ(scratch.SaveToIniKey("MetricCutting", "Tool", bullNose("New"), dir / "ToolLib.ini"),
              std::errc::no_space_on_device);
    // Neither failed save has touched the file.
    EXPECT_EQ(dir.read("ToolLib.ini"), before);
}
