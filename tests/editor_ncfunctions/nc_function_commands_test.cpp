/*
 * Drives each NC function command through a shown editor view, answering its dialog as a user
 * would, then checks the lines, undo records, caret, messages and prompt. Each openProgram call
 * resets the text and the history, so one view can run a whole table of programs. Below 1000 lines
 * a function adds one undo record holding its parameters. At 1000 lines a prompt decides whether
 * it runs, and a run at that size leaves no undo or redo.
 */
#include "nc_function_fixture.h"

#include "editor/dialogs/irreversible_prompt_dialog.h"
#include "editor/ncfunctions/line_dialogs.h"
#include "editor/ncfunctions/mirror_dialog.h"
#include "editor/ncfunctions/rotate_dialog.h"
#include "editor/ncfunctions/speed_dialogs.h"
#include "editor/ncfunctions/translate_dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>

#include <functional>

namespace {

using namespace editor::ncfunctions;

// These are all thirteen command ids; the empty-program test checks each one's enabled state
// before and after the first typed character.
constexpr int kAllCommands[] = {cmd::GoToLine,      cmd::AddLineNumbers,        cmd::DeleteLineNumbers,
                                cmd::DeleteSpaces,  cmd::AddSpaces,             cmd::UpperCase,
                                cmd::LowerCase,     cmd::TranslateByIncrements, cmd::TranslateByTwoPoints,
                                cmd::Rotate,        cmd::Mirror,                cmd::AdjustFeed,
                                cmd::AdjustSpindle};

// Near the left edge, where a check box or radio button has its box and text.
void click(QAbstractButton* button)
{
    // The x offset is at most 8 pixels, or half the width for a narrower button, so the click
    // still lands inside a small widget; y is the vertical middle.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(8, button->width() / 2), button->height() / 2));
}
// Sets the whole text at once instead of sending key events, so nothing bound to Return fires
// while typing.
void type(QLineEdit* edit, const QString& text)
{
    edit->clear();
    edit->setText(text);
}

using NcFunctionCommandsTest = NcFunctionFixture;

// One typed character gives the view a line, and that alone is enough to enable every command.
TEST_F(NcFunctionCommandsTest, EveryFunctionIsDisabledOnAnEmptyProgram)
{
    openProgram("");
    ASSERT_EQ(view.GetLineCount(), 0);
    for (const int id : kAllCommands) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    view.OnChar('G');
    for (const int id : kAllCommands) {
        EXPECT_TRUE(enabled(id)) << id;
    }
}

TEST_F(NcFunctionCommandsTest, GoToLineClampsAndLeavesTheCaretBeforeTheLine)
{
    openProgram(repeated("G1 X1.", 40));
    struct Case {
        const char* typed;
        bool byEnter;
        int line;  // 0-based
    };
    // Typed numbers count from one: 7 lands on index 6 and 0 is held at index 0. Both 41 and the
    // largest accepted value, 4294967295, clamp to index 39, the last of 40 lines. Half of the
    // cases confirm with Return and half with the OK button.
    for (const Case c : {Case{"0", false, 0}, Case{"7", true, 6}, Case{"41", false, 39}, Case{"4294967295", true, 39}}) {
        // A selection end set beforehand shows that the jump clears it; a SelEnd line of -1
        // afterwards means no end is set.
        view.Editor().SetSelEnd({3, 2});
        runAnswering<CGoToLineDlg>(cmd::GoToLine, [c](CGoToLineDlg& d) {
            // The edit opens at 0 every time, not at the number typed in the previous round.
            EXPECT_EQ(d.LineEdit()->text(), QStringLiteral("0"));
            type(d.LineEdit(), QString::fromLatin1(c.typed));
            if (c.byEnter) {
                QTest::keyClick(d.LineEdit(), Qt::Key_Return);
            } else {
                click(d.OkButton());
            }
        });
        // Column -1 places the caret before the first character of the target line.
        EXPECT_EQ(view.Editor().Caret(), (editor::TextPosition{c.line, -1})) << c.typed;
        EXPECT_EQ(view.Editor().SelStart(), (editor::TextPosition{c.line, -1})) << c.typed;
        EXPECT_EQ(view.Editor().SelEnd().line, -1) << c.typed;
        EXPECT_FALSE(view.Editor().HasSelection()) << c.typed;
    }
    // Jumping is not an edit, so no undo record is added and no message appears.
    EXPECT_EQ(records(), 0U);
    EXPECT_TRUE(messages.isEmpty());
}

// 4294967296 is one past the accepted maximum. OK shows one message naming both limits and leaves
// the dialog open, and reject then closes it without moving the caret.
TEST_F(NcFunctionCommandsTest, GoToLineRefusesANumberOutOfRangeNamingTheLimits)
{
    openProgram(repeated("G1 X1.", 5));
    bool stayedOpen = false;
    runAnswering<CGoToLineDlg>(cmd::GoToLine, [&](CGoToLineDlg& d) {
        type(d.LineEdit(), QStringLiteral("4294967296"));
        click(d.OkButton());
        // This is read before reject, which hides the dialog.
        stayedOpen = d.isVisible();
        d.reject();
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("0")) && messages[0].contains(QStringLiteral("4294967295")))
        << messages[0].toStdString();
    EXPECT_EQ(view.Editor().Caret(), (editor::TextPosition{0, -1}));
}

// One function as a user runs it from its dialog, with the parameters its record keeps.
struct Recorded {
    const char* name;
    int id;
    std::function<void()> run;
    // These are the values the undo record is expected to hold, compared in order as doubles.
    std::vector<double> parameters;
};

// Each function runs without a prompt and leaves exactly one record whose kind is its command id.
// Undo and redo then restore the whole text exactly.
TEST_F(NcFunctionCommandsTest, BelowOneThousandLinesAFunctionIsRecordedAndRedoneByteForByte)
{
    // Two lines plus 997 repeats make 999 lines, one short of the 1000 that bring up the
    // irreversible prompt in the next test.
    const std::string program = "G0 X10. Y5. Z1.\r\nG2 X20. Y0. I5. J0. F1000. S1200\r\n" + repeated("G1 X1. Y2. F300", 997);
    // In the geometry records the first five values match the fixture's plain format: three flags
    // off and three digits on each side. Then translate keeps the X, Y and Z offsets; rotate keeps
    // centre X, centre Y and the angle; mirror keeps the plane choice and the X and Y edits. The
    // line-number record keeps the start, the maximum and the step.
    const Recorded functions[] = {
        {"translate", cmd::TranslateByIncrements,
         answering<CTranslateDlg>(cmd::TranslateByIncrements,
                                  [](CTranslateDlg& d) {
                                      type(d.Edit(0), QStringLiteral("1.5"));
                                      // Edit(2) is the Z offset; Edit(1) keeps its default, which
                                      // appears as 0 in the record.
                                      type(d.Edit(2), QStringLiteral("-2"));
                                      click(d.OkButton());
                                  }),
         {0, 0, 0, 3, 3, 1.5, 0, -2}},
        {"rotate", cmd::Rotate,
         answering<CRotateDlg>(cmd::Rotate,
                               [](CRotateDlg& d) {
                                   click(d.GivenPointButton());
                                   type(d.CentreEdit(0), QStringLiteral("10"));
                                   type(d.CentreEdit(1), QStringLiteral("2"));
                                   type(d.AngleEdit(), QStringLiteral("30"));
                                   click(d.OkButton());
                               }),
         {0, 0, 0, 3, 3, 10, 2, 30}},
        {"mirror", cmd::Mirror,
         answering<CMirrorDlg>(cmd::Mirror,
                               [](CMirrorDlg& d) {
                                   type(d.XEdit(), QStringLiteral("0.25"));
                                   click(d.OkButton());
                               }),
         {0, 0, 0, 3, 3, 0, 0.25, 0}},
        {"feed", cmd::AdjustFeed,
         answering<CFeedRateDlg>(cmd::AdjustFeed,
                                 [](CFeedRateDlg& d) {
                                     d.Slider()->setValue(80);
                                     click(d.AddZeroBox());
                                     click(d.OkButton());
                                 }),
         {1, 1, 80, 1000}},
        {"spindle", cmd::AdjustSpindle,
         answering<CSpindleSpeedDlg>(cmd::AdjustSpindle,
                                     [](CSpindleSpeedDlg& d) {
                                         click(d.NewValueButton());
                                         type(d.ValueEdit(), QStringLiteral("750"));
                                         click(d.OkButton());
                                     }),
         {0, 150, 750}},
        {"add line numbers", cmd::AddLineNumbers,
         answering<CLineNumbersDlg>(cmd::AddLineNumbers,
                                    [](CLineNumbersDlg& d) {
                                        type(d.StartEdit(), QStringLiteral("5"));
                                        type(d.StepEdit(), QStringLiteral("5"));
                                        click(d.OkButton());
                                    }),
         {5, 1000, 5}},
    };
    // Every round reopens the same 999 lines, so each function starts from a fresh history and is
    // expected to leave one record.
    for (const Recorded& f : functions) {
        SCOPED_TRACE(f.name);
        openProgram(program);
        ASSERT_EQ(view.GetLineCount(), 999);
        const std::string before = joined();
        f.run();
        const std::string after = joined();
        EXPECT_NE(after, before);
        ASSERT_EQ(records(), 1U);
        const editor::UndoRecord& record = view.Editor().UndoHistory().back();
        EXPECT_EQ(record.kind, f.id);
        EXPECT_EQ(std::get<editor::NcFunctionRecord>(record.data).parameters, f.parameters);
        EXPECT_EQ(view.Editor().Caret(), (editor::TextPosition{0, -1}));
        EXPECT_EQ(view.Editor().SelEnd().line, -1);

        // Both checks compare the joined text of all lines, including the ones the function left
        // untouched.
        view.OnEditUndo();
        EXPECT_EQ(joined(), before);
        view.OnEditRedo();
        EXPECT_EQ(joined(), after);
        EXPECT_TRUE(messages.isEmpty());
    }
}

// UpperCase on 1000 lines asks first. Running directly or saving first both apply the change and
// clear undo and redo; only the save-first button calls the saveDocument service. Cancel keeps the
// text, the earlier edit and the caret.
TEST_F(NcFunctionCommandsTest, AtOneThousandLinesThePromptDecides)
{
    const std::string program = repeated("g1 x1.", 1000);
    struct Case {
        const char* name;
        std::function<void(editor::CIrreversiblePromptDlg&)> answer;
        bool runs;
        int saves;
    };
    const Case cases[] = {
        {"直接执行", [](auto& d) { click(d.RunDirectlyButton()); }, true, 0},
        {"先保存再执行", [](auto& d) { click(d.SaveFirstButton()); }, true, 1},
        {"取消", [](auto& d) { click(d.CancelButton()); }, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // saves is the fixture's counter, raised by the saveDocument service, so it is reset
        // before each case.
        saves = 0;
        openProgram(program);
        view.Editor().SetCaret({0, 5});
        view.OnChar('0');  // an earlier action the cancel must keep
        ASSERT_TRUE(view.Editor().CanUndo());
        const std::string before = joined();
        runAnswering<editor::CIrreversiblePromptDlg>(cmd::UpperCase, c.answer);
        EXPECT_EQ(saves, c.saves);
        if (c.runs) {
            EXPECT_EQ(view.GetLines().Line(1), "G1 X1.");
            // The earlier typed character can no longer be undone either.
            EXPECT_FALSE(view.Editor().CanUndo());
            EXPECT_FALSE(view.Editor().CanRedo());
        } else {
            EXPECT_TRUE(joined() == before);
            EXPECT_TRUE(view.Editor().CanUndo());
            EXPECT_EQ(view.Editor().Caret(), (editor::TextPosition{0, 6}));
        }
    }
}

// Ticking the box before running turns off the view's prompt setting, so the next large change
// runs with no dialog.
TEST_F(NcFunctionCommandsTest, TheDontShowBoxSwitchesThePromptOff)
{
    openProgram(repeated("g1 x1.", 1000));
    runAnswering<editor::CIrreversiblePromptDlg>(cmd::UpperCase, [](editor::CIrreversiblePromptDlg& d) {
        click(d.DontShowBox());
        click(d.RunDirectlyButton());
    });
    EXPECT_FALSE(view.PromptsBeforeIrreversible());
    run(cmd::LowerCase);  // no prompt now: the test would hang on one
    EXPECT_EQ(view.GetLines().Line(0), "g1 x1.");
}

// A zero translation, two equal points and a zero angle each leave the text as it is, add no
// record and show no message.
TEST_F(NcFunctionCommandsTest, NoOffsetOrNoAngleDoesNothing)
{
    const std::string program = "G0 X10. Y5. Z1.\r\n";
    openProgram(program);
    runAnswering<CTranslateDlg>(cmd::TranslateByIncrements, [](CTranslateDlg& d) { click(d.OkButton()); });
    runAnswering<CTwoPointTranslateDlg>(cmd::TranslateByTwoPoints, [](CTwoPointTranslateDlg& d) {
        for (int axis = 0; axis < 3; ++axis) {
            type(d.FirstEdit(axis), QStringLiteral("4.5"));
            type(d.SecondEdit(axis), QStringLiteral("4.5"));
        }
        click(d.OkButton());
    });
    runAnswering<CRotateDlg>(cmd::Rotate, [](CRotateDlg& d) {
        type(d.AngleEdit(), QStringLiteral("0"));
        click(d.OkButton());
    });
    EXPECT_EQ(lines(), Lines{"G0 X10. Y5. Z1."});
    EXPECT_EQ(records(), 0U);
    EXPECT_TRUE(messages.isEmpty());
}

// 1000 at 120 percent is 1200, and with the box ticked the number is written as 1200.0 instead of
// 1200.
TEST_F(NcFunctionCommandsTest, FeedWithTrailingZeroAt120Percent)
{
    openProgram("G1 F1000.\r\n");
    runAnswering<CFeedRateDlg>(cmd::AdjustFeed, [](CFeedRateDlg& d) {
        d.Slider()->setValue(120);
        click(d.AddZeroBox());
        click(d.OkButton());
    });
    EXPECT_EQ(lines(), Lines{"G1 F1200.0"});
}

// The edits hold 7, yet the point (10, 0) turned by 90 degrees about the origin gives (0, 10), and
// the record stores centre 0, 0.
TEST_F(NcFunctionCommandsTest, RotateAboutTheOriginIgnoresThePointEdits)
{
    openProgram("G0 X10. Y0.\r\n");
    runAnswering<CRotateDlg>(cmd::Rotate, [](CRotateDlg& d) {
        click(d.GivenPointButton());
        for (int axis = 0; axis < 3; ++axis) {
            type(d.CentreEdit(axis), QStringLiteral("7"));
        }
        click(d.OriginButton());
        click(d.OkButton());
    });
    EXPECT_EQ(lines(), Lines{"G0 X0. Y10."});
    EXPECT_EQ(std::get<editor::NcFunctionRecord>(view.Editor().UndoHistory().back().data).parameters,
              (std::vector<double>{0, 0, 0, 3, 3, 0, 0, 90}));
}

// The plane parallel to ZX at Y=1 maps Y 5 to 2*1-5 = -3 and negates J 2 to -2. It also turns G3
// into G2. The disabled X edit still goes into the record as 3.
TEST_F(NcFunctionCommandsTest, MirrorParallelToZxUsesTheYEdit)
{
    openProgram("G3 X4. Y5. J2.\r\n");
    runAnswering<CMirrorDlg>(cmd::Mirror, [](CMirrorDlg& d) {
        type(d.XEdit(), QStringLiteral("3"));
        click(d.ParallelZXButton());
        type(d.YEdit(), QStringLiteral("1"));
        click(d.OkButton());
    });
    EXPECT_EQ(lines(), Lines{"G2 X4. Y-3. J-2."});
    EXPECT_EQ(std::get<editor::NcFunctionRecord>(view.Editor().UndoHistory().back().data).parameters,
              (std::vector<double>{0, 0, 0, 3, 3, 1, 3, 1}));
}

// Each axis moves by the second point minus the first: X 10+3=13, Y 5-2=3, Z 1+0.5=1.5.
TEST_F(NcFunctionCommandsTest, TwoPointTranslateMovesByTheSecondPointMinusTheFirst)
{
    openProgram("G0 X10. Y5. Z1.\r\n");
    runAnswering<CTwoPointTranslateDlg>(cmd::TranslateByTwoPoints, [](CTwoPointTranslateDlg& d) {
        const char* first[] = {"1", "2", "3"};
        const char* second[] = {"4", "0", "3.5"};
        for (int axis = 0; axis < 3; ++axis) {
            type(d.FirstEdit(axis), QString::fromLatin1(first[axis]));
            type(d.SecondEdit(axis), QString::fromLatin1(second[axis]));
        }
        click(d.OkButton());
    });
    EXPECT_EQ(lines(), Lines{"G0 X13. Y3. Z1.5"});
}

TEST_F(NcFunctionCommandsTest, WithDecimalDotTheTranslationWritesCommas)
{
    // The fixture's decimalComma service reads Simulator.ini, so this file switches it on before
    // the program opens; 1,5 plus 1 is written back as 2,5.
    folder.write("Simulator.ini", "[Setting]\r\nDecimalDot=1\r\n");
    openProgram("G1 X1,5\r\n");
    runAnswering<CTranslateDlg>(cmd::TranslateByIncrements, [](CTranslateDlg& d) {
        type(d.Edit(0), QStringLiteral("1"));
        click(d.OkButton());
    });
    EXPECT_EQ(lines(), Lines{"G1 X2,5"});
}

TEST_F(NcFunctionCommandsTest, CaseConversionLeavesDoubleByteCharactersAlone)
{
    // 乤 is 81 61 (second byte 'a'), 丄 is 81 41 (second byte 'A').
    openProgram("g1 x1.(\x81\x61)\r\nG1 X1.(\x81\x41)\r\n");
    // Only the ASCII letters G and X change; the second bytes stay put in both directions.
    run(cmd::UpperCase);
    EXPECT_EQ(lines(), (Lines{"G1 X1.(\x81\x61)", "G1 X1.(\x81\x41)"}));
    run(cmd::LowerCase);
    EXPECT_EQ(lines(), (Lines{"g1 x1.(\x81\x61)", "g1 x1.(\x81\x41)"}));
    // Undo followed by redo must bring back exactly the lower-case bytes.
    view.OnEditUndo();
    view.OnEditRedo();
    EXPECT_EQ(lines(), (Lines{"g1 x1.(\x81\x61)", "g1 x1.(\x81\x41)"}));
}

TEST_F(NcFunctionCommandsTest, TheScrollExtentFollowsTheLongestLineAfterAFunction)
{
    std::string wordy;
    // Forty repeats make a 240-character line, the longest in the program, which AddSpaces
    // lengthens further.
    for (int i = 0; i < 40; ++i) {
        wordy += "X1.Y2.";
    }
    openProgram("G1X1.\r\n" + wordy + "\r\n");
    const int widthBefore = view.LongestWidth();
    const int rangeBefore = view.horizontalScrollBar()->maximum();
    run(cmd::AddSpaces);
    ASSERT_GT(view.GetLines().Line(1).size(), wordy.size());
    EXPECT_GT(view.LongestWidth(), widthBefore);
    EXPECT_GT(view.horizontalScrollBar()->maximum(), rangeBefore);
    // The scroll maximum is the longest width plus 300, minus the viewport width, floored at 0.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(),
              std::max(0, view.LongestWidth() + 300 - view.viewport()->width()));

    // Redo measures again too.
    view.OnEditUndo();
    view.OnEditRedo();
    EXPECT_EQ(view.horizontalScrollBar()->maximum(),
              std::max(0, view.LongestWidth() + 300 - view.viewport()->width()));
    EXPECT_GT(view.LongestWidth(), widthBefore);
}

// Each of these commands changes the text straight away and adds one record whose kind is its
// command id.
TEST_F(NcFunctionCommandsTest, TheFunctionsWithoutADialog)
{
    struct Case {
        int id;
        const char* program;
        Lines expected;
    };
    for (const Case& c : {Case{cmd::DeleteLineNumbers, "N10 G1 X0\r\n", {"G1 X0"}},
                          Case{cmd::DeleteSpaces, "G1 X0 Y0\r\n", {"G1X0Y0"}},
                          Case{cmd::AddSpaces, "G01X10.Y20.F100\r\n", {"G01 X10. Y20. F100"}}}) {
        openProgram(c.program);
        run(c.id);
        EXPECT_EQ(lines(), c.expected) << c.id;
        ASSERT_EQ(records(), 1U);
        EXPECT_EQ(view.Editor().UndoHistory().back().kind, c.id);
    }
}

}  // namespace
