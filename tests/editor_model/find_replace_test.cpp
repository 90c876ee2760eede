/*
 * Checks the editor model's find and replace. CFindNext steps through a program line by line from
 * a start set by StartSearch, and CTextEditor replaces text across the whole program or on one
 * line, with undo and redo. Find results give an outcome, a line, a column and whether the search
 * has come back round to its start. The replace tests compare the program's lines before and
 * after, including after the undo of each change.
 */
#include "editor/model/find_next.h"
#include "editor/model/text_editor.h"

#include "program_text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using editor::CFindNext;
using editor::CTextEditor;
using editor::FindOptions;
using Lines = std::vector<std::string>;
using Outcome = CFindNext::Outcome;

// Loads raw bytes with CRLF line ends into a fresh editor.
CTextEditor editorWith(const std::string& bytes)
{
    CTextEditor editor;
    editor.LoadBytes(bytes);
    return editor;
}

// Twenty lines "L0" .. "L19"; lines 2 and 15 also hold "G01".
CTextEditor twentyLines()
{
    std::string bytes;
    for (int i = 0; i < 20; ++i) {
        bytes += "L" + std::to_string(i) + (i == 2 || i == 15 ? " G01" : "") + "\r\n";
    }
    return editorWith(bytes);
}

// One find result, compared and printed so that a failed expectation shows the whole sequence.
struct Step {
    Outcome outcome;
    int line;
    int column;
    bool completed;
};

// Runs find next from the line of each previous result, as the dialog does through the
// view's selection.
std::vector<Step> findRepeatedly(const CTextEditor& editor, CFindNext& find, int line, std::string_view pattern,
                                 const FindOptions& options, int times)
{
    std::vector<Step> steps;
    for (int i = 0; i < times; ++i) {
        const CFindNext::Result r = find.Next(editor.Text(), line, pattern, options);
        steps.push_back({r.outcome, r.line, r.column, r.completed});
        // Each call starts from the line of the previous match, not from its column.
        line = r.line;
    }
    return steps;
}

bool operator==(const Step& a, const Step& b)
{
    return a.outcome == b.outcome && a.line == b.line && a.column == b.column && a.completed == b.completed;
}

void PrintTo(const Step& s, std::ostream* os)
{
    *os << "{" << static_cast<int>(s.outcome) << ", line " << s.line << ", column " << s.column
        << (s.completed ? ", completed}" : "}");
}

TEST(FindNext, WithoutMatchCaseFindsUpperCase)
{
    const CTextEditor editor = twentyLines();
    CFindNext find;
    // The options read as direction down, match case and search all, in that order, as the cases
    // below bear out.
    find.StartSearch(0, -1);
    const auto r = find.Next(editor.Text(), 0, "g01", {true, false, false});
    EXPECT_EQ(r.outcome, Outcome::Found);
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(r.column, 2);  // the selection runs after column 2: "G01"
}

TEST(FindNext, SearchAllWrapsAndReportsTheStartOnce)
{
    const CTextEditor editor = twentyLines();
    CFindNext find;
    find.StartSearch(10, -1);
    const FindOptions all{true, true, true};
    EXPECT_EQ(findRepeatedly(editor, find, 10, "G01", all, 4), (std::vector<Step>{
                                                                   {Outcome::Found, 15, 3, false},
                                                                   {Outcome::Found, 2, 2, false},
                                                                   {Outcome::Found, 15, 3, true},
                                                                   {Outcome::Found, 2, 2, false},
                                                               }));
}

TEST(FindNext, WithoutSearchAllTheEndIsReported)
{
    const CTextEditor editor = twentyLines();
    CFindNext find;
    find.StartSearch(16, -1);
    EXPECT_EQ(findRepeatedly(editor, find, 16, "G01", {true, true, false}, 1),
              (std::vector<Step>{{Outcome::EndReached, 19, -1, true}}));
    find.StartSearch(1, -1);
    EXPECT_EQ(findRepeatedly(editor, find, 1, "G01", {false, true, false}, 1),
              (std::vector<Step>{{Outcome::EndReached, 0, -1, true}}));
}

TEST(FindNext, UpFromALineStartGoesOnFromTheLastByteOfTheLineBefore)
{
    const CTextEditor editor = editorWith("X1 X2\r\nG0\r\n");
    CFindNext find;
    find.StartSearch(1, -1);
    const auto r = find.Next(editor.Text(), 1, "X", {false, true, false});
    EXPECT_EQ(r.outcome, Outcome::Found);
    EXPECT_EQ(r.line, 0);
    EXPECT_EQ(r.column, 2);  // the later X
}

TEST(FindNext, AWrappedSearchWithoutAnyMatchEndsAfterOnePass)
{
    const CTextEditor editor = twentyLines();
    CFindNext find;
    find.StartSearch(10, -1);
    // Longer than any line, this text can never match; the wrapped search gives up after one full
    // pass instead of looping.
    const auto r = find.Next(editor.Text(), 10, "a search text longer than every line", {true, true, true});
    EXPECT_EQ(r.outcome, Outcome::NotFound);
    EXPECT_TRUE(r.completed);
    const auto up = find.Next(editor.Text(), 10, "M30", {false, false, true});
    EXPECT_EQ(up.outcome, Outcome::NotFound);
}

TEST(ReplaceAll, ReplacesRecordsAndUndoesByteForByte)
{
    CTextEditor editor = editorWith("X1X2\r\n(X)X\r\nXX\r\n");
    const Lines before = linesOf(editor.Text());
    // There are two X on each of the three lines: 6 replacements, undone and redone as one step.
    EXPECT_EQ(editor.ReplaceAll("X", "Y", true), 6);
    EXPECT_EQ(linesOf(editor.Text()), (Lines{"Y1Y2", "(Y)Y", "YY"}));
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(linesOf(editor.Text()), before);
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(linesOf(editor.Text()), (Lines{"Y1Y2", "(Y)Y", "YY"}));
}

// Every occurrence is recorded, also those that match the search text exactly, so undo
// restores each in its own case.
TEST(ReplaceAll, CaseBlindUndoRestoresEachOccurrenceInItsCase)
{
    CTextEditor editor = editorWith("g01 G01\r\nx1 X1\r\n");
    const Lines before = linesOf(editor.Text());
    // Case blind, both x and X on the second line are replaced, and the first line holds neither.
    EXPECT_EQ(editor.ReplaceAll("x", "Z", false), 2);
    EXPECT_EQ(linesOf(editor.Text()), (Lines{"g01 G01", "Z1 Z1"}));
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(linesOf(editor.Text()), before);
}

TEST(ReplaceAll, EmptySearchOrReplacementDoesNothing)
{
    CTextEditor editor = editorWith("X1\r\n");
    // Either empty string returns 0 before any change, so no undo step is recorded.
    EXPECT_EQ(editor.ReplaceAll("", "Y", true), 0);
    EXPECT_EQ(editor.ReplaceAll("X", "", true), 0);
    EXPECT_EQ(linesOf(editor.Text()), Lines{"X1"});
    EXPECT_FALSE(editor.CanUndo());
}

// 圓 is 88 41: its second byte is an "A".
TEST(ReplaceAll, LeavesDoubleByteCharactersAlone)
{
    CTextEditor editor = editorWith("(\x88\x41\xBB\xA1) A\r\n");
    // Only the standalone A is replaced; the A that is the second byte of the double-byte
    // character stays.
    EXPECT_EQ(editor.ReplaceAll("A", "B", true), 1);
    EXPECT_EQ(linesOf(editor.Text()), Lines{"(\x88\x41\xBB\xA1) B"});
}

// Lines go back a batch at a time: long runs of changed lines, and gaps, all arrive, and
// undo and redo bring back the same bytes.
TEST(ReplaceAll, ALongProgramIsReplacedAndRestoredWhole)
{
    std::string bytes;
    for (int i = 0; i < 20000; ++i) {
        bytes += i % 5 == 0 ? "G4\r\n" : "X" + std::to_string(i) + " x\r\n";
    }
    CTextEditor editor = editorWith(bytes);
    const Lines before = linesOf(editor.Text());
    // One line in five is G4 with no X; the other 16000 lines hold one X and one x, both replaced
    // case blind: 2 × 16000.
    EXPECT_EQ(editor.ReplaceAll("X", "YY", false), 2 * 16000);
    const Lines after = linesOf(editor.Text());
    EXPECT_EQ(after[1], "YY1 YY");
    EXPECT_EQ(after[5], "G4");
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(linesOf(editor.Text()), before);
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(linesOf(editor.Text()), after);
}

TEST(ReplaceOnLine, ReplacesTheSelectionAndUndoes)
{
    CTextEditor editor = editorWith("G0 X1 Y2\r\n");
    // Columns 2 to 3 cover the X at byte 3, and the selection is left on the same columns after
    // the replacement.
    ASSERT_TRUE(editor.ReplaceOnLine(0, 2, 3, "Z"));
    EXPECT_EQ(linesOf(editor.Text()), Lines{"G0 Z1 Y2"});
    EXPECT_EQ(editor.SelStart(), (editor::TextPosition{0, 2}));
    EXPECT_EQ(editor.SelEnd(), (editor::TextPosition{0, 3}));
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(linesOf(editor.Text()), Lines{"G0 X1 Y2"});
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(linesOf(editor.Text()), Lines{"G0 Z1 Y2"});
    // A span ending at column 9, past the 8 bytes of the line, is refused.
    EXPECT_FALSE(editor.ReplaceOnLine(0, 5, 9, "Z"));
}

}  // namespace
