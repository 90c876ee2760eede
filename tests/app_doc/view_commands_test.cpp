/*
 * Checks the view commands and the editor's context menu in a started program. The font, colour,
 * line-number and statistics commands must stay disabled until a program is opened. The
 * line-number command must flip both the column and its check mark, and statistics must read the
 * active program. The editor settings sheet must write Editor.ini only on OK. The fixture starts
 * the program in SetUp, action() refreshes the command states before reading one, and run()
 * executes a command by id. Popups and modal dialogs are answered by callbacks that must be
 * registered before the event or command that opens them.
 */
#include "program_fixture.h"

#include "docview/command_ids.h"

#include "editor/dialogs/editor_settings_sheet.h"
#include "editor/dialogs/program_statistics_dialog.h"
#include "controls/widgets/report_lists.h"
#include "support/menu_mnemonics.h"
#include "support/modal_answer.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>

namespace doctest {
namespace {

// Fixture for the view command tests; gtest calls SetUp before each test, so every test begins
// with a freshly started program and no document open.
struct ViewCommandsTest : ProgramTest {
    // A failed start stops the test before any command is read or run.
    void SetUp() override { ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n")); }
    QAction* action(int id)
    {
        // States are refreshed first, so isEnabled and isChecked reflect the documents open now
        // rather than those at an earlier refresh.
        app().MainFrame()->Commands().updateStates();
        return app().MainFrame()->Commands().action(id);
    }
    // Returns what execute reports; the tests assert on it before checking the command's effects.
    bool run(int id) { return app().MainFrame()->Commands().execute(id); }
    // The context menu's items, enabled or not, after an item's trigger when given.
    QList<bool> contextMenuStates(int trigger = -1)
    {
        // Filled by the answer callback while the menu is up, so the list is complete once
        // sendEvent has returned.
        QList<bool> enabled;
        testsupport::answerNextPopup([&](QWidget& popup) {
            auto& menu = dynamic_cast<QMenu&>(popup);
            for (QAction* item : menu.actions()) {
                enabled << item->isEnabled();
            }
            // The default of -1 only reads the states; any other value triggers the item at that
            // position in the menu's action order, and it must be below the number of items, since
            // at() is given it unchecked.
            if (trigger >= 0) {
                menu.actions().at(trigger)->trigger();
            }
            // Closing the menu from the callback lets the popup return, so sendEvent and this
            // helper can finish.
            menu.close();
        });
        // The same point (5, 5) is given in viewport and global coordinates, and the event is sent
        // straight to the viewport as a mouse-caused request.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), activeEditor()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(activeEditor()->viewport(), &event);
        return enabled;
    }
};

// The command ids are streamed into each expectation, so a failure names the command whose state
// was wrong.
TEST_F(ViewCommandsTest, TheViewCommandsNeedAProgramWindow)
{
    for (const int id : {cmd::EditorFont, cmd::EditorBackColor, cmd::EditorWordColor, cmd::ShowLineNumbers,
                         cmd::ProgramStatistics}) {
        EXPECT_FALSE(action(id)->isEnabled()) << id;
    }
    app().OpenDocumentByName(file("a.nc", "G0 X1\r\n"));
    for (const int id : {cmd::EditorFont, cmd::EditorBackColor, cmd::EditorWordColor, cmd::ShowLineNumbers,
                         cmd::ProgramStatistics}) {
        EXPECT_TRUE(action(id)->isEnabled()) << id;
    }
}

TEST_F(ViewCommandsTest, TheLineNumberItemsCheckMarkFollowsTheColumn)
{
    app().OpenDocumentByName(file("a.nc", "G0 X1\r\n"));
    // The starting state is read rather than assumed, so the test holds for either default; one
    // run must invert both the column and the check mark.
    const bool shown = activeEditor()->ShowsLineNumbers();
    EXPECT_EQ(action(cmd::ShowLineNumbers)->isChecked(), shown);
    ASSERT_TRUE(run(cmd::ShowLineNumbers));
    EXPECT_EQ(activeEditor()->ShowsLineNumbers(), !shown);
    EXPECT_EQ(action(cmd::ShowLineNumbers)->isChecked(), !shown);
}

TEST_F(ViewCommandsTest, StatisticsOpenOnTheActiveProgram)
{
    app().OpenDocumentByName(file("a.nc", "G0 X1\r\nM30\r\n"));
    QString lines;
    // The answer runs while the command shows the dialog: it reads column 1 of the first row and
    // rejects, so run() returns after the dialog has closed.
    testsupport::answerNextModal<editor::CProgramStatisticsDlg>([&lines](editor::CProgramStatisticsDlg& d) {
        lines = d.List()->topLevelItem(0)->text(1);
        d.reject();
    });
    ASSERT_TRUE(run(cmd::ProgramStatistics));
    // The opened text has two CRLF-ended lines, and the value read from the dialog is expected to
    // be 2.
    EXPECT_EQ(lines, QStringLiteral("2"));
}

// Each item is enabled as its command is; find and replace as select all.
TEST_F(ViewCommandsTest, TheContextMenuFollowsTheEditCommands)
{
    app().OpenDocumentByName(file("a.nc", "G0 X1\r\nM30\r\n"));
    // The order must match the context menu's items, because the lists are compared element by
    // element: index 1 is copy, 4 is select all, 5 and 6 are find and replace.
    const int ids[] = {cmd::EditCut, cmd::EditCopy, cmd::EditPaste, cmd::EditDelete, cmd::EditSelectAll,
                       cmd::EditFind, cmd::EditReplace};
    auto commandStates = [&] {
        QList<bool> states;
        for (const int id : ids) {
            states << action(id)->isEnabled();
        }
        return states;
    };
    // before is read with nothing selected; contextMenuStates(4) then compares the menu with it
    // and triggers the fifth item.
    const QList<bool> before = commandStates();
    EXPECT_EQ(contextMenuStates(4), before);  // then 全选
    // With no selection, copy at index 1 must be disabled.
    EXPECT_FALSE(before.at(1));
    // Find and replace (indices 5 and 6) are each compared with select all at index 4.
    EXPECT_EQ(before.at(5), before.at(4));
    EXPECT_EQ(before.at(6), before.at(4));
    // Select all ran from the menu: now there is something to cut and copy.
    const QList<bool> after = commandStates();
    EXPECT_TRUE(after.at(0));
    EXPECT_TRUE(after.at(1));
    // With no trigger the menu is only read; its states must now equal those of the commands after
    // the selection.
    EXPECT_EQ(contextMenuStates(), after);
}

TEST_F(ViewCommandsTest, TheContextMenuHasItsMnemonicsOnce)
{
    app().OpenDocumentByName(file("a.nc", "G0 X1\r\n"));
    // Starts as a one-entry list, so the test fails if the popup never appears and the callback
    // never replaces it.
    QStringList clashes{QStringLiteral("no menu")};
    // Stays 0 if no menu came, which fails the count below.
    int mnemonics = 0;
    testsupport::answerNextPopup([&](QWidget& popup) {
        auto& menu = dynamic_cast<QMenu&>(popup);
        clashes = testsupport::mnemonicClashes(menu);
        mnemonics = testsupport::mnemonicCount(menu.actions());
        menu.close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), activeEditor()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(activeEditor()->viewport(), &event);
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QLatin1Char('\n')).toStdString();
    // The previous test's lists compare equal at seven entries, so the menu has seven items, and
    // every one of them must carry a mnemonic.
    EXPECT_EQ(mnemonics, 7);
}

// The settings sheet writes Editor.ini; the open views keep their colours until the next start.
TEST_F(ViewCommandsTest, EditorSettingsAskForARestartAfterOk)
{
    app().OpenDocumentByName(file("a.nc", "G0 X1\r\n"));
    // Read before any settings run, so the last check can show that neither cancel nor OK
    // repainted the open view.
    const QColor background = activeEditor()->BackColor();
    // Cancel runs first, so its check sees Editor.ini before any OK has written it; in the other
    // order the file would already exist and the cancel check would fail.
    for (const bool ok : {false, true}) {
        // Cleared each round, so each pass checks only the boxes it raised itself.
        messages.clear();
        testsupport::answerNextModal<editor::CEditorSettingsSheet>([ok](editor::CEditorSettingsSheet& sheet) {
            (ok ? sheet.OkButton() : sheet.CancelButton())->click();
        });
        ASSERT_TRUE(run(cmd::EditorSettings));
        // OK must raise exactly the one expected message, and cancel none at all.
        EXPECT_EQ(messages, ok ? QStringList{QStringLiteral("设置生效前必须重新启动程序")} : QStringList{}) << ok;
        EXPECT_EQ(appFolder.read("Config/Editor.ini").empty(), !ok) << ok;
    }
    EXPECT_EQ(activeEditor()->BackColor(), background);
}

}  // namespace
}  // namespace doctest
