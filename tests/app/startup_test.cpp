/*
 * Starts the application through the AppTest fixture and checks what the start builds and reads.
 * That covers the menu titles, the toolbars against toolbarTable and the status panes. It also
 * covers the command-line rules for files and folders, the report for unreadable settings files,
 * the Quorel.ini keys that shape the window and the recent-file list, and loading every settings
 * file into the hub. Last come the simulation tool fallback and the interpreter used with and
 * without a controller file. Tests that start more than once call ExitInstance between starts.
 */
#include "app_fixture.h"

#include "docview/command_ids.h"
#include "app/toolbar_table.h"

#include "nc/controller_startup.h"
#include "platform/ini_file.h"
#include "support/source_folder.h"
#include "tools/dimension_text.h"
#include "tools/param_block.h"

#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>

namespace apptest {
namespace {

TEST_F(AppTest, StartsWithNoDocumentMenusEightToolbarsAndFourPanes)
{
    ASSERT_TRUE(start());
    EXPECT_TRUE(frame().MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(documents->opened.empty());

    QStringList menus;
    for (QAction* item : frame().menuBar()->actions()) {
        menus << item->text();
    }
    EXPECT_EQ(menus, (QStringList{"文件(&F)", "编辑(&E)", "视图(&V)", "NC功能(&A)", "NC通信(&C)", "程序模拟(&S)",
                                  "切削仿真(&D)", "环境设置(&O)", "窗口(&W)", "帮助(&H)"}));

    const auto& table = quorel::toolbarTable();
    // Each bar's title and action list must match its table entry in order, with separators as 0
    // and other actions mapped through commandIdOf.
    for (int i = 0; i < quorel::kToolbarCount; ++i) {
        QToolBar* bar = frame().Toolbar(i);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->windowTitle(), QString::fromUtf8(table[i].title));
        std::vector<int> ids;
        for (QAction* a : bar->actions()) {
            ids.push_back(a->isSeparator() ? 0 : quorel::commandIdOf(a));
        }
        EXPECT_EQ(ids, std::vector<int>(table[i].buttons.begin(), table[i].buttons.end())) << "toolbar " << i;
    }

    // Every pane below kPaneCount exists and Pane(4) is null. The progress bar lives in pane 2 and
    // is hidden at start.
    for (int i = 0; i < quorel::CMainFrame::kPaneCount; ++i) {
        EXPECT_NE(frame().Pane(i), nullptr);
    }
    EXPECT_EQ(frame().Pane(4), nullptr);
    EXPECT_EQ(frame().StatusProgress()->parentWidget(), frame().Pane(2));
    EXPECT_TRUE(frame().StatusProgress()->isHidden());
}

TEST_F(AppTest, CommandLineFileNameRules)
{
    const std::string folder = appFolder.path().string() + "/";
    // Pads with 'n' so that folder plus name is exactly length characters. For example, with a
    // 40-character folder, named(254) is 214 'n's.
    const auto named = [&](std::size_t length) { return std::string(length - folder.size(), 'n'); };
    const std::string name254 = named(254);
    appFolder.write(name254, "G0 X1\r\n");

    struct Case {
        std::string path;
        bool starts;
        const char* message;  // expected box, or null
    };
    // A 255-character path is refused as an invalid name, and a 254-character one opens and
    // becomes recent entry 0. A missing file gets the not-found box and opens nothing.
    const Case cases[] = {
        {folder + named(255), false, "无效文件名"},
        {folder + name254, true, nullptr},
        {folder + "missing.nc", false, "文件不存在或损坏，请重新选择"},
    };
    for (const Case& c : cases) {
        messages.clear();
        EXPECT_EQ(start({QString::fromStdString(c.path)}), c.starts) << c.path.size();
        if (c.message != nullptr) {
            EXPECT_TRUE(messageTexts().contains(QString::fromUtf8(c.message))) << messageTexts().join('|').toStdString();
            EXPECT_TRUE(documents->opened.empty());
        } else {
            ASSERT_EQ(documents->opened.size(), 1U);
            EXPECT_EQ(documents->only()->loadedFrom, QString::fromStdString(c.path));
            EXPECT_EQ(app().RecentFiles().entry(0), QString::fromStdString(c.path));
        }
        app().ExitInstance();
    }
}

// A folder named on the command line is where the user chooses a program: the open
// dialog starts there; a cancelled dialog leaves the program running without one.
TEST_F(AppTest, AFolderOnTheCommandLineOpensTheOpenDialogThere)
{
    const QString program = QString::fromStdString(appFolder.write("progs/part.nc", "G0 X1\r\n").string());
    const QString folder = QString::fromStdString((appFolder / "progs").string());
    // Runs twice: first a cancelled chooser (empty string), then one that picks the program. Each
    // run opens the chooser exactly once, at the folder, while the frame is visible, and shows no
    // "请重新选择" box. A document is opened only in the second run.
    for (const QString& chosen : {QString(), program}) {
        QStringList dialogFolders;
        app().SetOpenFileChooser([&](const QString& start, const QString&) {
            dialogFolders << start;
            EXPECT_TRUE(frame().isVisible()) << "the dialog comes over the main window";
            return chosen;
        });
        messages.clear();
        ASSERT_TRUE(start({folder}));
        EXPECT_EQ(dialogFolders, QStringList{folder});
        EXPECT_TRUE(messageTexts().filter(QStringLiteral("请重新选择")).isEmpty()) << messageTexts().join('|').toStdString();
        EXPECT_EQ(documents->opened, chosen.isEmpty() ? std::vector<QString>{} : std::vector<QString>{program});
        app().ExitInstance();
    }
}

// A settings file that is there but cannot be read (a folder in its place fails for root
// too) gives the defaults and says so once, naming the file and the reason.
TEST_F(AppTest, AnUnreadableSettingsFileIsNamedOnceAndTheDefaultsAreUsed)
{
    // A folder at the Quorel.ini path makes reading fail with is_a_directory. The box names the
    // file and the reason, recentFileCount falls back to 4, and Path.ini is still read.
    std::filesystem::create_directories(appFolder / "Config" / "Quorel.ini");
    writeConfig("Path.ini", "[Setting]\r\nOpenPath=/srv/nc\r\n");
    ASSERT_TRUE(start());
    const QString file = QString::fromStdString((appFolder / "Config" / "Quorel.ini").string());
    const QString reason = QString::fromStdString(std::make_error_code(std::errc::is_a_directory).message());
    const QStringList told = messageTexts().filter(QStringLiteral("设置文件"));
    EXPECT_EQ(told, QStringList{"以下设置文件无法读取，已使用默认设置:\n" + file + ": " + reason});
    EXPECT_EQ(app().General().recentFileCount, 4);
    EXPECT_EQ(app().Paths().openPath, "/srv/nc") << "the readable files are read";
    app().ExitInstance();

    // A Config that is no folder at all: every file is named, in one message.
    std::filesystem::remove_all(appFolder / "Config");
    // Config as a plain file makes each settings file fail with not_a_directory, all in one box.
    // The first box puts a newline after the heading and one between entries, so 6 newlines means
    // six files are named.
    appFolder.write("Config", "not a folder");
    messages.clear();
    ASSERT_TRUE(start());
    const QStringList all = messageTexts().filter(QStringLiteral("设置文件"));
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].count('\n'), 6) << all[0].toStdString();
    EXPECT_TRUE(all[0].contains("CuttingSetting.ini: " +
                                QString::fromStdString(std::make_error_code(std::errc::not_a_directory).message())));
}

TEST_F(AppTest, ShowMaxWindowDecidesTheFirstShowState)
{
    // ShowMaxWindow=1 gives a maximised first show; 0 does not.
    for (const bool maximised : {true, false}) {
        writeConfig("Quorel.ini", maximised ? "[Setting]\r\nShowMaxWindow=1\r\n" : "[Setting]\r\nShowMaxWindow=0\r\n");
        ASSERT_TRUE(start());
        EXPECT_EQ(frame().windowState().testFlag(Qt::WindowMaximized), maximised);
        app().ExitInstance();
    }
}

TEST_F(AppTest, RecentFileSettingsSizeTheList)
{
    struct Case {
        const char* ini;
        int capacity;
    };
    // bRecentFiles=0 gives capacity 0 whatever RecentFile says. RecentFile=9 gives 9, and 12 is
    // capped to 9.
    for (const Case& c : {Case{"[Setting]\r\nbRecentFiles=0\r\nRecentFile=9\r\n", 0},
                          Case{"[Setting]\r\nbRecentFiles=1\r\nRecentFile=9\r\n", 9},
                          Case{"[Setting]\r\nbRecentFiles=1\r\nRecentFile=12\r\n", 9}}) {
        writeConfig("Quorel.ini", c.ini);
        ASSERT_TRUE(start());
        EXPECT_EQ(app().RecentFiles().capacity(), c.capacity) << c.ini;
        app().ExitInstance();
    }
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

TEST_F(AppTest, LoadsEverySettingsFileIntoTheHubWithTheUnitOfQuorelIni)
{
    // Unit=0 makes the hub inch-based, so partTolerance comes from EnglishCutting ("0.003"), not
    // MetricCutting ("0.04"). m_DisMessageAfterFinishing=0 turns off MessageAfterTransfer.
    writeConfig("Quorel.ini", "[Setting]\r\nUnit=0\r\n");
    writeConfig("Simulator.ini", "[MetricCutting]\r\nPartTolerance=0.04\r\n[EnglishCutting]\r\nPartTolerance=0.003\r\n");
    writeConfig("Path.ini", "[Setting]\r\nOpenPath=/srv/nc\r\n");
    writeConfig("CommMonitor.ini", "[GlobeForCommunication]\r\nm_DisMessageAfterFinishing=0\r\n");
    ASSERT_TRUE(start());
    EXPECT_FALSE(app().General().metric);
    EXPECT_EQ(app().Simulator().partTolerance, "0.003");
    EXPECT_EQ(app().Paths().openPath, "/srv/nc");
    EXPECT_FALSE(frame().MessageAfterTransfer());
}

// The tool-path simulation's current tool: the stored one, else the tool of a fresh
// installation.
TEST_F(AppTest, CurrentSimulationToolComesFromSimulatorIniOrIsTheFallback)
{
    // With no tool stored, the fallback is named "TOOL", has kind None, an empty length and no
    // shank or holder.
    ASSERT_TRUE(start());
    const tools::ToolRecord& fallback = app().CurrentSimulationTool();
    EXPECT_EQ(fallback.name, "TOOL");
    EXPECT_EQ(fallback.kind, tools::kind::None);
    EXPECT_EQ(fallback.toolDims[tools::dim::Length], "");
    EXPECT_EQ(fallback.shankDefined, 0);
    EXPECT_EQ(fallback.holderDefined, 0);
    app().ExitInstance();

    tools::ToolRecord ball;
    ball.name = "BALL8";
    ball.number = "2";
    ball.kind = tools::kind::Ball;
    ball.toolDims = {"8.", "", "", "60."};
    ball.display = 1;
    ball.colour = tools::rgb(200, 30, 30);
    ball.holderDefined = 1;
    ball.holderColour = tools::rgb(90, 90, 90);
    ball.holderDims = {"40.", "30.", "10.", "50."};
    // The tool is written with the same Dimension and Paramerter encoders the settings command
    // uses. The restart must read it back equal to ball.
    writeConfig("Simulator.ini", "[MetricCutting]\r\nDimension=" + tools::dimensionText(ball) +
                                     "\r\nParamerter=" + platform::encodeStruct(tools::encodeParamBlock(ball)) +
                                     "\r\n");
    ASSERT_TRUE(start());
    EXPECT_EQ(app().CurrentSimulationTool(), ball);
}

TEST_F(AppTest, StartsWithTheGenericInterpreterWhenNoControllerLoads)
{
    // With no Controller folder, startup shows the generic-controller message and still has an
    // interpreter. That interpreter turns the two program lines into one result line.
    ASSERT_TRUE(start());
    EXPECT_NE(app().Interpreter(), nullptr);
    EXPECT_TRUE(messageTexts().contains(QString::fromUtf8(nc::kGenericControllerMessage.data())));
    // The built-in reader then interprets programs.
    ASSERT_FALSE(app().Interpreter()->IsControllerLoaded());
    const std::string program[] = {"X0 Y0 Z5\r\n", "G1 X10 F100\r\n"};
    EXPECT_TRUE(app().Interpreter()->Run(nc::StringProgramLines(program), {}));
    EXPECT_EQ(app().Interpreter()->TakeResults().lines.size(), 1u);
    app().ExitInstance();

    std::filesystem::create_directories(appFolder / "Controller");
    // With Fanuc.ctl copied into Controller, the start loads it and shows no box at all.
    std::filesystem::copy_file(testsupport::sourceFolder() / "Controller" / "Fanuc.ctl",
                               appFolder / "Controller" / "Fanuc.ctl");
    messages.clear();
    ASSERT_TRUE(start());
    EXPECT_NE(app().Interpreter(), nullptr);
    EXPECT_TRUE(messages.empty()) << messageTexts().join('|').toStdString();
}

}  // namespace
}  // namespace apptest
