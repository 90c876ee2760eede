/*
 * Tests the limits that toolShapeError puts on shapes built by toolShapeFromRecord from text tool
 * records. It also checks that shank and holder limits apply only once they are flagged as
 * defined, and how dimension and tool-number texts are read as numbers.
 */
#include "zmap/tool_shape.h"

#include "tests/zmap/cut_fixture.h"

#include <gtest/gtest.h>

namespace {

// what names the case, dims holds the four dimension texts in record order, and message is the
// error expected.
struct ToolCase {
    const char* what;
    int kind;
    std::array<const char*, 4> dims;
    const char* message;  // nullptr: accepted
};

// Copies the case's kind and dimension texts into a record shown with display mode 1.
tools::ToolRecord record(const ToolCase& c)
{
    tools::ToolRecord tool;
    tool.kind = c.kind;
    for (int i = 0; i < 4; ++i) {
        tool.toolDims[i] = c.dims[i];
    }
    tool.display = 1;
    return tool;
}

void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.what; }

class ToolLimits : public testing::TestWithParam<ToolCase> {};

TEST_P(ToolLimits, ShapeLimits)
{
    const ToolCase c = GetParam();
    const auto error = zmap::toolShapeError(zmap::toolShapeFromRecord(record(c)));
    if (c.message) {
        ASSERT_TRUE(error.has_value()) << c.what;
        EXPECT_EQ(*error, c.message) << c.what;
    } else {
        // Google Test builds the streamed message only when the expectation fails, which is when
        // error holds a value.
        EXPECT_FALSE(error.has_value()) << c.what << ": " << *error;
    }
}

// The pairs bracket each limit. A ball of diameter 10 is refused at length 5 and taken at 6. A
// bull nose takes a corner radius equal to its radius but not above it. A taper refuses 0 and 90
// degrees. Kinds 5 and -1 get the general message.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolLimits,
    testing::Values(ToolCase{"flat", 0, {"10", "0", "0", "50"}, nullptr},
                    ToolCase{"flat of length 0", 0, {"10", "0", "0", "0"}, "圆柱刀参数错误"},
                    ToolCase{"ball R 5 L 5", 1, {"10", "0", "0", "5"}, "球形刀参数错误"},
                    ToolCase{"ball R 5 L 6", 1, {"10", "0", "0", "6"}, nullptr},
                    ToolCase{"bull-nose rc = R", 2, {"10", "5", "0", "50"}, nullptr},
                    ToolCase{"bull-nose rc > R", 2, {"10", "6", "0", "50"}, "鼻形刀参数错误"},
                    ToolCase{"taper 90 degrees", 3, {"4", "10", "90", "50"}, "锥度刀参数错误"},
                    ToolCase{"taper 0 degrees", 3, {"4", "10", "0", "50"}, "锥度刀参数错误"},
                    ToolCase{"taper 10 degrees", 3, {"4", "10", "10", "50"}, nullptr},
                    ToolCase{"chamfer 45", 4, {"10", "0", "45", "50"}, nullptr},
                    ToolCase{"chamfer cone longer than tool", 4, {"10", "0", "5", "50"}, "倒角刀参数错误"},
                    ToolCase{"kind 5", 5, {"10", "0", "0", "50"}, "刀具参数错误"},
                    ToolCase{"kind -1", -1, {"10", "0", "0", "50"}, "刀具参数错误"}));

TEST(ToolLimits, ShankAndHolderAreCheckedOnlyWhenDefined)
{
    tools::ToolRecord tool = zmaptest::flatToolRecord("10");
    tool.shankDims = {"12", "10", "30", "20"};  // total length below the cone height
    // While shankDefined is still 0, the bad shank dims are not checked.
    EXPECT_FALSE(zmap::toolShapeError(zmap::toolShapeFromRecord(tool)).has_value());
    tool.shankDefined = 1;
    EXPECT_EQ(zmap::toolShapeError(zmap::toolShapeFromRecord(tool)), "刀柄参数错误");
    tool.shankDims = {"12", "10", "20", "30"};
    EXPECT_FALSE(zmap::toolShapeError(zmap::toolShapeFromRecord(tool)).has_value());
    tool.holderDefined = 1;
    // The holder is turned on with display 2 and these dims. It is then refused while the
    // corrected shank passes.
    tool.holderDisplay = 2;
    tool.holderDims = {"40", "40", "10", "30"};
    EXPECT_EQ(zmap::toolShapeError(zmap::toolShapeFromRecord(tool)), "刀具夹头参数错误");
}

TEST(ToolTexts, NumbersAreReadLikeTheToolFilesHoldThem)
{
    // Leading spaces are skipped and reading stops at the first character that is not part of a
    // number. A text with no leading number reads as 0, and so does a tool number starting with a
    // letter.
    EXPECT_EQ(zmap::parseDimension(" 10.5"), 10.5f);
    EXPECT_EQ(zmap::parseDimension("6mm"), 6.0f);
    EXPECT_EQ(zmap::parseDimension(""), 0.0f);
    EXPECT_EQ(zmap::parseDimension("abc"), 0.0f);
    EXPECT_EQ(zmap::parseToolNumber("7"), 7);
    EXPECT_EQ(zmap::parseToolNumber(" 12x"), 12);
    EXPECT_EQ(zmap::parseToolNumber("T3"), 0);
}

}  // namespace
