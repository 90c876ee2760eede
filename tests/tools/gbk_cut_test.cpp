/*
 * Checks that cutGbk shortens GBK text to a byte limit without splitting a two-byte character. It
 * also checks that the tool number in the dimension text and the name in the parameter block are
 * cut in the same way.
 */
#include "platform/gbk.h"
#include "tools/dimension_text.h"
#include "tools/param_block.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

TEST(GbkCut, NeverSplitsADoubleByteCharacter)
{
    const std::string knife = platform::utf8ToGbk("刀");  // B5 B6
    struct Case {
        const char* what;
        std::string text;
        std::size_t expectedBytes;
    };
    const std::vector<Case> cases = {
        {"short text stays whole", "T12", 3},
        {"ASCII cut at 20", std::string(25, 'x'), 20},
        {"a character across the limit is left out", std::string(19, 'x') + knife + "y", 19},
        {"a character ending at the limit is kept", std::string(18, 'x') + knife + "y", 20},
        {"ten characters fill 20 bytes", platform::utf8ToGbk("一二三四五六七八九十百"), 20},
        {"a lead byte without a trail byte counts singly", std::string(19, 'x') + "\x81\x30" "z", 20},
    };
    for (const auto& c : cases) {
        // With a limit of 20 and 刀 at bytes 19 and 20 counting from 0, the character is dropped
        // and 19 bytes remain. At bytes 18 and 19 it fits, and 20 bytes remain. 0x30 after 0x81 is
        // not taken as a trail byte, so each of the two counts as one byte.
        EXPECT_EQ(platform::cutGbk(c.text, 20), c.text.substr(0, c.expectedBytes)) << c.what;
    }
}

TEST(GbkCut, TextsAndNamesKeepWholeCharacters)
{
    tools::ToolRecord tool;
    tool.number = "A" + platform::utf8ToGbk("一二三四五六七八九十");  // 21 bytes
    const auto fields = tools::splitDimensionText(tools::dimensionText(tool));
    // Cutting the 21 bytes at 20 would split the tenth character, so the number keeps 19 bytes.
    EXPECT_EQ(fields[tools::kNumberField], "A" + platform::utf8ToGbk("一二三四五六七八九"));

    tool.name = "A" + platform::utf8ToGbk("一二三四五六七八九十百千");  // 25 bytes
    tools::ToolRecord back;
    tools::applyParamBlock(tools::encodeParamBlock(tool), back);
    // Cutting the 25 bytes at the 24-byte name field would split the twelfth character, so 23
    // bytes remain.
    EXPECT_EQ(back.name, "A" + platform::utf8ToGbk("一二三四五六七八九十百"));
}
