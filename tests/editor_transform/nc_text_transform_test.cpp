/*
 * Runs CNcTextTransform's line operations against interpreters built from controller definitions
 * written to a temporary folder. Each case splits a program at newlines into a CProgramText,
 * applies one operation that must report success, and compares the joined text. The tables vary
 * the definition: factory, absolute arc centres, no line-number word, or none at all. The later
 * tests cover case, double-byte text, decimal commas, long programs and a failing write.
 */
#include "editor/transform/nc_text_transform.h"

#include "nc/address_kind.h"
#include "nc/ctl_format.h"
#include "nc/factory_controller.h"
#include "nc/function_code.h"
#include "nc/nc_interpreter.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using editor::CNcTextTransform;
using editor::NcNumberFormat;
using editor::TextError;
using Operation = std::function<TextError(CNcTextTransform&)>;

// An interpreter with a definition written to a temporary folder.
class Controller {
public:
    explicit Controller(const nc::ControllerSections& sections = nc::FactoryControllerSections())
    {
        // The definition file lives in m_dir, which is declared first so it outlasts the
        // interpreter.
        m_interpreter = std::make_unique<nc::CNcInterpreter>(m_dir.write("Test.ctl", nc::JoinSections(sections)));
    }
    const nc::CNcInterpreter* get() const { return m_interpreter.get(); }

private:
    testsupport::TempDir m_dir;
    std::unique_ptr<nc::CNcInterpreter> m_interpreter;
};

nc::ControllerSections absoluteCentres()
{
    nc::ControllerSections s = nc::FactoryControllerSections();
    s[nc::kSectionMotion] = nc::JoinFields({"", "1", "1"});
    return s;
}

nc::ControllerSections withoutLineNumberWord()
{
    std::vector<nc::AddressTableRow> rows = nc::FactoryAddressTable();
    // Removes the row whose kind name is the line-number kind, so no word is a line number.
    std::erase_if(rows, [](const nc::AddressTableRow& r) { return r.kindName == nc::AddressKindName(nc::kAddrLineNumber); });
    nc::ControllerSections s = nc::FactoryControllerSections();
    s[nc::kSectionAddresses] = nc::FormatAddressSection(rows);
    return s;
}

std::vector<std::string> split(std::string_view program)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = program.find('\n', start);
        // Empty pieces are kept: "\n" gives two empty lines and "" gives one.
        lines.emplace_back(program.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

editor::CProgramText textOf(const std::vector<std::string>& lines, editor::TextLimits limits = {})
{
    editor::CProgramText text(limits);
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    text.InsertLines(0, views);
    return text;
}

std::string joined(const editor::CProgramText& text)
{
    std::string out;
    text.ForEachLine([&](std::string_view line) {
        out.append(line);
        out += '\n';
    });
    // Drops the last newline so that joined reverses split: two empty lines give "\n".
    if (!out.empty()) {
        out.pop_back();
    }
    return out;
}

// The program (lines split at '\n') after one operation, which must succeed.
std::string transformed(const nc::CNcInterpreter* interpreter, std::string_view program, const Operation& operation,
                        bool decimalComma = false)
{
    editor::CProgramText text = textOf(split(program));
    CNcTextTransform transform(interpreter, text, decimalComma);
    // EXPECT rather than ASSERT, so a failing operation still returns its text for comparison.
    EXPECT_EQ(operation(transform), TextError::None);
    return joined(text);
}

// Three integer and three decimal digits, no padding: 10 is "10.", -2.5 is "-2.5".
constexpr NcNumberFormat kFormat{3, 3, false, false, false};

Operation addSpaces() { return [](CNcTextTransform& t) { return t.AddSpaces(); }; }
Operation deleteSpaces() { return [](CNcTextTransform& t) { return t.DeleteSpaces(); }; }
Operation deleteLineNumbers() { return [](CNcTextTransform& t) { return t.DeleteLineNumbers(); }; }
Operation addLineNumbers(int start, int maximum, int step)
{
    // Arguments are captured by value, so the operation can run after this call has returned.
    return [=](CNcTextTransform& t) { return t.AddLineNumbers(start, maximum, step); };
}
Operation feed(bool byPercent, bool addZero, int percent, int value)
{
    return [=](CNcTextTransform& t) { return t.ScaleFeed(byPercent, addZero, percent, value); };
}
Operation spindle(bool byPercent, int percent, int value)
{
    return [=](CNcTextTransform& t) { return t.ScaleSpindle(byPercent, percent, value); };
}
Operation translate(float dx, float dy, float dz)
{
    return [=](CNcTextTransform& t) { return t.Translate(kFormat, dx, dy, dz); };
}
Operation rotate(float cx, float cy, float angle)
{
    return [=](CNcTextTransform& t) { return t.Rotate(kFormat, cx, cy, angle); };
}
Operation mirror(int axis, float x, float y)
{
    return [=](CNcTextTransform& t) { return t.Mirror(kFormat, axis, x, y); };
}

struct Case {
    const char* name;
    const char* program;
    Operation operation;
    const char* expected;
};

void expectCases(const nc::CNcInterpreter* interpreter, const std::vector<Case>& cases, bool decimalComma = false)
{
    for (const Case& c : cases) {
        // All cases share one test, so the case name marks which one failed.
        EXPECT_EQ(transformed(interpreter, c.program, c.operation, decimalComma), c.expected) << c.name;
    }
}

// Line numbers count from start by step and go back to start past the maximum, so start 10,
// maximum 30 and step 10 number four lines N10, N20, N30, N10. Feed scaling drops a fraction: 333
// at 150 percent is 499.5 and is written F499. F0 stays unless the feed is set by value.
TEST(NcTextTransform, FactoryTables)
{
    const Controller factory;
    // Rotation writes only words whose value changed. Rotating G0 X10. Y0. then G1 X20. by 90
    // gives (0, 10) then (0, 20), so the second line keeps only Y20. About centre (10, 2), X12 Y2
    // turns to X10 Y4. A relative centre with J omitted counts as 0, so I5 turns to I0 J5.
    // Mirroring Y at y = 1 takes Y5 to 2 - 5 = -3, negates J and swaps G3 for G2.
    expectCases(factory.get(), {
        {"spaces between address words", "G01X10.Y20.F100", addSpaces(), "G01 X10. Y20. F100"},
        {"space after an instruction code", "G1X0", addSpaces(), "G1 X0"},
        {"a spaced line stays", "G1 X0 Y1", addSpaces(), "G1 X0 Y1"},
        {"a comment line stays", "(X10Y20)", addSpaces(), "(X10Y20)"},
        {"a comment after words", "G1X10(COMMENT Y5)", addSpaces(), "G1 X10 (COMMENT Y5)"},
        {"the program marker line", "%", addSpaces(), "%"},
        {"delete spaces keeps tabs", " G1 X0\tY0 ", deleteSpaces(), "G1X0\tY0"},
        {"line number with a space", "N10 G1 X0", deleteLineNumbers(), "G1 X0"},
        {"padded line number after a space", " N0010G1", deleteLineNumbers(), "G1"},
        {"a line number not at the start", "G1 X0 N5", deleteLineNumbers(), "G1 X0 N5"},
        {"numbered from 1, old numbers replaced", "%\nN5 G0 X0\nG1 X1", addLineNumbers(1, 1000, 1),
         "N1 %\nN2 G0 X0\nN3 G1 X1"},
        {"numbers start again after the maximum", "A\nB\nC\nD", addLineNumbers(10, 30, 10), "N10 A\nN20 B\nN30 C\nN10 D"},
        {"empty lines are numbered", "\n", addLineNumbers(1, 1000, 1), "N1 \nN2 "},
        {"feed by 150 percent", "G1 F1000.\nF333\nF 1000.", feed(true, false, 150, 0), "G1 F1500.\nF499.\nF1500."},
        {"feed 0 stays", "F0", feed(true, false, 150, 0), "F0"},
        {"feed decimals kept", "F12.5\nF0.2", feed(true, false, 100, 0), "F12.5\nF0.2"},
        {"feed by value, F0 included", "F0\nF100", feed(false, false, 0, 2000), "F2000.\nF2000."},
        {"feed with a zero added", "F1000.", feed(true, true, 120, 0), "F1200.0"},
        {"feed word without a number", "G1 F\nFA F100", feed(true, false, 150, 0), "G1 F\nFA F150."},
        {"spindle by value", "S1200 M3", spindle(false, 0, 2000), "S2000 M3"},
        {"spindle by percent", "S1200", spindle(true, 150, 0), "S1800"},
        {"translate Y alone", "G1 X10. Y20. Z1.", translate(0, 5, 0), "G1 X10. Y25. Z1."},
        {"translate Z", "G0 Z10.", translate(0, 0, -2.5f), "G0 Z7.5"},
        {"translate leaves centres", "G2 X10. Y0. I5. J0.", translate(1, 1, 0), "G2 X11. Y1. I5. J0."},
        {"translate by nothing", "G1 X10.", translate(0, 0, 0), "G1 X10."},
        {"mirror an arc at x = 0", "G2 X10. I5.", mirror(0, 0, 0), "G3 X-10. I-5."},
        {"mirror leaves G02 and G03", "G02 X10.\nG03 Y5.", mirror(0, 0, 0), "G02 X-10.\nG03 Y5."},
        {"mirror Y at y = 1", "G3 X4. Y5. J2.", mirror(1, 0, 1), "G2 X4. Y-3. J-2."},
        {"rotate 180 writes what changed", "G0 X10. Y5.\nG1 Y20.", rotate(0, 0, 180), "G0 X-10. Y-5.\nG1 Y-20."},
        {"rotate 90 moves X into Y", "G0 X10. Y0.\nG1 X20.", rotate(0, 0, 90), "G0 X0. Y10.\nG1 Y20."},
        {"rotate about a centre", "G0 X12. Y2.", rotate(10, 2, 90), "G0 X10. Y4."},
        {"rotate a relative centre", "G0 X0. Y0.\nG2 X10. Y0. I5. J0.", rotate(0, 0, 180),
         "G0 X0. Y0.\nG2 X-10. I-5. J0."},
        {"rotate an arc on the first line", "G2 X10. Y0. I5. J0.", rotate(0, 0, 180), "G2 X-10. Y0. I-5. J0."},
        {"an omitted relative centre is 0", "G2 X10. Y0. I5. J7.\nG2 X0. Y0. I5.", rotate(0, 0, 90),
         "G2 X0. Y10. I-7. J5.\nG2 Y0. I0. J5."},
        {"rotate without spaces writes none", "G0X10.Y5.", rotate(0, 0, 180), "G0X-10.Y-5."},
        {"rotate leaves Z", "G1 Z5.", rotate(0, 0, 90), "G1 Z5."},
    });
}

TEST(NcTextTransform, AbsoluteArcCentres)
{
    // With absolute centres, a mirror at x = 1 takes I5 to 2 - 5 = -3, just as X10 goes to -8. An
    // omitted J is the last J read, so the second line's I6 with J7 turns by 90 to I-7 J6.
    const Controller absolute(absoluteCentres());
    expectCases(absolute.get(), {
        {"translate leaves centres", "G2 X10. Y0. I5. J0.", translate(1, 1, 1), "G2 X11. Y1. I5. J0."},
        {"mirror a centre about the plane", "G2 X10. I5.", mirror(0, 1, 0), "G3 X-8. I-3."},
        {"rotate a centre about the rotation centre", "G2 X10. Y0. I5. J0.", rotate(0, 0, 90),
         "G2 X0. Y10. I0. J5."},
        {"an omitted absolute centre is the last one read", "G2 X10. Y0. I5. J7.\nG2 X0. Y0. I6.", rotate(0, 0, 90),
         "G2 X0. Y10. I-7. J5.\nG2 Y0. I-7. J6."},
    });
}

TEST(NcTextTransform, WithoutLineNumberWordLinesAreNumberedPlainly)
{
    // Without the line-number word, numbers are written bare and N10 is not recognised as a number
    // to delete.
    const Controller controller(withoutLineNumberWord());
    expectCases(controller.get(), {
        {"plain numbers", "%\nG0 X0", addLineNumbers(1, 1000, 1), "1 %\n2 G0 X0"},
        {"nothing to delete", "N10 G0", deleteLineNumbers(), "N10 G0"},
    });
}

TEST(NcTextTransform, LineOneThousandAndOneStartsAgainAtOne)
{
    const Controller factory;
    std::vector<std::string> lines(1001, "G1");
    editor::CProgramText text = textOf(lines);
    CNcTextTransform transform(factory.get(), text, false);
    ASSERT_EQ(transform.AddLineNumbers(1, 1000, 1), TextError::None);
    EXPECT_EQ(text.Line(0), "N1 G1");
    EXPECT_EQ(text.Line(999), "N1000 G1");
    EXPECT_EQ(text.Line(1000), "N1 G1");
}

// Table words are upper case: a lower-case program is no match for any operation.
TEST(NcTextTransform, LowerCaseProgramIsNotTouched)
{
    const Controller factory;
    const char* program = "n10 g1x10.y20.f100\ng2 x10. y0. i5. j0. s1200";
    for (const Operation& op : {addSpaces(), deleteLineNumbers(), feed(true, false, 150, 0), spindle(false, 0, 2000),
                                translate(1, 1, 1), rotate(0, 0, 90), mirror(0, 0, 0), mirror(1, 0, 0)}) {
        EXPECT_EQ(transformed(factory.get(), program, op), program);
    }
}

// 圓團 is 88 41 88 46, 圶 is 88 58 and 圛 is 88 49: their second bytes read A, F, X and I.
TEST(NcTextTransform, DoubleByteCharactersAreNeverRewritten)
{
    const Controller factory;
    const std::string comment = "(\x88\x41\x88\x46)";
    // The byte after each lead byte belongs to its character, so none of these operations reads it
    // as an address letter or splits the character with a space.
    for (const Operation& op : {translate(1, 1, 1), mirror(0, 0, 0), feed(true, false, 150, 0), addSpaces(),
                                rotate(0, 0, 90)}) {
        EXPECT_EQ(transformed(factory.get(), comment, op), comment);
    }
    expectCases(factory.get(), {
        {"only the feed word scales", "G1 X1. (\x88\x46) F100", feed(true, false, 150, 0), "G1 X1. (\x88\x46) F150."},
        {"second byte X with digits", "G1 X1. \x88\x58\x35", translate(1, 0, 0), "G1 X2. \x88\x58\x35"},
        {"second byte I with digits", "G2 X1. I1. \x88\x49\x35", mirror(0, 0, 0), "G3 X-1. I-1. \x88\x49\x35"},
        {"no space inside a character", "G1X1\x88\x58\x35", addSpaces(), "G1 X1\x88\x58\x35"},
    });
}

TEST(NcTextTransform, DecimalCommaIsReadAndWritten)
{
    const Controller factory;
    // With the decimal comma flag set, numbers are read and written with a comma: X1,5 moved by 1
    // gives X2,5, and feed 200 with a zero added gives F200,0.
    expectCases(factory.get(), {
        {"translate", "X1,5", translate(1, 0, 0), "X2,5"},
        {"mirror", "X1,5", mirror(0, 0, 0), "X-1,5"},
        {"feed by value", "F100", feed(false, true, 0, 200), "F200,0"},
    }, true);
}

TEST(NcTextTransform, WithoutTablesOnlyDeleteSpacesChangesAnything)
{
    const Controller missing(nc::ControllerSections{});
    const char* program = "N10 G1X10.Y20. F100 S1200";
    // Covers both a null interpreter and one with no sections. Every table-driven operation
    // reports success yet changes nothing, and only DeleteSpaces, which needs no table, removes
    // the spaces.
    for (const nc::CNcInterpreter* interpreter : {static_cast<const nc::CNcInterpreter*>(nullptr), missing.get()}) {
        for (const Operation& op : {addSpaces(), deleteLineNumbers(), addLineNumbers(1, 10, 1), feed(true, false, 150, 0),
                                    spindle(false, 0, 1), translate(1, 1, 1), rotate(0, 0, 90), mirror(0, 0, 0)}) {
            EXPECT_EQ(transformed(interpreter, program, op), program);
        }
        EXPECT_EQ(transformed(interpreter, program, deleteSpaces()), "N10G1X10.Y20.F100S1200");
    }
}

// A rotation has no limit on the words of one line: every later X, Y, I and J word goes
// into the first one's text.
TEST(NcTextTransform, RotationTakesAnyNumberOfWordsOnALine)
{
    const Controller factory;
    std::string line = "G1";
    for (int i = 1; i <= 60; ++i) {
        line += " X" + std::to_string(i) + ". Y" + std::to_string(i) + ". I1. J1.";
    }
    // The last group wins: X60 Y60 rotated by 180 become -60 -60, and I1 J1 become -1 -1.
    EXPECT_EQ(transformed(factory.get(), line, rotate(0, 0, 180)), "G1 X-60. Y-60. I-1. J-1.");
}

// Rewritten lines go back a batch at a time; runs of changed lines broken by unchanged
// ones and longer than one batch all arrive.
TEST(NcTextTransform, EveryChangedLineOfALongProgramIsWritten)
{
    const Controller factory;
    std::vector<std::string> lines;
    for (int i = 0; i < 20000; ++i) {
        lines.push_back(i % 7 == 3 ? "G4" : "X" + std::to_string(i % 100) + ".");
    }
    editor::CProgramText text = textOf(lines);
    CNcTextTransform transform(factory.get(), text, false);
    ASSERT_EQ(transform.Translate(kFormat, 1, 0, 0), TextError::None);
    ASSERT_EQ(text.GetLineCount(), 20000);
    for (int i = 0; i < 20000; ++i) {
        const std::string expected = i % 7 == 3 ? "G4" : "X" + std::to_string(i % 100 + 1) + ".";
        ASSERT_EQ(text.Line(i), expected) << i;
    }
}

// A line that cannot take its new text stops the operation with the error; the batches
// written before keep their new text, the rest of the program its old text.
TEST(NcTextTransform, AFailedWriteIsReportedAndLeavesTheRestAsItWas)
{
    const Controller factory;
    std::vector<std::string> lines(10000, "G1");
    lines[9000] = "G1 X1 Y1";  // too long with a line number for the limit below
    editor::TextLimits limits;
    limits.maxLineBytes = 8;
    editor::CProgramText text = textOf(lines, limits);
    CNcTextTransform transform(factory.get(), text, false);
    EXPECT_EQ(transform.AddLineNumbers(1, 100000, 1), TextError::TooLarge);
    EXPECT_EQ(text.Line(0), "N1 G1");
    EXPECT_EQ(text.Line(4095), "N4096 G1");
    EXPECT_EQ(text.Line(9000), "G1 X1 Y1");
    EXPECT_EQ(text.Line(9999), "G1");
}

TEST(NcTextTransform, FindInstructionCodeGivesTheFirstRow)
{
    const Controller factory;
    editor::CProgramText text;
    const CNcTextTransform transform(factory.get(), text, false);
    // The first matching row's code is given, G2 rather than any other spelling; an unknown
    // function gives an empty code.
    EXPECT_EQ(transform.FindInstructionCode(nc::kFnCwArc), "G2");
    EXPECT_EQ(transform.FindInstructionCode(-1), "");
}

}  // namespace
