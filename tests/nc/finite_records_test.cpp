/*
 * Checks that neither a program nor a controller definition can produce a non-finite float in the
 * path records, extents or matrices of a run. allFinite scans each line, arc and matrix record,
 * and the extents when they are not empty, and names the first bad record. runAnsweringYes runs a
 * program with grammar checking on and answers queued in advance. randomProgram builds programs of
 * random words and huge numbers. sectionWith rewrites one field of the factory sections into a
 * whole definition text, which the file tests write to disk and load.
 */
#include "run_fixture.h"

#include "nc/ctl_format.h"
#include "nc/factory_controller.h"

#include "support/recording_prompt.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

// No program and no definition file may give a record, an extent or a matrix with a
// value outside the finite float range: the views and the cut would draw nothing or
// divide by infinity.
namespace {

// Written out in digits as 3e38, which is below the float maximum of about 3.4e38. One step of
// this size is finite, but two in incremental mode add up to 6e38, which is beyond the range.
const std::string kNearFloatMax = "3" + std::string(38, '0');  // 3e38, written out
// Beyond the float maximum on its own, so even a single word carrying it overflows when read.
const std::string kBeyondFloat = "1" + std::string(39, '0');   // 1e39

::testing::AssertionResult allFinite(const nctest::RunOutcome& out)
{
    // The index names the offending record; extents are a single box, so they are reported as
    // index 0.
    auto fail = [](const char* what, std::size_t i) {
        return ::testing::AssertionFailure() << what << " " << i << " is not finite";
    };
    for (std::size_t i = 0; i < out.results.lines.size(); ++i) {
        const nc::PathLine& l = out.results.lines[i];
        // Every float a line record carries is checked, including feed and both rotary angles, not
        // only the coordinates.
        for (float v : {l.startX, l.startY, l.startZ, l.endX, l.endY, l.endZ, l.feed, l.angle4, l.angle5}) {
            if (!std::isfinite(v)) {
                return fail("line", i);
            }
        }
    }
    for (std::size_t i = 0; i < out.results.arcs.size(); ++i) {
        const nc::PathArc& a = out.results.arcs[i];
        for (float v : {a.startX, a.startY, a.startZ, a.endX, a.endY, a.endZ, a.centreX, a.centreY, a.centreZ, a.radius,
                        a.startAngle, a.endAngle, a.feed}) {
            if (!std::isfinite(v)) {
                return fail("arc", i);
            }
        }
    }
    for (std::size_t i = 0; i < out.results.matrices.size(); ++i) {
        for (float v : out.results.matrices[i].m) {
            if (!std::isfinite(v)) {
                return fail("matrix", i);
            }
        }
    }
    const nc::PathExtents& e = out.extents;
    // Extents are only checked when not empty, so a run that records no move passes whatever
    // values the empty box holds.
    if (!e.IsEmpty()) {
        for (float v : {e.minX, e.minY, e.minZ, e.maxX, e.maxY, e.maxZ}) {
            if (!std::isfinite(v)) {
                return fail("extent", 0);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Grammar checking is on, and 64 copies of one answer are queued so that questions the run asks,
// up to 64 of them, get an answer. The prompt lives on this frame and only has to outlast the Run
// call it is passed to.
nctest::RunOutcome runAnsweringYes(nctest::Interpreter& nc, const std::string& program)
{
    testsupport::RecordingPrompt prompt;
    for (int i = 0; i < 64; ++i) {
        prompt.answerNext("确定");
    }
    nc::RunSettings settings;
    settings.checkGrammar = true;
    return nc.Run(program, settings, &prompt);
}

// name becomes the test-name suffix; generic selects Interpreter::Generic ("Builtin") instead of
// the default interpreter ("TableDriven").
struct Dialect {
    const char* name;
    bool generic;
};

class IncrementalOverflow : public ::testing::TestWithParam<Dialect> {};

// Two large incremental steps would add up to infinity: the second is no number, as a
// word beyond the float range is, and the run goes on from the last finite point.
TEST_P(IncrementalOverflow, SumBeyondTheFloatRangeIsNoNumber)
{
    nctest::Interpreter nc = GetParam().generic ? nctest::Interpreter::Generic() : nctest::Interpreter();
    // Trace: G91 makes the steps incremental; X+3e38 ends at 3e38, and the second +3e38 would give
    // 6e38. G1 Y1 then starts from the last finite point.
    const auto out = nc.Run("%\nG0 X0 Y0 Z0\nG91\nG1 X" + kNearFloatMax + " F100\nG1 X" + kNearFloatMax + "\nG1 Y1\n");
    ASSERT_TRUE(out.ok);
    EXPECT_TRUE(allFinite(out));
    ASSERT_FALSE(out.results.lines.empty());
    const nc::PathLine& last = out.results.lines[out.results.lines.size() - 1];
    // endX still 3e38 on the last line shows the overflowing step added nothing.
    EXPECT_FLOAT_EQ(last.endX, 3e38f);
    EXPECT_FLOAT_EQ(last.endY, 1.0f);
    EXPECT_LE(out.extents.maxX, 3e38f);
}

// The lambda names each instance after its dialect, e.g.
// Both/IncrementalOverflow.SumBeyondTheFloatRangeIsNoNumber/TableDriven.
INSTANTIATE_TEST_SUITE_P(Both, IncrementalOverflow,
                         ::testing::Values(Dialect{"TableDriven", false}, Dialect{"Builtin", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A rotation about a centre near the float range would carry the transform beyond it
// (the centre moved back by the rotated centre): it is no transform, as a word beyond the
// range is no number, and the moves go on in the frame in force.
TEST(FiniteRecords, RotationAboutAFarCentreLeavesTheFrameInForce)
{
    nctest::Interpreter nc;
    // Worked number: rotating the centre (3e38, 3e38) by 45 degrees gives x = 3e38·(cos45 − sin45)
    // = 0 and y = 3e38·(sin45 + cos45) ≈ 4.24e38. That y is beyond the float range, so G68 is
    // dropped.
    const auto out =
        nc.Run("%\nG0 X0 Y0 Z0\nG68 X" + kNearFloatMax + " Y" + kNearFloatMax + " R45\nG1 X1 Y1 F100\nG69\nG1 X2\n%\n");
    ASSERT_TRUE(out.ok);
    EXPECT_TRUE(allFinite(out));
    // Unrotated, G1 X1 Y1 ends at (1,1) and G1 X2 at (2,1), which gives maxX 2 and maxY 1.
    EXPECT_FLOAT_EQ(out.extents.maxX, 2.0f);
    EXPECT_FLOAT_EQ(out.extents.maxY, 1.0f);
}

// Declared ahead so the random-program tests can sit above the definition.
std::string randomProgram(std::mt19937& random);

// Random programs of large numbers in both distance modes, in both dialects.
TEST(FiniteRecords, RandomProgramsGiveFiniteRecords)
{
    // A fixed seed makes a failure repeatable; the message carries the dialect and the full
    // program text.
    std::mt19937 random(24);
    for (int program = 0; program < 300; ++program) {
        const std::string text = randomProgram(random);
        for (bool generic : {false, true}) {
            nctest::Interpreter nc = generic ? nctest::Interpreter::Generic() : nctest::Interpreter();
            // Both dialects run the same text, so any difference in finiteness between them shows
            // up as a failure for one of them.
            ASSERT_TRUE(allFinite(runAnsweringYes(nc, text))) << (generic ? "built-in\n" : "table-driven\n") << text;
        }
    }
}

// Starts with G0 to the origin, then 12 lines of 4 space-separated words. Each word is a bare word
// from kWords with chance one half, or else a letter followed by a number from the list. No
// closing % is added.
std::string randomProgram(std::mt19937& random)
{
    static const char* const kWords[] = {"G0",  "G1",  "G2",  "G3",  "G90", "G91", "G81", "G80", "G17",
                                         "G18", "G19", "G28", "G68", "G69", "M6",  "T1",  "F100"};
    static const char* const kLetters[] = {"X", "Y", "Z", "I", "J", "K", "R", "A", "B", "C", "F"};
    // Besides small values, the list holds 1e37, 2e38 and 3e38 (two of which sum beyond the
    // range), the negative of 3e38, and 1e39, which is beyond the range alone.
    const std::vector<std::string> numbers = {"0",
                                              "1",
                                              "-1",
                                              "0.001",
                                              kNearFloatMax,
                                              "-" + kNearFloatMax,
                                              "1" + std::string(37, '0'),
                                              kBeyondFloat,
                                              "2" + std::string(38, '0')};
    // Uniform in [0, n−1]; every caller passes a non-empty size, since n = 0 would wrap n − 1.
    auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    std::string text = "%\nG0 X0 Y0 Z0\n";
    for (int line = 0; line < 12; ++line) {
        for (int word = 0; word < 4; ++word) {
            if (pick(2) == 0) {
                text += kWords[pick(std::size(kWords))];
            } else {
                text += std::string(kLetters[pick(std::size(kLetters))]) + numbers[pick(numbers.size())];
            }
            text += ' ';
        }
        text += '\n';
    }
    return text;
}

// section picks one entry of ControllerSections and field an index into that section's split
// fields. value replaces that field, and fieldName is text the load error must contain.
struct FieldCase {
    const char* name;
    int section;
    std::size_t field;
    std::string value;
    const char* fieldName;
};

// Lets the test framework print a case by its name instead of dumping its bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

// Copies the factory sections, splits the chosen one, replaces one field and joins everything back
// into one definition text. fields.at throws std::out_of_range when the index is beyond the
// section's field count, so a mistaken case fails loudly rather than writing past the end.
std::string sectionWith(int section, std::size_t field, const std::string& value)
{
    const nc::ControllerSections factory = nc::FactoryControllerSections();
    std::vector<std::string> fields;
    for (std::string_view f : nc::SplitFields(factory[static_cast<std::size_t>(section)])) {
        fields.emplace_back(f);
    }
    fields.at(field) = value;
    nc::ControllerSections sections = factory;
    sections[static_cast<std::size_t>(section)] = nc::JoinFields(fields);
    return nc::JoinSections(sections);
}

class ControllerNumbers : public ::testing::TestWithParam<FieldCase> {};

// The definition is written to a file so that the load error can be required to name both the file
// and the bad field.
TEST_P(ControllerNumbers, BeyondTheFloatRangeRefusesTheFileNamingTheField)
{
    testsupport::TempDir dir;
    const auto file = dir.write("Mill.ctl", sectionWith(GetParam().section, GetParam().field, GetParam().value));
    nc::CNcInterpreter interpreter(file);
    EXPECT_FALSE(interpreter.IsControllerLoaded());
    EXPECT_NE(interpreter.LoadError().find("Mill.ctl"), std::string::npos) << interpreter.LoadError();
    EXPECT_NE(interpreter.LoadError().find(GetParam().fieldName), std::string::npos) << interpreter.LoadError();
}

// 1e400 and 4e38 reach the same limit as the long digit strings, in exponent form and just above
// the maximum; negative values are covered by the Z case.
INSTANTIATE_TEST_SUITE_P(
    Fields, ControllerNumbers,
    ::testing::Values(FieldCase{"ReferenceX", nc::kSectionMachine, 3, kBeyondFloat, "参考点 X"},
                      FieldCase{"ReferenceZNegative", nc::kSectionMachine, 5, "-" + kBeyondFloat, "参考点 Z"},
                      FieldCase{"ReferenceYExponent", nc::kSectionMachine, 4, "1e400", "参考点 Y"},
                      FieldCase{"FourthDirection", nc::kSectionMultiAxis, 2, kBeyondFloat, "第四轴方向 X"},
                      FieldCase{"FifthPosition", nc::kSectionMultiAxis, 15, kBeyondFloat, "第五轴位置 Z"},
                      FieldCase{"PivotLength", nc::kSectionMultiAxis, 18, "4e38", "摆长"}),
    [](const auto& info) { return std::string(info.param.name); });

// 3.4e38 lies just under the float maximum of about 3.40282e38, so it must load. The sections go
// to the fixture directly rather than through a file, and a run then steps 3e38 incrementally
// after G28.
TEST(ControllerNumbersAtTheLimit, LargestFiniteValueLoadsAndRunsFinite)
{
    nc::ControllerSections sections;
    const std::string bytes = sectionWith(nc::kSectionMachine, 3, "3.4e38");
    sections = *nc::SplitSections(bytes);
    nctest::Interpreter nc(sections);
    ASSERT_TRUE(nc.object().IsControllerLoaded());
    EXPECT_TRUE(nc.object().LoadError().empty());
    EXPECT_TRUE(allFinite(runAnsweringYes(nc, "%\nG28 X0 Y0 Z0\nG91 G1 X" + kNearFloatMax + " F10\nG28 X0\n")));
}

// Definitions with random machine kinds and geometry, finite or not: each is refused or
// runs random programs to finite records.
TEST(FiniteRecords, RandomDefinitionsAreRefusedOrGiveFiniteRecords)
{
    // The numbers list is all finite, while beyond holds two values past the range. With 16
    // randomised fields, each beyond the range with chance 1 in 40, about a third of definitions
    // (1 − (39/40)^16 ≈ 0.33) carry one.
    const std::vector<std::string> numbers = {"0", "1", "-1", "0.5", "1e30", "-3e38", "3.4e38"};
    const std::vector<std::string> beyond = {"1e39", "-1e400"};
    std::mt19937 random(2024);
    auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    testsupport::TempDir dir;
    int loaded = 0;
    for (int definition = 0; definition < 60; ++definition) {
        const nc::ControllerSections factory = nc::FactoryControllerSections();
        nc::ControllerSections sections = factory;
        for (const int section : {nc::kSectionMachine, nc::kSectionMultiAxis}) {
            std::vector<std::string> fields;
            for (std::string_view f : nc::SplitFields(factory[static_cast<std::size_t>(section)])) {
                fields.emplace_back(f);
            }
            const bool machine = section == nc::kSectionMachine;
            for (const std::size_t i : machine
                                           ? std::vector<std::size_t>{3, 4, 5}
                                           : std::vector<std::size_t>{2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 18}) {
                // Machine fields 3 to 5 and 13 multi-axis fields are replaced; the rest keep their
                // factory values.
                fields.at(i) = pick(40) == 0 ? beyond[pick(beyond.size())] : numbers[pick(numbers.size())];
            }
            if (machine) {
                // Field 1 of the machine section gets an integer from 0 to 5.
                fields.at(1) = std::to_string(pick(6));
            }
            sections[static_cast<std::size_t>(section)] = nc::JoinFields(fields);
        }
        // Loading goes through a written file to exercise the file path and its refusal; a loaded
        // definition is then run from the same sections through the fixture.
        nc::CNcInterpreter interpreter(dir.write("Random.ctl", nc::JoinSections(sections)));
        if (!interpreter.IsControllerLoaded()) {
            EXPECT_FALSE(interpreter.LoadError().empty());
            continue;
        }
        ++loaded;
        nctest::Interpreter nc(sections);
        for (int program = 0; program < 5; ++program) {
            // The G0 A90 B line is appended so that each program also drives the rotary axes with
            // a finite or extreme B.
            const std::string text = randomProgram(random) + "G0 A90 B" + numbers[pick(numbers.size())] + "\n";
            ASSERT_TRUE(allFinite(runAnsweringYes(nc, text))) << nc::JoinSections(sections) << "\n" << text;
        }
    }
    // The bounds require both outcomes, loaded and refused, to occur at least once over the 60
    // definitions.
    EXPECT_GT(loaded, 10);
    EXPECT_LT(loaded, 60);
}

}  // namespace
