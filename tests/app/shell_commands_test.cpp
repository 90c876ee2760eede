// The Help menu and the general and initial-folder settings commands in the started
// program: what they write, what they tell the user, and the help file's path.

#include "app_fixture.h"

#include "app/dialogs/general_settings_dlg.h"
#include "app/dialogs/help_browser_dlg.h"
#include "app/dialogs/initial_folders_dlg.h"
#include "platform/app_paths.h"
#include "platform/file_io.h"
#include "support/source_folder.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

namespace apptest {
namespace {

// The exact message text that the general and folder settings tests expect after OK; it is
// compared in full, so any change to the program's wording breaks both tests.
constexpr const char* kRestart = "设置生效前必须重新启动程序";

// Ends the command's dialog of type Dialog with its OK button once it is shown.
template <class Dialog>
void pressOkWhenShown()
{
    // Must be queued before run(): the zero-delay timer fires from inside the dialog's own event
    // loop, once the dialog is the active modal widget.
    QTimer::singleShot(0, [] {
        // If no modal widget of type Dialog is active when the timer fires, qobject_cast yields
        // null and nothing is clicked.
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            dialog->OkButton()->click();
        }
    });
}

// Lets every read through but fails every write with no-space-on-device, so the command's
// save-error path runs without a full disk.
class FailingWrites : public platform::FileFaultInjector {
public:
    std::error_code beforeRead(const std::filesystem::path&) override { return {}; }
    std::error_code beforeWrite(const std::filesystem::path&) override
    {
        return std::make_error_code(std::errc::no_space_on_device);
    }
};

struct ShellCommandTest : AppTest {
    // Runs a command by id through the frame's command table; every test asserts that execute
    // returned true before it checks the effects.
    bool run(int id) { return frame().Commands().execute(id); }
};

TEST_F(ShellCommandTest, TheHelpMenuAndTheTwoSettingsCommandsAreEnabled)
{
    ASSERT_TRUE(start());
    // Refreshes the enabled flags first, so the loop below sees the states the command table
    // computes now; the id is streamed so a failure names the command.
    frame().Commands().updateStates();
    for (const int id : {cmd::AppAbout, cmd::Help, cmd::EnvironmentInfo, cmd::GeneralSettings, cmd::FolderSettings}) {
        EXPECT_TRUE(frame().Commands().action(id)->isEnabled()) << id;
    }
}

TEST_F(ShellCommandTest, GeneralSettingsOkWritesTheNineteenKeysInOrderAndAsksForARestart)
{
    // Only a [Default] section is seeded. The expected file keeps it untouched and appends a
    // [Setting] section in a fixed key order with CRLF endings, and the whole file is compared, so
    // key order matters.
    writeConfig("Quorel.ini", "[Default]\r\nRecentFile=4\r\n");
    ASSERT_TRUE(start());
    // Cleared after start, so only messages raised by the command itself are counted.
    messages.clear();
    pressOkWhenShown<quorel::CGeneralSettingsDlg>();
    ASSERT_TRUE(run(cmd::GeneralSettings));
    EXPECT_EQ(readConfig("Quorel.ini"),
              "[Default]\r\nRecentFile=4\r\n"
              "[Setting]\r\nRecentFile=4\r\nbRecentFiles=1\r\nShowMaxWindow=1\r\nCheckCompatible=0\r\n"
              "ConfirmWhenExit=1\r\nConfirmWhenCloseDoc=1\r\nSingleInstance=1\r\nChildWindowForMonitor=0\r\n"
              "CheckGrammar=1\r\nDisTotalPath=1\r\nDisLargeIcons=0\r\nDisTextToolbar=0\r\nDefaultFileName=NewDoc\r\n"
              "IntegerBits=2\r\nDecimalBits=2\r\nLeadZero=0\r\nTrailZero=0\r\nSign=0\r\nUnit=1\r\n");
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].text, QString::fromUtf8(kRestart));
    EXPECT_EQ(messages[0].icon, QMessageBox::Information);
}

TEST_F(ShellCommandTest, AFailedWriteIsReportedAndNoRestartIsAskedFor)
{
    writeConfig("Quorel.ini", "[Setting]\r\nIntegerBits=7\r\n");
    ASSERT_TRUE(start());
    messages.clear();
    // Captured after start, so anything start wrote is part of the baseline; with writes failing,
    // the file must stay byte-for-byte the same.
    const std::string before = readConfig("Quorel.ini");
    FailingWrites failing;
    // Installed after start and after the baseline read, so only the command's save meets the
    // failure; the injector is removed at the end of the scope.
    platform::ScopedFileFaultInjector injected(failing);
    pressOkWhenShown<quorel::CGeneralSettingsDlg>();
    ASSERT_TRUE(run(cmd::GeneralSettings));
    ASSERT_EQ(messages.size(), 1U);
    // The only message is the save error naming the file; no restart notice follows it.
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("无法保存 "))) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Quorel.ini")));
    EXPECT_EQ(readConfig("Quorel.ini"), before);
}

TEST_F(ShellCommandTest, IntegerDigitsBeyondTheListAreWrittenBackAsTheLast)
{
    // A stored IntegerBits of 7 lies beyond the dialog's list; OK writes back 4, the value of the
    // list's last entry.
    writeConfig("Quorel.ini", "[Setting]\r\nIntegerBits=7\r\n");
    ASSERT_TRUE(start());
    pressOkWhenShown<quorel::CGeneralSettingsDlg>();
    ASSERT_TRUE(run(cmd::GeneralSettings));
    EXPECT_NE(readConfig("Quorel.ini").find("IntegerBits=4\r\n"), std::string::npos);
}

TEST_F(ShellCommandTest, FolderSettingsOkAsksForARestart)
{
    writeConfig("Path.ini", "[Setting]\r\nOpenPath=/nc/\r\n");
    ASSERT_TRUE(start());
    messages.clear();
    pressOkWhenShown<quorel::CInitialFoldersDlg>();
    ASSERT_TRUE(run(cmd::FolderSettings));
    // OK with no edits leaves Path.ini exactly as seeded, yet the restart notice is still shown.
    EXPECT_EQ(readConfig("Path.ini"), "[Setting]\r\nOpenPath=/nc/\r\n");
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].text, QString::fromUtf8(kRestart));
}

TEST_F(ShellCommandTest, HelpOpensTheApplicationsHelpFileFromAnyCurrentFolder)
{
    ASSERT_TRUE(start());
    testsupport::TempDir elsewhere;
    // Moving the current folder to a temp folder checks that the help path comes from the
    // application folder, not from a relative path.
    ASSERT_EQ(chdir(elsewhere.path().c_str()), 0);
    const std::filesystem::path help = appFolder.write("Help/Quorel.html", "<html><body>help</body></html>");
    messages.clear();
    ASSERT_TRUE(run(cmd::Help));
    auto shown = frame().findChildren<quorel::CHelpBrowserDlg*>();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->Browser()->source().toLocalFile(), QString::fromStdString(help.string()));
    EXPECT_TRUE(messages.empty());
    shown[0]->close();
    // Flushes deferred deletions so the closed dialog cannot still be found by findChildren in the
    // second half.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // With the file gone, Help shows no dialog and reports one message that contains the missing
    // path.
    std::filesystem::remove(help);
    ASSERT_TRUE(run(cmd::Help));
    EXPECT_TRUE(frame().findChildren<quorel::CHelpBrowserDlg*>().isEmpty()) << "a missing file is not shown";
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_TRUE(messages[0].text.contains(QString::fromStdString(help.string())));
}

// A desktop launcher may take the page and then find no browser, with no sign of it: the
// program shows its pages itself, whatever the desktop says.
TEST_F(ShellCommandTest, HelpShowsThePagesInTheProgramWhateverTheDesktopHas)
{
    ASSERT_TRUE(start());
    for (const bool desktopTakesIt : {true, false}) {
        SCOPED_TRACE(desktopTakesIt ? "a desktop that takes the page" : "a desktop without a browser");
        int asked = 0;
        // The launcher counts its calls and answers as the loop says; both answers must give the
        // same outcome, with zero calls.
        app().SetUrlLauncher([&asked, desktopTakesIt](const QUrl&) {
            ++asked;
            return desktopTakesIt;
        });
        // The page declares UTF-8 and holds CJK text, so the plain-text check below also shows the
        // page was decoded.
        appFolder.write("Help/Quorel.html",
                        "<html><head><meta charset=\"utf-8\"></head><body><h1>文件</h1><p>打开程序</p></body></html>");
        messages.clear();
        ASSERT_TRUE(run(cmd::Help));
        // Run twice: there must still be exactly one help window, visible and non-modal.
        ASSERT_TRUE(run(cmd::Help));
        EXPECT_EQ(asked, 0) << "the desktop is not relied on";
        EXPECT_TRUE(messages.empty());
        const auto shown = frame().findChildren<quorel::CHelpBrowserDlg*>();
        ASSERT_EQ(shown.size(), 1) << "one help window, brought forward again";
        EXPECT_TRUE(shown[0]->isVisible());
        EXPECT_FALSE(shown[0]->isModal()) << "the help stays open beside the program";
        EXPECT_TRUE(shown[0]->Browser()->toPlainText().contains(QStringLiteral("打开程序")))
            << shown[0]->Browser()->toPlainText().toStdString();
        shown[0]->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Resets the launcher so later code cannot call this lambda, which holds a reference to the
    // local counter.
    app().SetUrlLauncher({});
}

// A menu text as the help names it: no mnemonic, no shortcut, no dots.
QString helpName(QString text)
{
    // Keeps the text before a tab, then strips the mnemonic, dots and ampersands; e.g.
    // "Open(&O)...\tCtrl+O" becomes "Open(&O)...", then "Open...", then "Open".
    text = text.section(QLatin1Char('\t'), 0, 0);
    // Matches a bracketed mnemonic such as "(&S)"; being static, it is compiled once. A bare "&"
    // as in "&File" is removed separately below.
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)"));
    text.remove(mnemonic);
    text.remove(QStringLiteral("..."));
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

// Depth-first walk adding each menu's title and each command item's name; items whose commandIdOf
// is 0, and ids within FileMruFirst..FileMruLast, are left out.
void collectMenuNames(const QMenu* menu, QStringList& names)
{
    names << helpName(menu->title());
    for (const QAction* item : menu->actions()) {
        if (item->menu() != nullptr) {
            collectMenuNames(item->menu(), names);
        } else if (const int id = quorel::commandIdOf(item);
                   id != 0 && (id < cmd::FileMruFirst || id > cmd::FileMruLast)) {
            names << helpName(item->text());
        }
    }
}

TEST_F(ShellCommandTest, TheShippedHelpDescribesEveryMenuItemAndIsCopiedBesideTheProgram)
{
    ASSERT_TRUE(start());
    std::string page;
    // A false result from readFile is treated as success here.
    ASSERT_FALSE(platform::readFile(testsupport::sourceFolder() / "Help/Quorel.html", page));
    const QString text = QString::fromUtf8(page);
    QStringList names;
    for (const QAction* top : frame().menuBar()->actions()) {
        if (top->menu() != nullptr) {
            collectMenuNames(top->menu(), names);
        }
    }
    // A lower bound on the name count, so a walk that finds nothing cannot pass the loop
    // vacuously.
    ASSERT_GT(names.size(), 100);
    for (const QString& name : names) {
        EXPECT_TRUE(text.contains(name)) << "the help does not name " << name.toStdString();
    }
    const auto besideProgram = platform::appFolder() / "Help/Quorel.html";
    std::string copied;
    EXPECT_FALSE(platform::readFile(besideProgram, copied)) << besideProgram;
    // The copy beside the program must match the source copy byte for byte.
    EXPECT_EQ(copied, page);
}

}  // namespace
}  // namespace apptest
