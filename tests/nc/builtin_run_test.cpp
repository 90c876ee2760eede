/*
 * Runs short programs through a generic interpreter that has no controller definition, so the
 * built-in reader handles them. Each BuiltinCase row feeds the parameterised test, which compares
 * the success flag and the text of the records with what the row expects. Two further tests check
 * the path kind a run reports and the single prompt message a failed run gives.
 */
#include "run_fixture.h"

#include "support/recording_prompt.h"

#include <gtest/gtest.h>

namespace {

using nctest::Interpreter;
using nctest::RecordsAsText;

// One table row. The name is also the gtest name, so it must be unique and use only letters and
// digits. records holds the RecordsAsText output, one line per record, and is empty when the run
// fails.
struct BuiltinCase {
    const char* name;
    const char* program;
    bool decimalComma;
    bool ok;
    const char* records;
};

// Makes gtest failure output show the case name rather than the bytes of the struct.
void PrintTo(const BuiltinCase& c, std::ostream* os) { *os << c.name; }

class BuiltinRun : public ::testing::TestWithParam<BuiltinCase> {};

// Programs read without a controller definition, and the records they give.
TEST_P(BuiltinRun, GivesTheRecords)
{
    const BuiltinCase& c = GetParam();
    Interpreter nc = Interpreter::Generic();
    // Precondition: with no controller loaded, Run uses the built-in reader that these cases
    // describe.
    ASSERT_FALSE(nc.object().IsControllerLoaded());
    nc::RunSettings settings;
    settings.decimalComma = c.decimalComma;
    const auto out = nc.Run(c.program, settings);
    EXPECT_EQ(out.ok, c.ok);
    EXPECT_EQ(RecordsAsText(out.results), c.records);
    // A successful run must leave exactly one matrix. On failure the size is compared with itself,
    // so only the success case is checked.
    EXPECT_EQ(out.results.matrices.size(), out.ok ? 1u : out.results.matrices.size());
}

const BuiltinCase kCases[] = {
    {"NoZWordInTheXYPlaneFails", "G0 X0 Y0\nG1 X10 Y10 F100\nG1 X20\n", false, false, ""},
    {"FirstWordsOfEachAxisOnlySetIt", "G0 X0 Y0 Z50\nG1 X10 F100\nY5\nZ40\n", false, true,
     "feed L1 M0 (0,0,50)->(10,0,50) F100\n"
     "feed L2 M0 (10,0,50)->(10,5,50) F100\n"
     "feed L3 M0 (10,5,50)->(10,5,40) F100\n"},
    {"CommaWithoutDecimalCommaEndsTheNumber", "Z0\nX0 Y0\nG1 X1,5 F1\n", false, true,
     "feed L2 M0 (0,0,0)->(1,0,0) F1\n"},
    {"CommaIsThePointWithDecimalComma", "Z0\nX0 Y0\nG1 X1,5 F1\n", true, true,
     "feed L2 M0 (0,0,0)->(1.5,0,0) F1\n"},
    {"ToolChangeWaitsForATool", "Z10\nM6\nX1 Y1\nX2\nT3\nG1 X5 F1\n", false, true,
     "rapid L3 M0 (1,1,10)->(2,1,10)\n"
     "tool 3 L4 M0\n"
     "feed L5 M0 (2,1,10)->(5,1,10) F1\n"},
    {"WordsAfterG28AreIgnored", "X0 Y0 Z0\nG1 X5 F10 G28 X99\n", false, true,
     "feed L1 M0 (0,0,0)->(5,0,0) F10\n"},
    {"RadiusWinsOverACentreOnTheLine", "X0 Y0 Z0\nG2 X10 Y0 R5 I1 J1 F100\n", false, true,
     "cw L1 M0 (0,0,0)->(10,0,0) c(5,0,0) r5 a3.14159..0 F100 XY\n"},
    {"CentreFormByPlane", "X10 Y0 Z0\nG3 X-10 I-10 J0 F100\nG18 G2 X0 Z10 I10 K0\n", false, true,
     "ccw L1 M0 (10,0,0)->(-10,0,0) c(0,0,0) r10 a0..3.14159 F100 XY\n"
     "cw L2 M0 (-10,0,0)->(0,0,10) c(0,0,0) r-10 a4.71239..0 F100 ZX\n"},
    {"IncrementalCycleReadsZBeforeR",
     "G0 X0 Y0 Z50\nG99 G81 X10 Y10 Z-5 R2 F80\nG91 X10 Z-5 R-2\nG90 G0 X0 Y0\n", false, true,
     "rapid L1 M0 (0,0,50)->(10,10,50)\n"
     "cycle L1 M0 (10,10,50)->(10,10,-5) F80\n"
     "cycle L1 M0 (10,10,-5)->(10,10,2) F80\n"
     "rapid L2 M0 (10,10,2)->(20,10,2)\n"
     "cycle L2 M0 (20,10,2)->(20,10,-3) F80\n"
     "cycle L2 M0 (20,10,-3)->(20,10,48) F80\n"
     "rapid L3 M0 (20,10,48)->(0,0,48)\n"},
    {"CommentsEndTheLine", "X0 Y0 Z0\nG1 X5 F10 (X7)\n/ G1 X9\nX6 ; X8\n", false, true,
     "feed L1 M0 (0,0,0)->(5,0,0) F10\n"
     "feed L3 M0 (5,0,0)->(6,0,0) F10\n"},
};

// The lambda turns each row's name into the test name, so a row name must not repeat.
INSTANTIATE_TEST_SUITE_P(Programs, BuiltinRun, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuiltinRunKind, ArcsMakeKindOneAndZWordsKindTwo)
{
    Interpreter nc = Interpreter::Generic();
    // Both feed moves change Z, and the run reports kind 2.
    EXPECT_EQ(nc.Run("X0 Y0 Z0\nG1 X1 Z1 F1\nX2 Z2\n").pathKind, 2);
    // Only X changes across the feeds, and the run reports kind 1.
    EXPECT_EQ(nc.Run("X0 Y0 Z0\nG1 X1 F1\nX2\nX3\nX4\n").pathKind, 1);
    // A single arc gives kind 1 even though its end point raises Z.
    EXPECT_EQ(nc.Run("X0 Y0 Z0\nG2 X2 Z1 R1 F1\n").pathKind, 1);
}

// Without a start value the built-in reader draws nothing and says which axis it needed,
// or that it met that axis only where it cannot be a start value.
TEST(BuiltinRunMessages, ARunWithoutMovesSaysWhatItNeeded)
{
    struct Row {
        const char* name;
        const char* program;
        const char* message;
    };
    const Row rows[] = {
        {"NoZWord", "G0 X0 Y0\nG1 X10 F100\n", "程序中没有Z坐标，无法确定刀具的起始位置，没有生成刀具轨迹"},
        {"ZOnlyIncremental", "G91 G0 Z-5\nG1 X10 F100\n",
         "程序中的Z坐标都在增量值编程(G91)之后，行数: 1，无法确定刀具的起始位置，没有生成刀具轨迹"},
        {"ZOnlyWithAReturn", "G0 X0 Y0\nG28 Z0\nG1 X10 F100\n",
         "程序中的Z坐标都在返回参考点(G28)之后，行数: 2，无法确定刀具的起始位置，没有生成刀具轨迹"},
        {"NoYWordInTheZXPlane", "G18\nG0 X0 Z0\nG1 X10 Z5 F100\n",
         "程序中没有Y坐标，无法确定刀具的起始位置，没有生成刀具轨迹"},
        {"NoAxisWordAtAll", "M3 S1000\nM30\n", "程序中没有运动指令，没有生成刀具轨迹"},
    };
    // Each row gets a fresh interpreter and prompt, so no message carries over from the row
    // before.
    for (const Row& row : rows) {
        Interpreter nc = Interpreter::Generic();
        testsupport::RecordingPrompt prompt;
        // Empty settings are passed so that the prompt can be given as the third argument.
        const auto out = nc.Run(row.program, {}, &prompt);
        EXPECT_FALSE(out.ok) << row.name;
        // Exactly one message is expected. The line number in it counts from one: the G91 word on
        // line index 0 is reported as 1, and G28 on index 1 as 2.
        EXPECT_EQ(prompt.texts(), std::vector<std::string>{row.message}) << row.name;
    }
}

}  // namespace
