/*
 * Drives the view's command handlers: the editor font, showing line numbers, background and word
 * colours, program statistics, the context menu and the prompt flag. Each modal dialog or popup is
 * answered in advance through answerNextModal or answerNextPopup, and then the command is called,
 * so the queued answer runs inside the handler's dialog. The fixture's host holds the settings the
 * view reads and records the commands it executes. Results are checked through the view's getters,
 * its scroll bars and grabbed pixels.
 */
#include "view_fixture.h"

#include "editor/dialogs/choice_dialogs.h"
#include "editor/dialogs/program_statistics_dialog.h"
#include "editor/dialogs/word_color_dialog.h"

#include "docview/command_ids.h"
#include "controls/widgets/report_lists.h"
#include "support/modal_answer.h"

#include <QColorDialog>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Line-number font size in pixels; the constructor stores it negated as the LogFont height, the
// form FontAfterChoiceRules treats as a character height.
constexpr int kLineNumberPixels = 14;
// Line count for the scroll test, whose range is expected to be kLines line heights plus 100
// pixels.
constexpr int kLines = 30;

class ViewCommandsTest : public ViewFixture {
protected:
    // Every test starts with 14-pixel line numbers shown, a white background, and the config
    // folder set to the test's temporary folder, which the word-colour test writes Editor.ini
    // into.
    ViewCommandsTest()
    {
        host.settings.lineNumberFont.height = -kLineNumberPixels;
        host.settings.showLineNumbers = true;
        host.settings.editorBackground = settings::Colour::rgb(255, 255, 255);
        host.configFolder = folder.path();
    }
    // Queues the answer for the next QFontDialog: the view's current font with only its point size
    // changed, accepted. It must be called before the command that opens the dialog.
    void chooseFont(int pointSize)
    {
        testsupport::answerNextModal<QFontDialog>([this, pointSize](QFontDialog& d) {
            QFont font = fontOfView();
            font.setPointSize(pointSize);
            d.setCurrentFont(font);
            d.accept();
        });
    }
    // Line height expected for the view's font at a given pixel size, measured with the same
    // GbkTextMetrics the view's heights are compared against.
    int heightOf(int pixels) const
    {
        QFont font = fontOfView();
        font.setPixelSize(pixels);
        return editor::GbkTextMetrics(font).Height();
    }
};

TEST_F(ViewCommandsTest, AFontSmallerThanTheLineNumbersIsRaisedToTheirHeight)
{
    open("G0 X1\r\nM30\r\n");
    chooseFont(6);  // 8 pixels
    view.OnEditorFont();
    // Being smaller than the 14-pixel line numbers, the chosen font is raised to their height, and
    // it comes out not italic.
    EXPECT_EQ(view.TextFont().pixelSize(), kLineNumberPixels);
    EXPECT_FALSE(view.TextFont().italic());
    EXPECT_EQ(view.LineHeight(), heightOf(kLineNumberPixels));
}

TEST_F(ViewCommandsTest, ALargerFontMeasuresTheLinesAndScrollSizesAgain)
{
    std::string program;
    for (int i = 0; i < kLines; ++i) {
        program += "G1 X2000 Y3000 Z4000\r\n";
    }
    open(program);
    // Width and scroll range (maximum plus page height) are taken before the change, to show both
    // grow with a 48-pixel font.
    const int width = view.LongestWidth();
    const int range = view.verticalScrollBar()->maximum() + view.viewport()->height();
    chooseFont(36);  // 48 pixels
    view.OnEditorFont();
    EXPECT_EQ(view.TextFont().pixelSize(), 48);
    EXPECT_EQ(view.LineHeight(), heightOf(48));
    EXPECT_GT(view.LongestWidth(), width);
    // After the change, the range is the full height of all 30 lines at the new line height plus
    // 100 pixels, and one scroll step is one line.
    EXPECT_EQ(view.verticalScrollBar()->maximum() + view.viewport()->height(), kLines * view.LineHeight() + 100);
    EXPECT_GT(kLines * view.LineHeight() + 100, range);
    EXPECT_EQ(view.verticalScrollBar()->singleStep(), view.LineHeight());
}

TEST_F(ViewCommandsTest, ACancelledFontDialogKeepsTheFont)
{
    open("G0 X1\r\n");
    const QFont before = view.TextFont();
    const int height = view.LineHeight();
    const int width = view.LongestWidth();
    // Rejecting the dialog must leave the font, line height and longest width as they were.
    testsupport::answerNextModal<QFontDialog>([](QFontDialog& d) { d.reject(); });
    view.OnEditorFont();
    EXPECT_EQ(view.TextFont(), before);
    EXPECT_EQ(view.LineHeight(), height);
    EXPECT_EQ(view.LongestWidth(), width);
}

TEST_F(ViewCommandsTest, FontAfterChoiceRules)
{
    // Heights are LogFont heights: negative for a character height, positive for a cell height.
    struct Case {
        const char* name;
        int chosen;
        int other;
        int programHeight;     // ProgramFontAfterChoice(chosen, other)
        int lineNumberHeight;  // LineNumberFontAfterChoice(chosen, other)
    };
    // Reading the table: the program font takes the other height when the chosen height is
    // smaller, and the line numbers then take the chosen one; otherwise the program keeps the
    // chosen height and the line numbers keep theirs. For example, -8 against -14 gives -14 and
    // -8, and -20 against -14 gives -20 and -14. A cell height of 10 counts as smaller than a
    // 14-pixel character height.
    const Case cases[] = {
        {"smaller than the other", -8, -14, -14, -8},
        {"taller than the other", -20, -14, -20, -14},
        {"equal", -14, -14, -14, -14},
        {"cell height against character height", 10, -14, -14, 10},
    };
    for (const Case& c : cases) {
        settings::LogFont chosen;
        chosen.height = c.chosen;
        // The chosen font is italic, so the test shows that both results drop it.
        chosen.italic = 1;
        settings::LogFont other;
        other.height = c.other;
        const settings::LogFont program = editor::ProgramFontAfterChoice(chosen, other);
        const settings::LogFont lineNumbers = editor::LineNumberFontAfterChoice(chosen, other);
        EXPECT_EQ(program.height, c.programHeight) << c.name;
        EXPECT_EQ(lineNumbers.height, c.lineNumberHeight) << c.name;
        EXPECT_EQ(program.italic, 0) << c.name;
        EXPECT_EQ(lineNumbers.italic, 0) << c.name;
    }
}

TEST_F(ViewCommandsTest, HiddenLineNumbersPutTheTextAtTheLeftEdge)
{
    open("G0 X1\r\nM30\r\n");
    ASSERT_GT(view.GutterWidth(), 0);
    // The command toggles: this call hides the numbers, and the second call below shows them
    // again.
    view.OnShowLineNumbers();
    EXPECT_FALSE(view.ShowsLineNumbers());
    EXPECT_EQ(view.GutterWidth(), 0);
    // A click just right of "G0" from x = 0 lands after column 1.
    const int x = editor::GbkTextMetrics(fontOfView()).Width("G0", true) + 1;
    // Half a line height down lands in the first line.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(x, view.LineHeight() / 2));
    EXPECT_EQ(view.Editor().Caret().line, 0);
    EXPECT_EQ(view.Editor().Caret().column, 1);
    // With no gutter, the caret's left edge is the width of "G0" itself, measured from x = 0.
    EXPECT_EQ(view.CaretRect().left(), editor::GbkTextMetrics(fontOfView()).Width("G0", true));

    view.OnShowLineNumbers();
    EXPECT_TRUE(view.ShowsLineNumbers());
    EXPECT_GT(view.GutterWidth(), 0);
}

TEST_F(ViewCommandsTest, TheBackgroundColourRepaintsTheView)
{
    open("G0\r\n");
    testsupport::answerNextModal<QColorDialog>([](QColorDialog& d) {
        d.setCurrentColor(QColor(200, 10, 20));
        d.accept();
    });
    // Accepted with red; the bottom-right pixel of the viewport, away from the text, must show the
    // new background.
    view.OnEditorBackColor();
    const QImage shown = view.viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() - 5, shown.height() - 5), QColor(200, 10, 20));
    EXPECT_EQ(view.BackColor(), QColor(200, 10, 20));

    // A rejected dialog keeps the last accepted colour.
    testsupport::answerNextModal<QColorDialog>([](QColorDialog& d) { d.reject(); });
    view.OnEditorBackColor();
    EXPECT_EQ(view.BackColor(), QColor(200, 10, 20));
}

TEST_F(ViewCommandsTest, WordColoursOkTakesTheTableAndCancelKeepsTheViewsColours)
{
    // The loop runs Cancel first, then OK; each pass presses the dialog's Restore All. Only after
    // OK must the view hold the colours checked below at index 0 and at kLineNumberWordColour.
    folder.write("Editor.ini", "[Default]\r\nColA=FF000000FF\r\nColLineNum=00FF0000FF\r\n");
    open("A1\r\n");
    const editor::WordColours before = view.WordColors();
    for (const bool ok : {false, true}) {
        testsupport::answerNextModal<editor::CWordColorDlg>([ok](editor::CWordColorDlg& d) {
            QTest::mouseClick(d.RestoreAllButton(), Qt::LeftButton);
            QTest::mouseClick(ok ? d.OkButton() : d.CancelButton(), Qt::LeftButton);
        });
        view.OnEditorWordColor();
        if (!ok) {
            EXPECT_EQ(view.WordColors(), before);
        }
    }
    EXPECT_EQ(view.WordColors()[0], settings::Colour::rgb(255, 0, 0));
    EXPECT_EQ(view.WordColors()[editor::kLineNumberWordColour], settings::Colour::rgb(0, 255, 0));
    // The letter A is drawn in its new colour.
    const QImage shown = view.viewport()->grab().toImage();
    // Scans the first 20 pixels right of the gutter in the first line for a pure red pixel, the
    // letter A in its new colour.
    bool red = false;
    for (int x = view.GutterWidth(); x < view.GutterWidth() + 20 && !red; ++x) {
        for (int y = 0; y < view.LineHeight() && !red; ++y) {
            red = shown.pixelColor(x, y) == QColor(255, 0, 0);
        }
    }
    EXPECT_TRUE(red);
}

TEST_F(ViewCommandsTest, StatisticsCountTheViewsProgram)
{
    open("G0\r\n\r\nM30\r\n");
    QStringList shown;
    testsupport::answerNextModal<editor::CProgramStatisticsDlg>([&shown](editor::CProgramStatisticsDlg& d) {
        // Takes the second column of every row of the statistics list; the dialog is then
        // rejected, since only its contents are checked.
        for (int row = 0; row < d.List()->topLevelItemCount(); ++row) {
            shown << d.List()->topLevelItem(row)->text(1);
        }
        d.reject();
    });
    view.OnProgramStatistics();
    EXPECT_EQ(shown, (QStringList{"3", "", "1", "", "5", "", "0", "3", "0"}));
}

TEST_F(ViewCommandsTest, TheContextMenuRunsTheEditCommandsByIdWithTheirStates)
{
    open("G0\r\n");
    // The host reports cut, copy and delete as disabled, so their menu actions must come out
    // disabled.
    host.disabledCommands = {cmd::EditCut, cmd::EditCopy, cmd::EditDelete};
    QStringList texts;
    QList<bool> enabled;
    testsupport::answerNextPopup([&](QWidget& popup) {
        auto& menu = dynamic_cast<QMenu&>(popup);
        for (QAction* action : menu.actions()) {
            texts << action->text();
            enabled << action->isEnabled();
        }
        // Index 4 is select all, after cut, copy, paste and delete; triggering it must reach the
        // host's ExecuteCommand with its id.
        menu.actions().at(4)->trigger();
        menu.close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), view.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(view.viewport(), &event);
    EXPECT_EQ(texts, (QStringList{"剪切(&T)", "复制(&C)", "粘贴(&P)", "&删除", "全选(&A)", "查找(&F", "替换(&E)"}));
    EXPECT_EQ(enabled, (QList<bool>{false, false, true, false, true, true, true}));
    EXPECT_EQ(host.executed, QList<int>{cmd::EditSelectAll});
}

TEST_F(ViewCommandsTest, ThePromptFlagComesFromTheSettings)
{
    // OnInitialUpdate is run again for each value, so the view's flag must follow the settings
    // each time.
    for (const bool prompt : {false, true}) {
        host.settings.promptBeforeIrreversible = prompt;
        view.OnInitialUpdate();
        EXPECT_EQ(view.PromptsBeforeIrreversible(), prompt);
    }
}

}  // namespace
