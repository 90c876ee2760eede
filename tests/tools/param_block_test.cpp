/*
 * Checks the parameter block, the fixed byte layout of a record's non-dimension fields. SaveToIni
 * stores it under the Paramerter key as hex text ending in a checksum, next to the Dimension text.
 * The tests compare the stored text with kBallT1Block and require a wrong checksum to be refused
 * without touching either record. They also check field offsets and keep the name within its
 * bytes.
 */
#include "platform/ini_file.h"
#include "support/temp_dir.h"
#include "tools/param_block.h"
#include "tools/tool_data.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

tools::ToolRecord ballT1()
{
    tools::ToolRecord tool;
    tool.name = "T1";
    tool.kind = 1;
    tool.display = 1;
    tool.colour = tools::rgb(0, 190, 255);
    tool.toolDims = {"10", "", "", "50"};
    return tool;
}

// The exact text the writer stores for ballT1. The tests change only its last character, a
// checksum digit.
constexpr const char* kBallT1Block =
    "5431000000000000000000000000000000000000000000000000000001000000"
    "0100000000BEFF000000000000000000000000000000000044";

}  // namespace

TEST(ParamBlock, IsStoredFieldByFieldWithItsChecksum)
{
    testsupport::TempDir dir;
    tools::CToolData scratch;
    ASSERT_FALSE(scratch.SaveToIni(ballT1(), dir / "ToolLib.ini"));
    const auto ini = platform::IniFile::load(dir / "ToolLib.ini");
    EXPECT_EQ(ini.value("T1", "Paramerter"), kBallT1Block);
}

TEST(ParamBlock, AWrongChecksumDigitFailsTheReadAndChangesNothing)
{
    testsupport::TempDir dir;
    std::string block = kBallT1Block;
    block.back() = '5';
    dir.write("ToolLib.ini", "[T1]\r\nDimension=10\x11\x11\x11" "50\r\nParamerter=" + block + "\r\n");

    tools::CToolData scratch;
    tools::ToolRecord out;
    out.name = "untouched";
    // LoadFromIni returns false here, and neither the output record nor the loader's own fields
    // move from their prior values. Unlike SaveToIni, it reports success as true.
    EXPECT_FALSE(scratch.LoadFromIni(out, "T1", dir / "ToolLib.ini"));
    EXPECT_EQ(out.name, "untouched");
    EXPECT_EQ(static_cast<const tools::ToolRecord&>(scratch), tools::CToolData());

    block.back() = '4';
    dir.write("ToolLib.ini", "[T1]\r\nDimension=10\x11\x11\x11" "50\r\nParamerter=" + block + "\r\n");
    ASSERT_TRUE(scratch.LoadFromIni(out, "T1", dir / "ToolLib.ini"));
    EXPECT_EQ(out, ballT1());
    EXPECT_EQ(static_cast<const tools::ToolRecord&>(scratch), ballT1());
}

TEST(ParamBlock, CarriesEveryFieldAtItsOffset)
{
    tools::ToolRecord tool = ballT1();
    tool.kind = -2;
    tool.shankDefined = 1;
    tool.shankDisplay = 0;
    tool.shankColour = 0x00123456;
    tool.holderDefined = 1;
    tool.holderDisplay = 1;
    tool.holderColour = 0x00ABCDEF;
    const auto block = tools::encodeParamBlock(tool);
    // Kind -2 is stored low byte first from offset 28, FE there and FF at 31. The shank colour
    // starts at 44 and the holder colour at 52, each low byte first.
    EXPECT_EQ(block[28], 0xFE);
    EXPECT_EQ(block[31], 0xFF);
    EXPECT_EQ(block[40], 1);
    EXPECT_EQ(block[44], 0x56);
    EXPECT_EQ(block[48], 1);
    EXPECT_EQ(block[49], 1);
    EXPECT_EQ(block[52], 0xEF);
    EXPECT_EQ(block[54], 0xAB);

    tools::ToolRecord back;
    tools::applyParamBlock(block, back);
    // Dimensions are not part of the block, so they are copied over before the records are
    // compared.
    back.toolDims = tool.toolDims;
    EXPECT_EQ(back, tool);
}

TEST(ParamBlock, NamesAreBoundedToTheirField)
{
    tools::ToolRecord tool = ballT1();
    tool.name = std::string(40, 'N');
    auto block = tools::encodeParamBlock(tool);
    EXPECT_EQ(block[24], 0) << "the name keeps its terminator";
    EXPECT_EQ(block[25], 0) << "and stays out of the padding";

    // A block from elsewhere whose name fills all 25 bytes is read without running on.
    std::fill_n(block.begin(), 28, std::uint8_t{'M'});
    tools::ToolRecord back;
    tools::applyParamBlock(block, back);
    EXPECT_EQ(back.name, std::string(24, 'M'));
}
