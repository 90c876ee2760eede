/*
 * Checks the text in which a tool record's dimensions are stored. ToText joins the four tool, four
 * shank and four holder dimensions and the number, putting 0x11 after each of the twelve
 * dimensions. SplitText or splitDimensionText breaks the text back into fields, and
 * applyDimensionFields puts those fields into a record. Empty fields keep their places, stored
 * fields are cut to 20 bytes, a NUL ends the text, and fields beyond the requested count are
 * dropped.
 */
#include "tools/dimension_text.h"
#include "tools/tool_data.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// Every slot holds a distinct value, so a field shifted by one place would show. The tool is
// returned as its ToolRecord part.
tools::ToolRecord taperTool()
{
    tools::CToolData tool;
    tool.toolDims = {"10", "16", "30", "60"};
    tool.shankDims = {"12", "12", "5", "40"};
    tool.holderDims = {"40", "30", "20", "50"};
    tool.number = "7";
    return tool;
}

}  // namespace

TEST(DimensionText, DefaultsWithAnEmptyNumberEndWithTheSeparator)
{
    const tools::CToolData defaults;
    const std::string text = tools::CToolData::ToText(defaults);
    // Twelve default values each end in 0x11, and nothing follows for the empty number: 23 digits
    // plus 12 separators make 35 bytes.
    EXPECT_EQ(text, "20\x11" "2\x11" "10\x11" "80\x11" "30\x11" "20\x11" "30\x11" "80\x11"
                    "80\x11" "50\x11" "30\x11" "80\x11"s);
    EXPECT_EQ(text.size(), 35u);

    tools::ToolRecord back;
    tools::applyDimensionFields(tools::CToolData::SplitText(text), back);
    EXPECT_EQ(back.toolDims, defaults.toolDims);
    EXPECT_EQ(back.shankDims, defaults.shankDims);
    EXPECT_EQ(back.holderDims, defaults.holderDims);
    EXPECT_EQ(back.number, "");
}

TEST(DimensionText, EmptyRadiusAndAngleKeepTheirPlaces)
{
    tools::ToolRecord tool = taperTool();
    tool.toolDims[tools::dim::CornerRadiusOrTopDiameter] = "";
    tool.toolDims[tools::dim::Angle] = "";
    const std::string text = tools::CToolData::ToText(tool);
    // The empty radius and angle leave three separators in a row after 10.
    EXPECT_EQ(text.substr(0, 8), "10\x11\x11\x11" "60\x11"s);

    tools::ToolRecord back;
    tools::applyDimensionFields(tools::CToolData::SplitText(text), back);
    EXPECT_EQ(back.toolDims, (std::array<std::string, 4>{"10", "", "", "60"}));
    EXPECT_EQ(back.shankDims, tool.shankDims);
    EXPECT_EQ(back.holderDims, tool.holderDims);
    EXPECT_EQ(back.number, "7");
}

TEST(DimensionText, ALongFieldIsWrittenWithItsFirstTwentyBytes)
{
    tools::ToolRecord tool = taperTool();
    tool.toolDims[0] = "1234567890123456789012345";
    const std::string text = tools::CToolData::ToText(tool);
    // The field is cut to 20 bytes when written, and the cut text splits back to the same 20
    // bytes.
    EXPECT_EQ(text.substr(0, 21), "12345678901234567890\x11"s);
    EXPECT_EQ(tools::CToolData::SplitText(text)[0], "12345678901234567890");
}

TEST(DimensionText, SplittingFollowsTheStoredText)
{
    struct Case {
        const char* what;
        std::string text;
        std::size_t maxFields;
        std::vector<std::string> expected;  // the leading fields; the rest must be empty
    };
    const std::vector<Case> cases = {
        {"empty text", "", 13, {}},
        {"fewer fields leave the rest empty", "1\x11" "2\x11" "3", 13, {"1", "2", "3"}},
        {"a NUL ends the text", "1\x11" "2\0" "\x11" "3"s, 13, {"1", "2"}},
        {"fields beyond the thirteenth are ignored",
         "a\x11" "b\x11" "c\x11" "d\x11" "e\x11" "f\x11" "g\x11" "h\x11" "i\x11" "j\x11" "k\x11" "l\x11" "m\x11" "n",
         13, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m"}},
        {"a stored field longer than 20 bytes is cut", "123456789012345678901234\x11" "5", 13,
         {"12345678901234567890", "5"}},
        {"the summary reads four fields", "10\x11" "\x11" "\x11" "50\x11" "30\x11" "20", 4, {"10", "", "", "50"}},
    };
    for (const auto& c : cases) {
        const auto fields = tools::splitDimensionText(c.text, c.maxFields);
        // Every returned field is checked, so fields past the expected ones must come back empty.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string want = i < c.expected.size() ? c.expected[i] : "";
            EXPECT_EQ(fields[i], want) << c.what << ", field " << i;
        }
    }
}
