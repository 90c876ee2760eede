#include "run_fixture.h"

#include "nc/motion_emitter.h"
#include "nc/number_text.h"

#include "cam_program.h"
#include "support/recording_prompt.h"
#include "support/source_folder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

namespace {

using nctest::Interpreter;
using nctest::RecordsAsText;

std::vector<int> counts(const nc::PathResults& r)
{
    const nc::PathCounts c = r.Counts();
    return {c.items, c.lines, c.arcs, c.matrices, c.reserved[0], c.reserved[1], c.reserved[2], c.reserved[3],
            c.reserved[4]};
}

TEST(TableDrivenRun, FirstMoveOnlySetsTheStartPoint)
{
    Interpreter nc;
    const auto out = nc.Run("%\nG0 X0 Y0 Z10\n");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.results.items.size(), 0u);
}

TEST(TableDrivenRun, DrillingCycleReturnsToTheInitialHeight)
{
    Interpreter nc;
    const auto out = nc.Run("%\nG90 G98\nG0 X0 Y0 Z50\nG81 X10 Y10 Z-5 R2 F100\n");
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(counts(out.results), (std::vector<int>{3, 3, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(RecordsAsText(out.results),
              "rapid L3 M0 (0,0,50)->(10,10,50)\n"
              "cycle L3 M0 (10,10,50)->(10,10,-5) F100\n"
              "cycle L3 M0 (10,10,-5)->(10,10,50) F100\n");
}

TEST(TableDrivenRun, DrillingCycleReturnsToTheRPlaneAndTheBlockGoesOnFromThere)
{
    Interpreter nc;
    const auto out = nc.Run("%\nG90 G99\nG0 X0 Y0 Z50\nG81 X10 Y10 Z-5 R2 F100\nX20\n");
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(RecordsAsText(out.results),
              "rapid L3 M0 (0,0,50)->(10,10,50)\n"
              "cycle L3 M0 (10,10,50)->(10,10,-5) F100\n"
              "cycle L3 M0 (10,10,-5)->(10,10,2) F100\n"
              "rapid L4 M0 (10,10,2)->(20,10,2)\n"
              "cycle L4 M0 (20,10,2)->(20,10,-5) F100\n"
              "cycle L4 M0 (20,10,-5)->(20,10,2) F100\n");
}

TEST(TableDrivenRun, HalfCircleByCentreKeepsAPositiveRadiusAndItsBox)
{
    Interpreter nc;
    const auto out = nc.Run("%\nG0 X10 Y0 Z0\nG3 X-10 Y0 I-10 J0 F100\n");
    ASSERT_TRUE(out.ok);
    ASSERT_EQ(out.results.arcs.size(), 1u);
    EXPECT_FLOAT_EQ(out.results.arcs[0].radius, 10.0f);
    EXPECT_FLOAT_EQ(out.extents.minX, -10.0f);
    EXPECT_FLOAT_EQ(out.extents.maxX, 10.0f);
    EXPECT_FLOAT_EQ(out.extents.minY, 0.0f);
    EXPECT_FLOAT_EQ(out.extents.maxY, 10.0f);
    EXPECT_EQ(out.pathKind, 1);
}

// A full turn by centre has its ends in one place; the record says so by two equal
// angles and a negative radius, in both directions.
TEST(TableDrivenRun, FullCircleByCentreIsRecordedAsAWholeTurn)
{
    for (const char* code : {"G2", "G3"}) {
        Interpreter nc;
        const auto out = nc.Run(std::string("%\nG0 X10 Y0 Z0\n") + code + " X10 Y0 I-10 J0 F100\n");
        ASSERT_TRUE(out.ok) << code;
        ASSERT_EQ(out.results.arcs.size(), 1u);
        const nc::PathArc& a = out.results.arcs[0];
        EXPECT_FLOAT_EQ(a.radius, -10.0f) << code;
        EXPECT_EQ(a.startAngle, a.endAngle) << code;
        EXPECT_EQ(a.startAngle, 0.0f) << code;
        EXPECT_FLOAT_EQ(out.extents.minY, -10.0f);
        EXPECT_FLOAT_EQ(out.extents.maxY, 10.0f);
        EXPECT_FLOAT_EQ(out.extents.minX, -10.0f);
    }
}

TEST(TableDrivenRun, PlaneRotationKeepsMovesLocalAndTheBoxInTheWorld)
{
    Interpreter nc;
    const auto out = nc.Run("%\nG0 X0 Y0 Z0\nG68 X0 Y0 R90\nG1 X10 F100\n");
    ASSERT_TRUE(out.ok);
    ASSERT_EQ(out.results.matrices.size(), 2u);
    ASSERT_EQ(out.results.items.size(), 2u);
    EXPECT_EQ(out.results.items[0].kind, nc::kItemTransformChange);
    EXPECT_EQ(out.results.items[1].matrix, 1);
    EXPECT_FLOAT_EQ(out.results.lines[0].endX, 10.0f);
    EXPECT_NEAR(out.results.matrices[1].m[0], 0.0f, 1e-6);
    EXPECT_NEAR(out.results.matrices[1].m[1], 1.0f, 1e-6);
    EXPECT_NEAR(out.extents.maxY, 10.0f, 1e-5);
    EXPECT_NEAR(out.extents.minX, 0.0f, 1e-5);
    EXPECT_NEAR(out.extents.maxX, 0.0f, 1e-5);
}

// Under a rotation a helix reaches its box off the circle's extremes, and its end points
// always belong to the box.
TEST(TableDrivenRun, ArcsUnderARotationAreBoxedWithTheirEndsAndTheirClimb)
{
    struct Row {
        const char* name;
        const char* arc;
        float minX, maxX, minY, maxY, minZ, maxZ;
    };
    const Row rows[] = {
        {"HelixInXY", "G17 G2 X10 Y0 Z20 I5 J0", -0.67f, 8.66f, 0.0f, 7.5f, 0.0f, 20.0f},
        {"HelixInZX", "G18 G2 X10 Y20 Z0 I5 K0", -1.34f, 0.0f, 0.0f, 22.32f, -5.0f, 0.0f},
        {"FullTurnInXY", "G17 G3 X0 Y0 I5 J0", -0.67f, 9.33f, -2.5f, 7.5f, 0.0f, 0.0f},
    };
    for (const Row& row : rows) {
        Interpreter nc;
        const auto out = nc.Run(std::string("%\nG0 X0 Y0 Z0\nG68 X0 Y0 R30\n") + row.arc + " F100\n");
        ASSERT_TRUE(out.ok) << row.name;
        EXPECT_NEAR(out.extents.minX, row.minX, 0.01) << row.name;
        EXPECT_NEAR(out.extents.maxX, row.maxX, 0.01) << row.name;
        EXPECT_NEAR(out.extents.minY, row.minY, 0.01) << row.name;
        EXPECT_NEAR(out.extents.maxY, row.maxY, 0.01) << row.name;
        EXPECT_NEAR(out.extents.minZ, row.minZ, 0.01) << row.name;
        EXPECT_NEAR(out.extents.maxZ, row.maxZ, 0.01) << row.name;
    }
}

TEST(TableDrivenRun, WithoutTransformsOneMatrixAndNoTransformItem)
{
    Interpreter nc;
    const auto out = nc.Run("%\nG0 X0 Y0 Z0\nG1 X10 F100\nG2 X20 Y0 R5\n");
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.results.matrices.size(), 1u);
    for (const nc::PathItem& item : out.results.items) {
        EXPECT_NE(item.kind, nc::kItemTransformChange);
        EXPECT_EQ(item.matrix, 0);
    }
}

// The tool change takes the pending rotation; the next move starts where the tool was,
// seen in the rotated frame.
TEST(TableDrivenRun, ToolChangeUnderANewTransformKeepsTheCurrentPoint)
{
    Interpreter nc;
    const auto out = nc.Run("%\nG0 X10 Y0 Z0\nG68 X0 Y0 R90\nT1 M6\nG1 X10 Y0 F100\n");
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(RecordsAsText(out.results).substr(0, 8), "matrix 1");
    ASSERT_EQ(out.results.items[1].kind, nc::kItemToolChange);
    const nc::PathLine& move = out.results.lines[0];
    EXPECT_NEAR(move.startX, 0.0f, 1e-5);
    EXPECT_NEAR(move.startY, -10.0f, 1e-5);
}

TEST(TableDrivenRun, ToolChangeTakesTheNumberStoredBeforeItsWordWhenItComesFirst)
{
    Interpreter nc;
    const auto out = nc.Run("%\nG0 X0 Y0 Z0\nT1\nM6 T2\nT3 M6\nG1 X1 F1\n");
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(RecordsAsText(out.results),
              "tool 1 L1 M0\n"
              "tool 3 L3 M0\n"
              "feed L5 M0 (0,0,0)->(1,0,0) F1\n");
}

// Incremental mode adds up the axes, never the feed.
TEST(TableDrivenRun, IncrementalModeAddsCoordinatesOnly)
{
    Interpreter nc;
    const auto out = nc.Run("%\nG0 X0 Y0 Z0\nG91\nG1 X10 F100\nG1 X10 F100\n");
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(RecordsAsText(out.results),
              "feed L3 M0 (0,0,0)->(10,0,0) F100\n"
              "feed L4 M0 (10,0,0)->(20,0,0) F100\n");
}

TEST(TableDrivenRun, CommentsMarkersAndCycleCancel)
{
    Interpreter nc;
    const auto out = nc.Run("G1 X99 Y99 Z99\n%\nG0 X0 Y0 Z50\n(G1 X5)\nG81 X1 Y1 Z-1 R2 F50\nG80\nX5\n%\nG1 X7\n");
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(RecordsAsText(out.results),
              "rapid L4 M0 (0,0,50)->(1,1,50)\n"
              "cycle L4 M0 (1,1,50)->(1,1,-1) F50\n"
              "cycle L4 M0 (1,1,-1)->(1,1,50) F50\n"
              "rapid L6 M0 (1,1,50)->(5,1,50)\n");
}

// The words a line may hold are the definition's: with the feed spelled E the letter F
// means nothing.
TEST(TableDrivenRun, WordsFollowTheDefinitionsTables)
{
    auto addresses = nc::FactoryAddressTable();
    for (auto& row : addresses) {
        if (row.word == "F") {
            row.word = "E";
        }
    }
    auto instructions = nc::FactoryInstructionTable();
    for (auto& row : instructions) {
        for (char& c : row.letters) {
            if (c == 'F') {
                c = 'E';
            }
        }
    }
    nc::ControllerSections sections = nc::FactoryControllerSections();
    sections[nc::kSectionAddresses] = nc::FormatAddressSection(addresses);
    sections[nc::kSectionInstructions] = nc::FormatInstructionSection(instructions);
    Interpreter nc(sections);
    ASSERT_TRUE(nc.object().IsControllerLoaded());
    const auto out = nc.Run("%\nG0 X0 Y0 Z0\nG1 X10 E250\nG1 X20 F300\n");
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(RecordsAsText(out.results),
              "feed L2 M0 (0,0,0)->(10,0,0) F250\n"
              "feed L3 M0 (10,0,0)->(20,0,0) F250\n");
}

TEST(TableDrivenRun, ZeroFeedIsAskedAboutWithItsLineNumber)
{
    const char* program = "%\nG0 X0 Y0 Z0\nG1 X1 F10\nG1 X2\nG0 X3\nG0 X4\nG1 X5 F0\nG1 X6 F5\n";
    for (const char* answer : {"确定", "终止操作"}) {
        Interpreter nc;
        testsupport::RecordingPrompt prompt;
        prompt.answerNext(answer);
        nc::RunSettings settings;
        settings.checkGrammar = true;
        const auto out = nc.Run(program, settings, &prompt);
        ASSERT_EQ(prompt.entries().size(), 1u);
        const auto entry = prompt.entries()[0];
        EXPECT_EQ(entry.text, "程序错误:刀具进给为0，行数: 7");
        EXPECT_EQ(entry.buttons, (std::vector<std::string>{"确定", "终止操作"}));
        EXPECT_EQ(entry.icon, platform::MessageIcon::Question);
        const bool goOn = std::string(answer) == "确定";
        EXPECT_EQ(out.ok, goOn);
        EXPECT_EQ(out.results.lines.size(), goOn ? 6u : 4u);
    }
    Interpreter quiet;
    testsupport::RecordingPrompt prompt;
    nc::RunSettings settings;
    EXPECT_TRUE(quiet.Run(program, settings, &prompt).ok);
    EXPECT_TRUE(prompt.entries().empty());
}

// A feed word sets the modal feed wherever it stands: beside a rapid, beside a spindle
// code, on a line of its own. The feed moves after it then ask nothing.
TEST(TableDrivenRun, FeedWordOffAFeedMoveSetsTheModalFeed)
{
    struct Row {
        const char* name;
        const char* feedLine;
        float feed;
    };
    const Row rows[] = {
        {"OnARapid", "G00 Z.1 F16.", 16.0f},
        {"OnItsOwn", "F400", 400.0f},
        {"BesideASpindleCode", "M3 F6000", 6000.0f},
    };
    for (const Row& row : rows) {
        Interpreter nc;
        testsupport::RecordingPrompt prompt;
        nc::RunSettings settings;
        settings.checkGrammar = true;
        const auto out =
            nc.Run(std::string("%\nG0 X0 Y0 Z0\n") + row.feedLine + "\nG1 X5\nG2 X10 Y0 R2.5\n", settings, &prompt);
        EXPECT_TRUE(out.ok) << row.name;
        EXPECT_TRUE(prompt.entries().empty()) << row.name;
        ASSERT_FALSE(out.results.lines.empty()) << row.name;
        EXPECT_FLOAT_EQ(out.results.lines[out.results.lines.size() - 1].feed, row.feed) << row.name;
        ASSERT_EQ(out.results.arcs.size(), 1u) << row.name;
        EXPECT_FLOAT_EQ(out.results.arcs[0].feed, row.feed) << row.name;
    }
}

// A run that makes no move says why, once; one that moves says nothing.
TEST(TableDrivenRun, RunWithoutMovesSaysWhyOnce)
{
    const std::string huge = "1" + std::string(60, '0');
    struct Row {
        const char* name;
        std::string program;
        const char* message;  // empty: no word
    };
    const Row rows[] = {
        {"NoStartMarker", "G0 X0 Y0 Z0\nG1 X10 F100\n", "程序中没有找到程序开始符\"%\"，没有生成刀具轨迹"},
        {"BinaryJunk", std::string("\x01\x7f\xfe\xff\x02\x03\n\x8f\x90", 9), "程序中没有找到程序开始符\"%\"，没有生成刀具轨迹"},
        {"Empty", "", "程序中没有运动指令，没有生成刀具轨迹"},
        // A CAM ending: the only "%" is the last line, so the moves stand before the start.
        {"StartMarkerOnlyAfterTheMoves", "G0 X0 Y0 Z0\nG1 X10 F100\nM30\n%\n",
         "程序开始符\"%\"在运动指令之后，行数: 4，开始符之前的程序段不执行，没有生成刀具轨迹"},
        {"OnlyAHeaderBeforeTheStartMarker", "O1000\n(PART 7)\n%\n", "程序中没有运动指令，没有生成刀具轨迹"},
        // Axis and motion words inside comments (closed, or open to the line's end) are no motion.
        {"AxesOnlyInCommentsBeforeTheClosingMarker", "(G1 X10 Y20 Z5)\n(MOVE TO X0 Y0\n%\n",
         "程序中没有运动指令，没有生成刀具轨迹"},
        {"MotionAfterACommentBeforeTheStartMarker", "(SET UP) G0 X0 Y0 Z0\n%\n",
         "程序开始符\"%\"在运动指令之后，行数: 2，开始符之前的程序段不执行，没有生成刀具轨迹"},
        {"NumbersOutOfRange", "%\nG0 X" + huge + " Y" + huge + " Z" + huge + "\nG1 X" + huge + " F100\n",
         "程序中没有运动指令，没有生成刀具轨迹"},
        {"Moves", "%\nG0 X0 Y0 Z0\nG1 X10 F100\n", ""},
    };
    for (const Row& row : rows) {
        Interpreter nc;
        testsupport::RecordingPrompt prompt;
        const auto out = nc.Run(row.program, {}, &prompt);
        if (row.message[0] == '\0') {
            EXPECT_TRUE(out.ok) << row.name;
            EXPECT_TRUE(prompt.entries().empty()) << row.name;
            continue;
        }
        EXPECT_FALSE(out.ok) << row.name;
        ASSERT_EQ(prompt.entries().size(), 1u) << row.name;
        EXPECT_EQ(prompt.entries()[0].text, row.message) << row.name;
        EXPECT_EQ(prompt.entries()[0].icon, platform::MessageIcon::Warning) << row.name;
    }
}

TEST(TableDrivenRun, ArcQuestionsComeInOrder)
{
    Interpreter nc;
    testsupport::RecordingPrompt prompt;
    prompt.answerNext("确定");
    prompt.answerNext("确定");
    prompt.answerNext("确定");
    nc::RunSettings settings;
    settings.checkGrammar = true;
    const auto out = nc.Run("%\nG0 X0 Y0 Z0\nG2 X10 Y0 I0 J0 F100\n", settings, &prompt);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(prompt.texts(), (std::vector<std::string>{"程序错误：无效圆弧中心位置，行数: 3",
                                                          "程序错误：圆弧半径为0，行数: 3",
                                                          "程序错误：无效圆弧，行数: 3"}));
}

TEST(TableDrivenRun, DecimalCommaAndPathKind)
{
    Interpreter nc;
    nc::RunSettings settings;
    settings.decimalComma = true;
    auto out = nc.Run("%\nG0 X0 Y0 Z0\nG1 X1,5 Z1 F1\nG1 Z2\n", settings);
    ASSERT_TRUE(out.ok);
    EXPECT_FLOAT_EQ(out.results.lines[0].endX, 1.5f);
    EXPECT_EQ(out.pathKind, 2);  // every move came with a Z word
    out = nc.Run("%\nG0 X0 Y0 Z0\nG1 X1,5 F1\nG1 X3\nG1 X4\n");
    ASSERT_TRUE(out.ok);
    EXPECT_FLOAT_EQ(out.results.lines[0].endX, 1.0f);
    EXPECT_EQ(out.pathKind, 1);
}

TEST(TableDrivenRun, ReturnToReferenceBeforeAndAfterTheFirstMove)
{
    Interpreter nc;
    const auto out = nc.Run("%\nG28\nG1 X10 F100\nG28 X10 Y5 Z0\n");
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(RecordsAsText(out.results),
              "feed L2 M0 (100,100,100)->(10,100,100) F100\n"
              "rapid L3 M0 (10,100,100)->(10,5,0)\n"
              "rapid L3 M0 (10,5,0)->(100,100,100)\n");
}

// A stop asked for while the run goes on ends it before the next line.
TEST(TableDrivenRun, StopEndsTheRun)
{
    Interpreter nc;
    struct StoppingProgress final : platform::IProgress {
        nc::CNcInterpreter* target = nullptr;
        std::int64_t range = 0;
        std::int64_t last = 0;
        void setRange(std::int64_t total) override { range = total; }
        void setPosition(std::int64_t position) override
        {
            last = position;
            if (position > 0) {
                target->Stop();
            }
        }
        bool cancelled() const override { return false; }
    } progress;
    progress.target = &nc.object();
    std::string program = "%\nG0 X0 Y0 Z0\n";
    for (int i = 0; i < 400000; ++i) {
        program += i % 2 ? "G1 X1 F100\n" : "G1 X2 F100\n";
    }
    const auto out = nc.Run(program, {}, nullptr, &progress);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(progress.range, 400002);
    EXPECT_GT(progress.last, 0);
    EXPECT_LT(out.results.lines.size(), 400000u);
}

}  // namespace

namespace {

// A small program through most of the dialect: its records against the checked-in
// expectation (regenerate with QUOREL_UPDATE_GOLDEN=1 after an intended change).
TEST(TableDrivenRun, GoldenProgram)
{
    const std::filesystem::path folder = testsupport::sourceFolder() / "tests/nc/golden";
    Interpreter nc;
    const auto out = nc.Run(testsupport::readBytes(folder / "table_driven.nc"));
    ASSERT_TRUE(out.ok);
    const std::string text = RecordsAsText(out.results);
    if (std::getenv("QUOREL_UPDATE_GOLDEN") != nullptr) {
        testsupport::writeBytes(folder / "table_driven.txt", text);
    }
    EXPECT_EQ(text, testsupport::readBytes(folder / "table_driven.txt"));
}

}  // namespace

namespace {

// The benchmark's million-line CAM program, run by both readers: every record, the
// extents, the path kind and every message hashed, against the stream the readers made
// before they were tuned for speed. A faster reader must hand out the same bytes.
TEST(TableDrivenRun, BenchmarkProgramKeepsItsWholeRecordStream)
{
    const nctest::GeneratedProgram program = nctest::generateProgram(1000000);
    const nc::ViewProgramLines lines(program.lines);
    struct Case {
        const char* reader;
        bool withDefinition;
        std::uint64_t hash;
    };
    for (const Case& c : {Case{"table-driven", true, 0xba6c8d2a6ce5efc3ull}, Case{"built-in", false, 0x6aad28a2a38b4c4dull}}) {
        SCOPED_TRACE(c.reader);
        Interpreter nc = c.withDefinition ? Interpreter() : Interpreter::Generic();
        nctest::HashingPrompt prompt;
        ASSERT_TRUE(nc.object().Run(lines, {}, nullptr, &prompt));
        const nc::PathResults results = nc.object().TakeResults();
        EXPECT_EQ(nctest::runHash(prompt, results, nc.object()), c.hash);
    }
}

}  // namespace

namespace {

// A word's number as the run reads it from the line is the number the C library reads
// from its spelling, bit for bit: leading and trailing zeros, signs, a point at either
// end, a second point or sign ending the number, and spellings too long for the short
// form. Exact match keeps the zeros that normalising would drop.
TEST(TableDrivenRun, WordNumbersReadAsTheirSpelling)
{
    const char* spellings[] = {"007.5", "0.0005", "-0.000", "-000.0012", "+3.", "-.25", "00", "1.2.3", "1-2",
                               "12345678901234567", "0.1234567890123456", "99999999999999.5", "5"};
    nc::ControllerSections exact = nc::FactoryControllerSections();
    exact[nc::kSectionProgramFormat] = nc::JoinFields({"%", "%", "(", ")", "1"});
    for (const bool exactMatch : {false, true}) {
        Interpreter nc = exactMatch ? Interpreter(exact) : Interpreter();
        for (const char* spelling : spellings) {
            SCOPED_TRACE(std::string(spelling) + (exactMatch ? " exact" : " normalised"));
            const auto out = nc.Run(std::string("%\nG0 X1 Y0 Z0\nG1 X") + spelling + " F100\n");
            ASSERT_TRUE(out.ok);
            ASSERT_EQ(out.results.lines.size(), 1u);
            const std::optional<float> expected = nc::ParseLeadingFloat(spelling);
            ASSERT_TRUE(expected.has_value());
            EXPECT_EQ(std::bit_cast<std::uint32_t>(out.results.lines[0].endX), std::bit_cast<std::uint32_t>(*expected));
        }
    }
}

}  // namespace

// The same for every count of digits on either side of the point up to nine, with and
// without the point, and with nothing, a second point, a sign or a letter after them: the
// word is read as one run of digits once the point is taken out, which must not change
// its bits.
TEST(TableDrivenRun, WordNumbersOfEveryDigitCountReadAsTheirSpelling)
{
    constexpr std::string_view kDigits = "0987654321098765432";
    nc::ControllerSections exact = nc::FactoryControllerSections();
    exact[nc::kSectionProgramFormat] = nc::JoinFields({"%", "%", "(", ")", "1"});
    for (const bool exactMatch : {false, true}) {
        Interpreter nc = exactMatch ? Interpreter(exact) : Interpreter();
        for (std::size_t whole = 0; whole <= 9; ++whole) {
            for (std::size_t fraction = 0; fraction <= 9; ++fraction) {
                if (whole + fraction == 0) {
                    continue;  // no digit: no number
                }
                // A different first digit, zero or not, for each count.
                const std::string_view digits = kDigits.substr((whole + fraction) % 10);
                for (const bool point : {false, true}) {
                    for (const char* after : {"", ".5", "-2", "Y1"}) {
                        std::string spelling = "-";
                        spelling.append(digits.substr(0, whole)).append(point ? "." : "");
                        spelling.append(digits.substr(whole, fraction)).append(after);
                        SCOPED_TRACE(spelling + (exactMatch ? " exact" : " normalised"));
                        const auto out = nc.Run("%\nG0 X1 Y0 Z0\nG1 X" + spelling + " F100\n");
                        ASSERT_TRUE(out.ok);
                        ASSERT_EQ(out.results.lines.size(), 1u);
                        const std::optional<float> expected = nc::ParseLeadingFloat(spelling);
                        ASSERT_TRUE(expected.has_value());
                        EXPECT_EQ(std::bit_cast<std::uint32_t>(out.results.lines[0].endX),
                                  std::bit_cast<std::uint32_t>(*expected));
                    }
                }
            }
        }
    }
}

// A NUL ends a line as it ends a C string: each line below runs as the line cut there,
// under both the normalised and the exact spelling.
TEST(TableDrivenRun, LineEndsAtItsFirstNul)
{
    struct NulCase {
        std::string line;
        std::string cut;
    };
    const NulCase cases[] = {
        {std::string("G1 X5\0G1 X6\n", 12), "G1 X5\n"},
        {std::string("G1 X10\0" "0 Y7\n", 12), "G1 X10\n"},
        {std::string("G1 X5 Y2\r\0\n", 11), "G1 X5 Y2\n"},
        {std::string("\0G1 X9\n", 7), "\n"},
        {std::string("G1 X3 \x81\0Y4\n", 11), "G1 X3 \x81\n"},
    };
    nc::ControllerSections exact = nc::FactoryControllerSections();
    exact[nc::kSectionProgramFormat] = nc::JoinFields({"%", "%", "(", ")", "1"});
    for (const bool exactMatch : {false, true}) {
        Interpreter nc = exactMatch ? Interpreter(exact) : Interpreter();
        for (const NulCase& c : cases) {
            SCOPED_TRACE(c.cut + (exactMatch ? " exact" : " normalised"));
            const std::string start = "%\nG0 X1 Y1 Z1\nG1 X2 F100\n";
            const auto withNul = nc.Run(start + c.line + "G1 Y8\n");
            const auto cut = nc.Run(start + c.cut + "G1 Y8\n");
            ASSERT_TRUE(withNul.ok);
            EXPECT_EQ(nctest::RecordsAsText(withNul.results), nctest::RecordsAsText(cut.results));
        }
    }
}

// The run makes room for a line as it meets it: a line longer than all before it, once
// or line after line, reads as the same line without its comment, under both spellings.
TEST(TableDrivenRun, LongerLinesThanAllBeforeThemReadWhole)
{
    struct GrowthCase {
        const char* name;
        int lines;
        int firstComment;  // bytes of comment on the first move line
        int growth;        // and how many more on each line after it
    };
    const GrowthCase cases[] = {
        {"one long line", 1, 70000, 0},
        {"each longer by a byte", 300, 1, 1},
        {"each twice as long", 14, 4, 0},
    };
    nc::ControllerSections exact = nc::FactoryControllerSections();
    exact[nc::kSectionProgramFormat] = nc::JoinFields({"%", "%", "(", ")", "1"});
    for (const bool exactMatch : {false, true}) {
        Interpreter nc = exactMatch ? Interpreter(exact) : Interpreter();
        for (const GrowthCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (exactMatch ? " exact" : " normalised"));
            std::string commented = "%\nG0 X1 Y1 Z1\nG1 X2 F100\n";
            std::string plain = commented;
            std::size_t comment = static_cast<std::size_t>(c.firstComment);
            for (int i = 0; i < c.lines; ++i) {
                const std::string move = "G1 X" + std::to_string(i + 3) + " Y" + std::to_string(i % 7);
                commented += move + " (" + std::string(comment, 'a') + ")\n";
                plain += move + "\n";
                comment = c.growth > 0 ? comment + static_cast<std::size_t>(c.growth) : comment * 2;
            }
            commented += "G1 Y8\n";
            plain += "G1 Y8\n";
            const auto withComments = nc.Run(commented);
            const auto without = nc.Run(plain);
            ASSERT_TRUE(withComments.ok);
            ASSERT_EQ(withComments.results.lines.size(), static_cast<std::size_t>(c.lines + 2));
            EXPECT_EQ(nctest::RecordsAsText(withComments.results), nctest::RecordsAsText(without.results));
        }
    }
}
