// "刀轨报告": the move lengths by kind and the report text, byte for byte in GBK.
#include "toolpath/path_lengths.h"
#include "toolpath/path_report.h"

#include "path_records_fixture.h"

#include "platform/gbk.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace {

using toolpath::testing::PathRecordsFixture;

// A quarter turn in radians; the small program's counter-clockwise arc of radius 5 sweeps it,
// giving 5 × 1.5708 ≈ 7.854, which the report prints as 7.85.
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
// Used where an arc's sweep crosses angle 0: from 6.0 to 0.5 counter-clockwise is 0.5 + 2π − 6.0 ≈
// 0.783 radians.
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Takes the maxima before the minima; the report's size line is max − min per axis, so box(50, 40,
// 10, -50, -40, -30) prints 100.00×80.00×40.00.
nc::PathExtents box(float maxX, float maxY, float maxZ, float minX, float minY, float minZ)
{
    nc::PathExtents extents;
    extents.maxX = maxX;
    extents.maxY = maxY;
    extents.maxZ = maxZ;
    extents.minX = minX;
    extents.minY = minY;
    extents.minZ = minZ;
    return extents;
}

// Builds the expected report text the way the report is laid out, so a test can compare the two
// byte for byte.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The break goes before every line but the first, so the text never ends in a line break,
        // as the first report test checks.
        text += (i == 0 ? "" : "\r\n") + lines[i];
    }
    // The text is joined in UTF-8 and converted once at the end; the CR and LF bytes are ASCII and
    // keep their values in GBK.
    return platform::utf8ToGbk(text);
}

// A rapid and a feed line of 10 each, a quarter of a counter-clockwise circle of radius 5
// and the program end.
PathRecordsFixture smallProgram()
{
    // Lengths: the rapid runs 10 in x and the feed 10 down in z; with the 7.85 arc that totals
    // 27.85. The program end makes the fourth step.
    PathRecordsFixture records;
    records.line(nc::kItemRapid, 0, 0, 10, 10, 0, 10)
        .line(nc::kItemFeed, 10, 0, 10, 10, 0, 0, 200)
        .arc(nc::kItemCcwArc, 5, 0, 5, 0, kHalfPi, 100)
        .event(nc::kItemProgramEnd);
    return records;
}

// The clockwise section is listed with 0 steps and 0.00 length, so every move kind gets a section
// even when the program has none of it.
std::vector<std::string> smallProgramReport()
{
    return {"包络框",
            "尺寸:10.00×5.00×10.00",
            "极限值:X(max)=10.00  X(min)=0.00",
            "       Y(max)=5.00  Y(min)=0.00",
            "       Z(max)=10.00  Z(min)=0.00",
            "",
            "快速直线(G0)",
            "步数: 1",
            "长度: 10.00",
            "",
            "直线(G1)",
            "步数: 1",
            "长度: 10.00",
            "",
            "顺时针圆(G2)",
            "步数: 0",
            "长度: 0.00",
            "",
            "逆时针圆(G3)",
            "步数: 1",
            "长度: 7.85",
            "",
            "刀轨总步数: 4",
            "刀轨总长度: 27.85"};
}

// The envelope comes from the box passed in: the records span 10 in x and z, and the box gives 5
// in y.
TEST(ToolPathReport, ListsTheEnvelopeAndEachKindsStepsAndLengthInGbkLinesWithoutAFinalBreak)
{
    const PathRecordsFixture records = smallProgram();
    const std::string report = toolpath::BuildToolPathReport(records.View(), box(10, 5, 10, 0, 0, 0));
    EXPECT_EQ(report, joined(smallProgramReport()));
    // The GBK bytes themselves: the title, the times sign, and the seven-byte prefix that
    // the blanks of lines 4 and 5 stand under.
    EXPECT_EQ(report.substr(0, 8), "\xB0\xFC\xC2\xE7\xBF\xF2\r\n");
    // The times sign sits between two sizes as raw GBK bytes; the literal is split so the hex
    // escape does not swallow the digit 5.
    EXPECT_NE(report.find("10.00\xA1\xC1" "5.00"), std::string::npos);
    // Three two-byte characters and an ASCII colon make seven bytes, matching the seven spaces
    // that start the Y and Z lines.
    EXPECT_EQ(platform::utf8ToGbk("极限值:").size(), 7u);
    // Checks the final-break rule directly, apart from the whole-text comparison.
    EXPECT_NE(report.back(), '\n');
}

// Four cycle legs, two down and two back up, each carrying a feed of 80 that must add nothing to
// any length.
TEST(ToolPathReport, CannedCycleLegsAreStepsOfTheirOwnSectionCountedOncePerCycleWithNoLength)
{
    PathRecordsFixture records = smallProgram();
    records.line(nc::kItemCycleFeed, 0, 0, 5, 0, 0, -20, 80)
        .line(nc::kItemCycleFeed, 0, 0, -20, 0, 0, 5, 80)
        .line(nc::kItemCycleFeed, 20, 0, 5, 20, 0, -20, 80)
        .line(nc::kItemCycleFeed, 20, 0, -20, 20, 0, 5, 80);
    // end() − 3 is the blank line before the two totals, so the new section lands after the
    // counter-clockwise section.
    std::vector<std::string> expected = smallProgramReport();
    // Eight items, two cycles: 8 - 2 steps; the lengths stay those of the program alone.
    expected.insert(expected.end() - 3, {"", "其他(FIXED_CYCLE)", "步数: 2"});
    // size() − 2 is the total-steps line: the earlier 4 plus the cycle section's 2 gives 6. The
    // total-length line stays at 27.85.
    expected[expected.size() - 2] = "刀轨总步数: 6";
    EXPECT_EQ(toolpath::BuildToolPathReport(records.View(), box(10, 5, 10, 0, 0, 0)), joined(expected));
}

TEST(ToolPathReport, ToolChangesTransformChangesAndTheProgramEndAreStepsOfTheTotal)
{
    PathRecordsFixture records;
    // Two tool changes, a transform change and the program end, plus one 3-4-5 feed line of length
    // 5.
    records.event(nc::kItemToolChange)
        .line(nc::kItemFeed, 0, 0, 0, 3, 4, 0, 100)
        .event(nc::kItemTransformChange)
        .event(nc::kItemToolChange)
        .event(nc::kItemProgramEnd);
    const std::string report = toolpath::BuildToolPathReport(records.View(), box(3, 4, 0, 0, 0, 0));
    // The search starts with the CRLF, so it only matches a whole total-steps line and not the end
    // of a longer number.
    EXPECT_NE(report.find(platform::utf8ToGbk("\r\n刀轨总步数: 5\r\n刀轨总长度: 5.00")), std::string::npos) << report;
}

TEST(ToolPathReport, TheEnvelopeIsTheBoxItIsGivenSoAShownLargerPartGivesItsOwn)
{
    const PathRecordsFixture records = smallProgram();
    // The records stay within 0 to 10, but the box is far larger. The head must show the box, not
    // an envelope measured from the moves.
    const std::string report = toolpath::BuildToolPathReport(records.View(), box(50, 40, 10, -50, -40, -30));
    const std::string head = joined({"包络框", "尺寸:100.00×80.00×40.00", "极限值:X(max)=50.00  X(min)=-50.00",
                                     "       Y(max)=40.00  Y(min)=-40.00", "       Z(max)=10.00  Z(min)=-30.00"});
    EXPECT_EQ(report.substr(0, head.size()), head);
}

TEST(PathLength, ArcsSweepInTheirOwnDirectionAndAFullTurnIsWhole)
{
    struct Case {
        const char* what;
        std::int32_t kind;
        float radius, start, end;
        long double length;
    };
    const float pi = std::numbers::pi_v<float>;
    // A negative radius marks more than half a turn, yet its length uses the absolute radius. With
    // equal start and end angles it is a full turn: 5 × 2π ≈ 31.42. The clockwise case from 0.5 to
    // 6.0 sweeps the same 0.783 radians as the counter-clockwise case from 6.0 to 0.5.
    const Case cases[] = {
        {"ccw quarter", nc::kItemCcwArc, 5, 0, kHalfPi, 5.0L * kHalfPi},
        {"ccw across 0", nc::kItemCcwArc, 2, 6.0f, 0.5f, 2.0L * (0.5f + kTwoPi - 6.0f)},
        {"cw from 0.5 to 6.0 passes 0", nc::kItemCwArc, 2, 0.5f, 6.0f, 2.0L * (0.5f + kTwoPi - 6.0f)},
        {"cw down", nc::kItemCwArc, 3, pi, kHalfPi, 3.0L * (pi - kHalfPi)},
        {"more than half a turn: negative radius", nc::kItemCcwArc, -4, 0, 1.5f * pi, 4.0L * (1.5f * pi)},
        {"full turn ccw", nc::kItemCcwArc, -5, 1.0f, 1.0f, 5.0L * kTwoPi},
        {"full turn cw", nc::kItemCwArc, -5, 0, 0, 5.0L * kTwoPi},
    };
    for (const Case& c : cases) {
        PathRecordsFixture records;
        // The arc's centre is at the origin, so only the radius and the angles decide the length.
        records.arc(c.kind, 0, 0, c.radius, c.start, c.end);
        EXPECT_NEAR(static_cast<double>(toolpath::GetPathLength(records.View(), c.kind)),
                    static_cast<double>(c.length), 1e-5)
            << c.what;
        // The selector of the other arc direction, 3 for a clockwise arc and 2 otherwise, must
        // total zero.
        EXPECT_EQ(toolpath::GetPathLength(records.View(), c.kind == nc::kItemCwArc ? 3 : 2), 0.0L) << c.what;
    }
}

TEST(PathLength, EachSelectorSumsItsKindAndAllLeavesOutCannedCyclesAndDanglingRecords)
{
    PathRecordsFixture records;
    // Expected sums: rapids 5 + 2 = 7, feed √(1 + 4 + 4) = 3, a clockwise quarter of radius 1 is
    // π/2, and a counter-clockwise quarter of radius 2 is π.
    records.line(nc::kItemRapid, 0, 0, 0, 3, 4, 0)
        .line(nc::kItemRapid, 0, 0, 0, 0, 0, 2)
        .line(nc::kItemFeed, 0, 0, 0, 1, 2, 2, 100)
        .arc(nc::kItemCwArc, 0, 0, 1, kHalfPi, 0)
        .arc(nc::kItemCcwArc, 0, 0, 2, 0, kHalfPi)
        .line(nc::kItemCycleFeed, 0, 0, 0, 0, 0, -50)
        .dangling(nc::kItemFeed)
        .dangling(nc::kItemCcwArc)
        .event(nc::kItemToolChange);
    const nc::PathRecordsView view = records.View();
    EXPECT_NEAR(static_cast<double>(toolpath::GetPathLength(view, toolpath::kLengthRapid)), 7.0, 1e-6);
    EXPECT_NEAR(static_cast<double>(toolpath::GetPathLength(view, toolpath::kLengthFeed)), 3.0, 1e-6);
    EXPECT_NEAR(static_cast<double>(toolpath::GetPathLength(view, toolpath::kLengthCwArc)), kHalfPi, 1e-6);
    EXPECT_NEAR(static_cast<double>(toolpath::GetPathLength(view, toolpath::kLengthCcwArc)), 2 * kHalfPi, 1e-6);
    // The all selector adds 7 + 3 + π/2 + π. The 50-long cycle leg, the dangling records and the
    // tool change add nothing.
    EXPECT_NEAR(static_cast<double>(toolpath::GetPathLength(view, toolpath::kLengthAll)), 10.0 + 3 * kHalfPi, 1e-5);
    // The report's one pass sums the same lengths in the same order.
    const toolpath::PathTally tally = toolpath::TallyPath(view);
    // Assumes the selectors are consecutive integers from rapid up to all.
    for (int kind = toolpath::kLengthRapid; kind <= toolpath::kLengthAll; ++kind) {
        EXPECT_EQ(tally.lengths[kind], toolpath::GetPathLength(view, kind)) << kind;
    }
    EXPECT_EQ(tally.steps[nc::kItemRapid], 2u);
    EXPECT_EQ(tally.steps[nc::kItemFeed], 2u) << "a dangling feed is a step without a length";
    EXPECT_EQ(tally.steps[nc::kItemCycleFeed], 1u);
    // Selectors outside the known range, and an empty program, give zero rather than failing.
    EXPECT_EQ(toolpath::GetPathLength(view, 5), 0.0L);
    EXPECT_EQ(toolpath::GetPathLength(view, -1), 0.0L);
    EXPECT_EQ(toolpath::GetPathLength(PathRecordsFixture().View(), toolpath::kLengthAll), 0.0L);
}

}  // namespace
