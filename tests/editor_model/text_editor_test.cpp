#include "editor/model/text_editor.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using editor::CTextEditor;
using editor::TextPosition;
using Lines = std::vector<std::string>;

constexpr unsigned char kBackspace = 8;
constexpr unsigned char kTab = 9;
constexpr unsigned char kEnter = 13;

Lines linesOf(const CTextEditor& editor)
{
    Lines lines;
    editor.Text().ForEachLine([&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

CTextEditor editorWith(const std::string& bytes)
{
    CTextEditor editor;
    editor.LoadBytes(bytes);
    return editor;
}

void type(CTextEditor& editor, std::string_view bytes)
{
    for (const char c : bytes) {
        editor.TypeCharacter(static_cast<unsigned char>(c));
    }
}

void press(CTextEditor& editor, unsigned char key, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        editor.TypeCharacter(key);
    }
}

// A click: the caret and the anchor, as the view's hit test leaves them.
void click(CTextEditor& editor, TextPosition at)
{
    editor.PlaceCaret(at);
    editor.SetSelStart(editor.Caret());
    editor.SetSelEnd({-1, -1});
    editor.SetSelCollapsed(true);
    editor.EndTypingRun();
}

void select(CTextEditor& editor, TextPosition anchor, TextPosition end)
{
    click(editor, anchor);
    editor.PlaceCaret(end);
    editor.SetSelEnd(end);
    editor.SetSelCollapsed(false);
}

struct EditRow {
    const char* name;
    std::string program;
    std::function<void(CTextEditor&)> edit;
    Lines expected;
};

void PrintTo(const EditRow& row, std::ostream* os) { *os << row.name; }

class UndoRedoTest : public ::testing::TestWithParam<EditRow> {};

// Every sequence undone restores the text byte for byte; redone, it comes back.
TEST_P(UndoRedoTest, FullUndoRestoresAndFullRedoReapplies)
{
    const EditRow& row = GetParam();
    CTextEditor editor = editorWith(row.program);
    const Lines before = linesOf(editor);
    row.edit(editor);
    const Lines after = linesOf(editor);
    EXPECT_EQ(after, row.expected);
    while (editor.CanUndo()) {
        ASSERT_TRUE(editor.Undo());
    }
    EXPECT_EQ(linesOf(editor), before);
    while (editor.CanRedo()) {
        ASSERT_TRUE(editor.Redo());
    }
    EXPECT_EQ(linesOf(editor), after);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, UndoRedoTest,
    ::testing::Values(
        EditRow{"BackspacePastTheRunStart", "Q",
                [](CTextEditor& e) {
                    click(e, {0, 0});
                    type(e, "AB");
                    press(e, kBackspace, 3);
                },
                {""}},
        EditRow{"TypingOverATwoLineSelection", "G01 X5\r\nY7 Z9",
                [](CTextEditor& e) {
                    select(e, {0, 3}, {1, 1});
                    type(e, "X");
                    type(e, "Y");
                },
                {"G01 XY Z9"}},
        EditRow{"EnterSplitsAndBackspaceJoins", "G01X5\r\nM30",
                [](CTextEditor& e) {
                    click(e, {0, 2});
                    press(e, kEnter);
                    click(e, {2, -1});
                    press(e, kBackspace);
                    type(e, "!");
                },
                {"G01", "X5!M30"}},
        EditRow{"BackspaceJoinsLinesBeforeTheRunStart", "AB\r\nCD\r\nEF",
                [](CTextEditor& e) {
                    click(e, {2, -1});
                    type(e, "x");
                    press(e, kBackspace, 6);
                    type(e, "y");
                },
                {"AyEF"}},
        EditRow{"TabInsertsFourSpaces", "G0",
                [](CTextEditor& e) {
                    click(e, {0, 1});
                    press(e, kTab);
                    type(e, "X1");
                },
                {"G0    X1"}},
        EditRow{"DeleteKeyCharactersLinesAndChinese", "A\xB5\xB6" "B\r\n\r\nC",
                [](CTextEditor& e) {
                    click(e, {0, -1});
                    e.DeleteCommand();  // A
                    e.DeleteCommand();  // the two bytes of one character
                    click(e, {0, 0});
                    e.DeleteCommand();  // joins the empty line
                    e.DeleteCommand();  // joins C
                },
                {"BC"}},
        EditRow{"SelectAllCutAndPasteBack", "G0 X1\r\nG1 Y2\r\nM30",
                [](CTextEditor& e) {
                    e.SelectAll();
                    const std::string text = *e.SelectedText();
                    e.DeleteCommand();
                    e.Paste(text);
                    e.Paste("\r\n(END)\r\n");
                },
                {"G0 X1", "G1 Y2", "M30", "(END)"}},
        EditRow{"TypedChineseAndBackspace", "()",
                [](CTextEditor& e) {
                    click(e, {0, 0});
                    type(e, "\xB5\xB6\xBE\xDF");
                    press(e, kBackspace);
                },
                {"(\xB5\xB6)"}},
        EditRow{"ReplacedSelectionThenMoreTyping", "N10 G01\r\nN20 G02\r\nN30 M30",
                [](CTextEditor& e) {
                    select(e, {2, 2}, {0, 2});
                    press(e, kBackspace);
                    type(e, "G00");
                    press(e, kEnter);
                    type(e, "M5");
                },
                {"N10G00", "M5 M30"}}),
    [](const ::testing::TestParamInfo<EditRow>& info) { return std::string(info.param.name); });

TEST(TypingTest, ARunOfCharactersIsOneUndoStep)
{
    // Typing into an empty program makes its first line, which stays.
    CTextEditor editor = editorWith("");
    type(editor, "ABC");
    EXPECT_TRUE(editor.HasText());
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(linesOf(editor), Lines{""});
    EXPECT_FALSE(editor.CanUndo());
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(linesOf(editor), Lines{"ABC"});
}

TEST(TypingTest, SelectionReplacedByTypingUndoesInTwoSteps)
{
    CTextEditor editor = editorWith("AB\r\nCD");
    select(editor, {0, 0}, {1, 0});
    type(editor, "X");
    type(editor, "Y");
    EXPECT_EQ(linesOf(editor), Lines{"AXYD"});
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(linesOf(editor), Lines{"AXD"});
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(linesOf(editor), (Lines{"AB", "CD"}));
}

TEST(TypingTest, AnyCharacterAfterAnUndoDropsTheRedo)
{
    CTextEditor editor = editorWith("");
    type(editor, "AB");
    editor.Undo();
    ASSERT_TRUE(editor.CanRedo());
    click(editor, {0, -1});
    press(editor, kBackspace);  // changes nothing
    EXPECT_FALSE(editor.CanRedo());
}

TEST(TypingTest, ControlBytesOtherThanBackspaceTabAndEnterAreNotInserted)
{
    CTextEditor editor = editorWith("G0");
    click(editor, {0, 1});
    for (const unsigned char c : {1, 3, 10, 22, 24, 26, 27, 31, 127}) {
        EXPECT_EQ(editor.TypeCharacter(c), CTextEditor::TypeResult::Ignored);
    }
    EXPECT_EQ(linesOf(editor), Lines{"G0"});
    EXPECT_FALSE(editor.CanUndo());
}

TEST(TypingTest, ARunContinuedAfterAnotherRecordStartsItsOwnRecord)
{
    CTextEditor editor = editorWith("X1");
    click(editor, {0, 1});
    type(editor, "A");
    // The Replace dialog records a replacement while the run is open.
    editor.PushReplaceRecord({0, -1}, "X", "X");
    type(editor, "B");
    EXPECT_EQ(editor.UndoHistory().size(), 3u);
    EXPECT_EQ(editor.UndoHistory()[1].kind, editor::undo_kind::kReplace);
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(linesOf(editor), Lines{"X1A"});
}

struct CaretRow {
    std::string line;
    int from;
    std::function<void(CTextEditor&)> move;
    int to;
};

void PrintTo(const CaretRow& row, std::ostream* os)
{
    *os << ::testing::PrintToString(row.line) << " from " << row.from;
}

class CaretStepTest : public ::testing::TestWithParam<CaretRow> {};

// GB2312 characters are stepped over whole; other bytes follow the byte rules.
TEST_P(CaretStepTest, StepsOverCharacters)
{
    const CaretRow& row = GetParam();
    CTextEditor editor = editorWith(row.line + "\r\n" + row.line);
    click(editor, {0, row.from});
    row.move(editor);
    EXPECT_EQ(editor.Caret().column, row.to);
}

const auto left = [](CTextEditor& e) { e.MoveCaretLeft(); };
const auto right = [](CTextEditor& e) { e.MoveCaretRight(); };
const auto down = [](CTextEditor& e) { e.MoveCaretDown(); };

INSTANTIATE_TEST_SUITE_P(
    Lines, CaretStepTest,
    ::testing::Values(CaretRow{"(\xB5\xB6\xBE\xDF)", 4, left, 2}, CaretRow{"(\xB5\xB6\xBE\xDF)", 0, right, 2},
                      CaretRow{"(\xB5\xB6\xBE\xDF)", -1, left, -1},
                      // A GBK character whose second byte is below 128: Left goes back one byte.
                      CaretRow{"\x81\x41Z", 1, left, 0},
                      // A lone byte before a GB2312 character: the step does not end inside it.
                      CaretRow{"\x80\xB5\xB6", -1, right, 0}, CaretRow{"A\xB5\xB6", 2, down, 2},
                      CaretRow{"AB", 1, down, 1}));

TEST(DeleteTest, BackspaceAndDeleteNeverSplitAGb2312Character)
{
    // A lone 0x80 beside a GB2312 character: the two-byte rule would take half of it.
    CTextEditor editor = editorWith("\xB5\xB6\x80\r\n\x80\xB5\xB6");
    click(editor, {0, 2});
    press(editor, kBackspace);
    EXPECT_EQ(editor.Text().Line(0), "\xB5\xB6");
    click(editor, {1, -1});
    editor.DeleteCommand();
    EXPECT_EQ(editor.Text().Line(1), "\xB5\xB6");
    // Other GBK characters follow the byte rules: a second byte below 128 goes alone.
    CTextEditor other = editorWith("\x81\x41");
    click(other, {0, 1});
    press(other, kBackspace);
    EXPECT_EQ(other.Text().Line(0), "\x81");
}

TEST(DeleteTest, TheDeleteKeyAtTheEndOfTheTextRecordsNothing)
{
    CTextEditor editor = editorWith("G0\r\nM30");
    click(editor, {1, 2});
    EXPECT_FALSE(editor.DeleteCommand());
    EXPECT_FALSE(editor.CanUndo());
}

TEST(PasteTest, PastedLinesAreSelectedAndAFinalLineBreakIsNotInserted)
{
    CTextEditor editor = editorWith("G0");
    click(editor, {0, 1});
    ASSERT_TRUE(editor.Paste("X1\r\nY2\r\nZ3\r\n"));
    EXPECT_EQ(linesOf(editor), (Lines{"G0X1", "Y2", "Z3"}));
    EXPECT_EQ(editor.Caret(), (TextPosition{2, 1}));
    EXPECT_EQ(editor.SelStart(), (TextPosition{0, 1}));
    EXPECT_FALSE(editor.SelCollapsed());
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(linesOf(editor), Lines{"G0"});
    // Redo inserts exactly what the paste inserted.
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(linesOf(editor), (Lines{"G0X1", "Y2", "Z3"}));
}

// A final line break of any kind adds no line, to the paste and to its redo alike (both take
// it off through one rule); a break before it, and anything after a NUL, are as they were.
struct FinalBreakRow {
    const char* pasted;
    std::size_t bytes;  // the NUL rows hold bytes past it
    Lines lines;
};

class PasteFinalBreakTest : public ::testing::TestWithParam<FinalBreakRow> {};

TEST_P(PasteFinalBreakTest, AddsNoLineOnPasteOrRedo)
{
    const FinalBreakRow& row = GetParam();
    CTextEditor editor = editorWith("G0");
    click(editor, {0, 1});
    ASSERT_TRUE(editor.Paste(std::string(row.pasted, row.bytes)));
    EXPECT_EQ(linesOf(editor), row.lines);
    const TextPosition caret = editor.Caret();
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(linesOf(editor), Lines{"G0"});
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(linesOf(editor), row.lines);
    EXPECT_EQ(editor.Caret(), caret);
}

INSTANTIATE_TEST_SUITE_P(
    BreakKinds, PasteFinalBreakTest,
    ::testing::Values(FinalBreakRow{"X1\r\n", 4, {"G0X1"}}, FinalBreakRow{"X1\n", 3, {"G0X1"}},
                      FinalBreakRow{"X1\r", 3, {"G0X1"}}, FinalBreakRow{"X1", 2, {"G0X1"}},
                      FinalBreakRow{"X1\r\n\r\n", 6, {"G0X1", ""}}, FinalBreakRow{"X1\nY2\n", 6, {"G0X1", "Y2"}},
                      // Line ends of a text copied elsewhere: a lone CR before the final break.
                      FinalBreakRow{"X1\r\r", 4, {"G0X1", ""}}, FinalBreakRow{"X1\r\r\n", 5, {"G0X1", ""}},
                      FinalBreakRow{"X1\rY2\r\r", 7, {"G0X1", "Y2", ""}},
                      FinalBreakRow{"X1\r\n\0Y2\r\n", 9, {"G0X1"}}));

// Whether every page of bytes [data, data + size) is in memory.
bool pagesResident(const char* data, std::size_t size)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(data) / page * page;
    const auto end = reinterpret_cast<std::uintptr_t>(data) + size;
    std::vector<unsigned char> resident((end - first + page - 1) / page);
    if (::mincore(reinterpret_cast<void*>(first), end - first, resident.data()) != 0) {
        return false;
    }
    return std::all_of(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) != 0; });
}

// After a large paste, idle time makes a buffer ready for the next one: a paste of about
// that size takes it (its memory already in place), one much smaller or larger does not
// (the undo record keeps whatever buffer the paste's bytes are in).
TEST(PasteTest, APasteOfAboutTheLastOnesSizeTakesTheBufferMadeReady)
{
    constexpr std::size_t kLast = 8000;
    constexpr std::size_t kReady = kLast + kLast / 8;
    CTextEditor editor = editorWith("G0");
    editor.PrepareReadyMemory();
    EXPECT_FALSE(editor.ReadyMemoryLow());
    // A small paste leaves nothing to make ready.
    click(editor, {0, 1});
    ASSERT_TRUE(editor.Paste("X1\r\nY2\r\n"));
    EXPECT_FALSE(editor.ReadyMemoryLow());
    EXPECT_EQ(editor.TakePasteBuffer(kLast).capacity(), kLast);

    std::string block;
    while (block.size() < kLast) {
        block += "G1 X12.5 Y-3\r\n";
    }
    block.resize(kLast - 2);
    block += "\r\n";
    click(editor, {0, 1});
    ASSERT_TRUE(editor.Paste(block));
    EXPECT_TRUE(editor.ReadyMemoryLow());
    struct Case {
        std::size_t bytes;
        bool takesReady;
    };
    for (const Case& c : {Case{kLast, true}, Case{kReady, true}, Case{kReady / 2, true}, Case{kReady / 2 - 1, false},
                          Case{kReady + 1, false}, Case{100, false}}) {
        editor.PrepareReadyMemory();
        EXPECT_FALSE(editor.ReadyMemoryLow()) << c.bytes;
        std::string buffer = editor.TakePasteBuffer(c.bytes);
        EXPECT_TRUE(buffer.empty());
        EXPECT_GE(buffer.capacity(), c.bytes);
        // Once taken, the next paste's buffer waits for the next idle time.
        EXPECT_EQ(editor.ReadyMemoryLow(), c.takesReady) << c.bytes;
        if (c.takesReady) {
            EXPECT_EQ(buffer.capacity(), kReady) << c.bytes;
            EXPECT_TRUE(pagesResident(buffer.data(), c.bytes)) << c.bytes;
        }
    }
    // The text pasted into a ready buffer is the text pasted.
    editor.PrepareReadyMemory();
    std::string again = editor.TakePasteBuffer(block.size());
    EXPECT_EQ(again.capacity(), kReady);
    again.append(block);
    click(editor, {0, 1});
    const Lines before = linesOf(editor);
    ASSERT_TRUE(editor.Paste(std::move(again)));
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(linesOf(editor), before);
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(linesOf(editor)[0].substr(0, 14), "G0G1 X12.5 Y-3");

    // After a paste of more than a megabyte nothing is made ready: its buffer would keep
    // that much memory aside.
    std::string huge;
    while (huge.size() <= (std::size_t{1} << 20)) {
        huge += block;
    }
    click(editor, {0, 1});
    ASSERT_TRUE(editor.Paste(huge));
    editor.PrepareReadyMemory();
    EXPECT_FALSE(editor.ReadyMemoryLow());
    EXPECT_EQ(editor.TakePasteBuffer(huge.size()).capacity(), huge.size());
}

TEST(ReplaceAllUndoTest, UndoPutsBackExactlyTheReplacedOccurrences)
{
    // Replace-all of X by Y on the line XY and on XAX; the Y already there stays a Y.
    CTextEditor editor = editorWith("XY\r\nxAX");
    editor.PushReplaceAllRecord("X", "YY", false);
    editor.Text().SetLine(0, "YYY");
    editor.AddReplaceAllEntry(0, 0, "X");
    editor.Text().SetLine(1, "YYAYY");
    editor.AddReplaceAllEntry(1, 0, "x");
    editor.AddReplaceAllEntry(1, 2, "X");
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(linesOf(editor), (Lines{"XY", "xAX"}));
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(linesOf(editor), (Lines{"YYY", "YYAYY"}));
}

TEST(NcFunctionUndoTest, UndoRestoresEveryLineIncludingAFinalEmptyOne)
{
    CTextEditor editor = editorWith("g0 x1\r\n\r\n");
    editor.Text().InsertLines(2, std::vector<std::string_view>{""});
    const Lines before = linesOf(editor);
    ASSERT_EQ(before, (Lines{"g0 x1", "", ""}));
    ASSERT_TRUE(editor.BeginNcFunctionUndo(32927));
    editor.Text().SetLine(0, "G0 X1");
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(linesOf(editor), before);
}

TEST(NcFunctionUndoTest, AThousandLinesAreNotRecordedAndClearTheHistory)
{
    std::string program;
    for (int i = 0; i < 1000; ++i) {
        program += "G0\r\n";
    }
    CTextEditor editor = editorWith(program);
    click(editor, {0, 1});
    type(editor, "1");
    bool asked = false;
    EXPECT_FALSE(editor.BeginNcFunctionUndo(32927, [&] {
        asked = true;
        return false;
    }));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(editor.CanUndo());
    EXPECT_TRUE(editor.BeginNcFunctionUndo(32927, [] { return true; }));
    EXPECT_FALSE(editor.CanUndo());
    editor.Text().EraseLines(999, 1);
    EXPECT_TRUE(editor.BeginNcFunctionUndo(32927));
    EXPECT_TRUE(editor.CanUndo());
}

}  // namespace
