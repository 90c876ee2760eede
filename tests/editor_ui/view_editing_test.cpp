/*
 * Drives a shown CQuorelView through ViewFixture with real key, mouse and input-method events,
 * then checks the resulting lines, caret, clipboard and the bytes a save writes. Positions are
 * TextPosition{line, column}: column -1 is the line start and column c sits just after byte c, so
 * {0, 2} in "G01X5" lies between "G01" and "X5". Each test calls open() first, which loads the
 * given bytes through a temporary file. saved() writes every line back with a CRLF ending, the
 * last one included.
 */
#include "editor/model/program_file.h"
#include "editor/view/gbk_text_metrics.h"
#include "editor/dialogs/log_font_mapping.h"
#include "editor/view/quorel_view.h"

#include "test_editor_host.h"
#include "view_fixture.h"

#include "platform/gbk.h"
#include "platform/ui/message_box.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using editor::CQuorelView;
using editor::TextPosition;
using Lines = std::vector<std::string>;

using ViewEditingTest = ViewFixture;

TEST_F(ViewEditingTest, TypingGoesIntoTheTextAndTheSavedFile)
{
    open("");
    QTest::keyClicks(&view, "G01 X5");
    key(Qt::Key_Return);
    QTest::keyClicks(&view, "M30");
    EXPECT_EQ(lines(), (Lines{"G01 X5", "M30"}));
    // The saved bytes end every line with CRLF, whatever Return inserted and including the last
    // line.
    EXPECT_EQ(saved(), "G01 X5\r\nM30\r\n");
    // The status counts lines from 1 and gives the column of the byte the caret stands before,
    // also from 1. After "M30" the caret is at column 2, so it shows as 4.
    EXPECT_EQ(host.status, "\t第 2 of 2 行  ,第 4 列");
}

TEST_F(ViewEditingTest, BackspaceAtALineStartJoinsItToTheLineAbove)
{
    open("AB\r\nCD\r\n");
    clickAt(1, -1);
    EXPECT_EQ(view.Editor().Caret(), (TextPosition{1, -1}));
    key(Qt::Key_Backspace);
    EXPECT_EQ(lines(), Lines{"ABCD"});
    // After the join the caret stays where the two lines met, just after byte 1 ('B').
    EXPECT_EQ(view.Editor().Caret(), (TextPosition{0, 1}));
    EXPECT_EQ(saved(), "ABCD\r\n");
}

TEST_F(ViewEditingTest, EnterSplitsTabIndentsAndDeleteRemoves)
{
    open("G01X5\r\n");
    clickAt(0, 2);
    // Return splits at the caret after "G01" and leaves the caret at the start of the new line.
    key(Qt::Key_Return);
    EXPECT_EQ(lines(), (Lines{"G01", "X5"}));
    EXPECT_EQ(view.Editor().Caret(), (TextPosition{1, -1}));
    // Tab at the line start inserts four spaces in front of "X5".
    key(Qt::Key_Tab);
    EXPECT_EQ(lines(), (Lines{"G01", "    X5"}));
    // Only two bytes follow the caret. The three extra Deletes at the end of the last line change
    // nothing.
    key(Qt::Key_Delete, Qt::NoModifier, 5);
    EXPECT_EQ(lines(), (Lines{"G01", "    "}));
    EXPECT_EQ(saved(), "G01\r\n    \r\n");
}

TEST_F(ViewEditingTest, SelectAllCutAndPasteGoThroughTheClipboardAsUnicode)
{
    // The parenthesised comment holds double-byte GBK text. It must leave through the clipboard as
    // Unicode and come back as the same bytes.
    const std::string program = "%\r\nO1 (\xB5\xB6\xBE\xDF T1)\r\nM30\r\n";
    open(program);
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(lines(), Lines{""});
    // The selection ends at the last byte of the last line, so the clipboard text lacks the file's
    // final CRLF.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("%\r\nO1 (刀具 T1)\r\nM30"));
    key(Qt::Key_V, Qt::ControlModifier);
    // Pasting it back over the empty program restores every original byte, the final line end
    // included.
    EXPECT_EQ(saved(), program);
    // Text copied from elsewhere comes in as GBK.
    QApplication::clipboard()->setText(QStringLiteral("(主轴)"));
    // Column 2 of "M30" is its last byte, so the paste appends to that line.
    clickAt(2, 2);
    key(Qt::Key_V, Qt::ControlModifier);
    // Two characters become four bytes, so the line grows from 3 to 9 bytes with the parentheses.
    EXPECT_EQ(view.GetLines().Line(2), "M30(\xD6\xF7\xD6\xE1)");
}

// Pastes write into memory the view had made ready after its last paint: each paint that
// leaves the reserve low has a new one made once the event loop is idle, and the text, its
// undo and redo come out as ever.
TEST_F(ViewEditingTest, PastesTakeTheReserveEachPaintLeavesReady)
{
    const std::string program = "%\r\nM30\r\n";
    open(program);
    // A synchronous repaint followed by draining the event queue gives the view both its paint and
    // an idle moment.
    const auto paintAndIdle = [this] {
        view.viewport()->repaint();
        QApplication::processEvents();
    };
    paintAndIdle();
    const editor::CProgramText& text = view.Editor().Text();
    // full is the reserve straight after a paint, with nothing pasted yet; seeing it again later
    // shows a new reserve was made.
    const std::size_t full = text.SpareLeft();
    ASSERT_GT(full, 0U);
    QString block;
    // Builds 400 CRLF-ended lines. For i = 0 the line is "G1 X0.25 Y-0 F800", the one checked at
    // the start of the saved file.
    for (int i = 0; i < 400; ++i) {
        block += QStringLiteral("G1 X%1.25 Y-%2 F800\r\n").arg(i).arg(i * 3);
    }
    QApplication::clipboard()->setText(block);
    bool renewed = false;
    int perPaste = 0;
    // Each round pastes, checks that the paste drew from the reserve, then paints and idles and
    // checks that neither the reserve nor the next paste's buffer is low.
    for (int paste = 1; paste <= 60; ++paste) {
        const std::size_t before = text.SpareLeft();
        const int linesBefore = view.GetLineCount();
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_LT(text.SpareLeft(), before);
        paintAndIdle();
        EXPECT_FALSE(text.SpareLow());
        // The next paste's buffer is ready too.
        EXPECT_FALSE(view.Editor().ReadyMemoryLow());
        renewed = renewed || text.SpareLeft() == full;
        // The first paste fixes how many lines one paste adds; every later paste must add exactly
        // as many.
        perPaste = paste == 1 ? view.GetLineCount() - linesBefore : perPaste;
        ASSERT_EQ(view.GetLineCount() - linesBefore, perPaste);
    }
    // At least 399 of the 400 block lines must arrive as new lines per paste.
    EXPECT_GE(perPaste, 399);
    EXPECT_TRUE(renewed);
    const std::string pasted = saved();
    // The first paste went in at the start of the program, so its first line leads the saved
    // bytes.
    EXPECT_EQ(pasted.substr(0, 19), "G1 X0.25 Y-0 F800\r\n");
    // Undo steps back until nothing is left to undo, which must give the loaded program byte for
    // byte.
    while (view.CanEditUndo()) {
        key(Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(saved(), program);
    // Ctrl+R is the redo key in this view.
    while (view.CanEditRedo()) {
        key(Qt::Key_R, Qt::ControlModifier);
    }
    EXPECT_EQ(saved(), pasted);
}

TEST_F(ViewEditingTest, ComposedChineseIsStoredAsGbkAndErasedWhole)
{
    open("()\r\n");
    // Caret after byte 0, just inside the opening parenthesis.
    clickAt(0, 0);
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("刀具"));
    // The committed string is inserted at the caret as GBK, two bytes per character.
    QApplication::sendEvent(&view, &composed);
    EXPECT_EQ(lines(), Lines{"(\xB5\xB6\xBE\xDF)"});
    // Left from column 4 lands on column 2: the caret crosses a double-byte character in one step,
    // never stopping between its bytes.
    key(Qt::Key_Left);
    EXPECT_EQ(view.Editor().Caret(), (TextPosition{0, 2}));
    // Backspace removes both bytes of the first character.
    key(Qt::Key_Backspace);
    EXPECT_EQ(lines(), Lines{"(\xBE\xDF)"});
    key(Qt::Key_Right);
    // Right crosses the remaining two-byte character, so Delete takes the closing parenthesis.
    key(Qt::Key_Delete);
    EXPECT_EQ(saved(), "(\xBE\xDF\r\n");
}

TEST_F(ViewEditingTest, UndoAndRedoRestoreEveryByte)
{
    const std::string program = "G0 X1\r\nG1 Y2\r\n";
    open(program);
    // Column 4 is the end of "G1 Y2". The typing, the split and the joins that follow give undo
    // and redo several kinds of step to walk back over.
    clickAt(1, 4);
    QTest::keyClicks(&view, "5 Z3");
    key(Qt::Key_Return);
    key(Qt::Key_Backspace, Qt::NoModifier, 3);
    key(Qt::Key_Up);
    key(Qt::Key_Delete);
    const std::string edited = saved();
    while (view.CanEditUndo()) {
        key(Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(saved(), program);
    while (view.CanEditRedo()) {
        key(Qt::Key_R, Qt::ControlModifier);
    }
    EXPECT_EQ(saved(), edited);
}

TEST_F(ViewEditingTest, DraggingSelectsAndShiftClickExtendsFromTheLastClick)
{
    open("G01 X12.5\r\nG02 Y7\r\nM30\r\n");
    view.grab();  // the first paint
    // Computes the same point clickAt uses, for presses, moves and releases that clickAt cannot
    // send.
    auto pointAt = [&](int line, int column) {
        const std::string_view text = view.GetLines().Line(line);
        const int x = view.GutterWidth() +
                      editor::GbkTextMetrics(fontOfView()).Width(text.substr(0, static_cast<std::size_t>(column + 1)), true);
        return QPoint(x, line * view.LineHeight() + view.LineHeight() / 2);
    };
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, pointAt(0, 2));
    QTest::mouseMove(view.viewport(), pointAt(1, 1));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, pointAt(1, 1));
    EXPECT_EQ(view.Editor().SelStart(), (TextPosition{0, 2}));
    EXPECT_EQ(view.Editor().SelEnd(), (TextPosition{1, 1}));
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(" X12.5\r\nG0"));

    // The arrows move the caret only; Shift-click extends from the last plain click.
    clickAt(0, 0);
    key(Qt::Key_Down, Qt::NoModifier, 2);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, pointAt(2, 1));
    EXPECT_EQ(view.Editor().SelStart(), (TextPosition{0, 0}));
    EXPECT_EQ(view.Editor().SelEnd(), (TextPosition{2, 1}));
    key(Qt::Key_Delete);
    EXPECT_EQ(lines(), Lines{"G0"});
}

TEST_F(ViewEditingTest, ControlKeysInsertNothing)
{
    open("G0\r\n");
    clickAt(0, 1);
    // Escape and Ctrl+Q must insert no byte and raise no message box.
    key(Qt::Key_Escape);
    key(Qt::Key_Q, Qt::ControlModifier);
    // Ctrl+Backspace erases just the one byte before the caret, the '0'.
    QTest::keyClick(&view, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(lines(), Lines{"G"});
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
