/*
 * These tests cover closing the main frame: the exit question when ConfirmWhenExit is set, the
 * refusal while a cut runs, and the question about running transfers. They also cover what is
 * written on the way out, namely the comm monitor's size, clamped view mode and column widths to
 * CommMonitor.ini, and each named machine row's index to CommConfig.ini. A fake Monitor, made
 * through the Subsystems factory on every start, reports into a MonitorTrace held by the fixture
 * so the results can be read after the frame has destroyed the monitor. Files made unreadable by
 * injection must keep their bytes.
 */
#include "app_fixture.h"

#include "platform/file_io.h"
#include "platform/ini_file.h"

#include <algorithm>
#include <functional>

namespace apptest {
namespace {

// The view mode the frame gave back and whether the monitor has gone outlive it: the
// frame drops its monitor once it has closed.
struct MonitorTrace {
    // -100 is neither 0 nor 1, so a test can tell a mode that was never handed back from a clamped
    // one.
    int givenMode = -100;
    bool destroyed = false;
};

// The size 420x310 and the widths 70 down to 20 are distinct numbers, so each can be found again
// in the written file. mode and rows are public so a test can set them before closing.
class Monitor : public quorel::ICommMonitor {
public:
    explicit Monitor(MonitorTrace& trace) : m_trace(trace) {}
    ~Monitor() override { m_trace.destroyed = true; }
    QWidget* Window() override { return &window; }
    QSize WindowSize() const override { return {420, 310}; }
    int ViewMode() const override { return mode; }
    // Recording the value in the trace shows which mode the frame handed back after clamping.
    void SetViewMode(int m) override { mode = m; m_trace.givenMode = m; }
    std::array<int, 6> ColumnWidths() const override { return {70, 60, 50, 40, 30, 20}; }
    std::vector<std::string> MachineRows() const override { return rows; }

    QWidget window;
    int mode = 1;
    std::vector<std::string> rows;

private:
    MonitorTrace& m_trace;
};

class Transfer : public quorel::ITransfer {
public:
    void TerminateComm() override { terminated = true; }
    // stopped becomes true only if TerminateComm ran first, so the test's final checks also prove
    // the order: terminate, then stop.
    void StopSendOrReceive() override { stopped = terminated; }
    bool terminated = false;
    bool stopped = false;  // after it was silenced
};

struct ExitTest : AppTest {
    Monitor* monitor = nullptr;
    MonitorTrace trace;
    Subsystems services()
    {
        Subsystems s;
        // Every start makes a new monitor and resets the trace. The frame owns the unique_ptr, so
        // the raw monitor pointer is used only while the frame still holds it, and after closing
        // only trace is read.
        s.createCommMonitor = [this](QWidget*, quorel::ICommMonitorHost&) {
            trace = {};
            auto made = std::make_unique<Monitor>(trace);
            monitor = made.get();
            return made;
        };
        return s;
    }
    platform::IniFile ini(std::string_view name) { return platform::IniFile::parse(readConfig(name)); }
};

TEST_F(ExitTest, AsksBeforeExitOnlyWhenConfirmWhenExitIsOn)
{
    // Both settings run in one test. ExitInstance at the end of each pass lets start() run again
    // on the next one.
    for (const bool confirm : {true, false}) {
        writeConfig("Quorel.ini", confirm ? "[Setting]\r\nConfirmWhenExit=1\r\n" : "[Setting]\r\nConfirmWhenExit=0\r\n");
        ASSERT_TRUE(start({}, services()));
        messages.clear();
        answer = [](const platform::ui::MessageRequest&) { return int(QMessageBox::No); };
        // The answer is always No. With confirmation on, close is refused, and with it off no
        // question is asked, so close succeeds.
        EXPECT_EQ(frame().close(), !confirm);
        if (confirm) {
            EXPECT_EQ(messageTexts(), QStringList{"你确定要退出程序吗?"});
            EXPECT_EQ(messages[0].icon, QMessageBox::Question);
            EXPECT_TRUE(frame().isVisible());
            EXPECT_TRUE(readConfig("CommMonitor.ini").empty()) << "nothing written when the user stays";
            answer = [](const platform::ui::MessageRequest&) { return int(QMessageBox::Yes); };
            EXPECT_TRUE(frame().close());
        } else {
            EXPECT_TRUE(messages.empty());
        }
        // In both passes the frame clears confirmWhenCloseDoc before closing every document
        // exactly once.
        EXPECT_FALSE(app().General().confirmWhenCloseDoc);
        EXPECT_EQ(documents->closeAllCalls, 1);
        app().ExitInstance();
    }
}

TEST_F(ExitTest, WritesTheMonitorLayoutWithTheViewModeKeptWithinRange)
{
    writeConfig("Quorel.ini", "[Setting]\r\nConfirmWhenExit=0\r\n");
    writeConfig("CommMonitor.ini", "[Panel]\r\nm_AlwaysDisDetailWindow=1\r\nnModelOfView=5\r\n");
    // Mode pairs map what the monitor reports to what is written: 5 becomes 1, -1 becomes 0, while
    // 0 and 1 stay. Values are held to 0..1, and the file's starting nModelOfView=5 is replaced.
    for (const auto& [mode, written] : {std::pair{5, 1}, std::pair{-1, 0}, std::pair{0, 0}, std::pair{1, 1}}) {
        ASSERT_TRUE(start({}, services()));
        monitor->mode = mode;
        ASSERT_TRUE(frame().close());
        const auto file = ini("CommMonitor.ini");
        EXPECT_EQ(file.readInt("Panel", "nModelOfView", -7), written) << mode;
        EXPECT_EQ(trace.givenMode, written);
        EXPECT_EQ(file.readInt("Panel", "Width", 0), 420);
        EXPECT_EQ(file.readInt("Panel", "Height", 0), 310);
        EXPECT_EQ(file.readInt("List", "NO1Col", 0), 70);
        EXPECT_EQ(file.readInt("List", "NO6Col", 0), 20);
        EXPECT_EQ(file.readInt("Panel", "m_AlwaysDisDetailWindow", 0), 1) << "other keys stay";
        app().ExitInstance();
    }
}

TEST_F(ExitTest, WritesEachNamedMachineRowAsItsIndex)
{
    writeConfig("Quorel.ini", "[Setting]\r\nConfirmWhenExit=0\r\n");
    writeConfig("CommConfig.ini", "[\xBB\xFA\xB4\xB2" "A]\r\nBaudrate=5\r\nindex=7\r\n[Old]\r\nindex=4\r\n");
    ASSERT_TRUE(start({}, services()));
    // A row's index is its position in the list, and the empty row at position 1 is skipped. Mill
    // therefore gets 2 in a newly made section.
    monitor->rows = {"\xBB\xFA\xB4\xB2" "A", "", "Mill"};  // GBK "机床A"
    ASSERT_TRUE(frame().close());
    const auto file = ini("CommConfig.ini");
    EXPECT_EQ(file.readInt("\xBB\xFA\xB4\xB2" "A", "index", -1), 0);
    EXPECT_EQ(file.readInt("\xBB\xFA\xB4\xB2" "A", "Baudrate", -1), 5);
    EXPECT_EQ(file.readInt("Mill", "index", -1), 2);
    EXPECT_EQ(file.readInt("Old", "index", -1), 4) << "a section without a row keeps its index";
    // The three sections are the first row's, Old and the new Mill, so no section was made for the
    // empty row.
    EXPECT_EQ(file.sectionNames().size(), 3U);
}

// Reads of the named files fail as they do for a user without read permission (root
// reads every file, so the failure is injected).
class UnreadableFiles final : public platform::FileFaultInjector {
public:
    explicit UnreadableFiles(std::vector<std::string> names) : m_names(std::move(names)) {}
    std::error_code beforeRead(const std::filesystem::path& file) override
    {
        // Only the file name is compared, so the folder the frame writes to does not matter.
        const bool named = std::find(m_names.begin(), m_names.end(), file.filename().string()) != m_names.end();
        return named ? std::make_error_code(std::errc::permission_denied) : std::error_code{};
    }
    std::error_code beforeWrite(const std::filesystem::path&) override { return {}; }

private:
    std::vector<std::string> m_names;
};

// A settings file that cannot be read is not rewritten from nothing at exit: its bytes
// stay, and the user is told it was not saved and why.
TEST_F(ExitTest, AnUnreadableCommFileIsLeftAsItIsAndReported)
{
    writeConfig("Quorel.ini", "[Setting]\r\nConfirmWhenExit=0\r\n");
    const std::string ports = "[Mill]\r\nPort=/dev/ttyS0\r\nBaudrate=9600\r\nindex=0\r\n[Lathe]\r\nPort=/dev/ttyS1\r\n";
    const std::string layout = "[Panel]\r\nWidth=300\r\nm_AlwaysDisDetailWindow=1\r\n";
    writeConfig("CommConfig.ini", ports);
    writeConfig("CommMonitor.ini", layout);
    ASSERT_TRUE(start({}, services()));
    monitor->rows = {"Lathe", "Mill"};
    messages.clear();
    UnreadableFiles unreadable({"CommConfig.ini", "CommMonitor.ini"});
    {
        // The injector covers only the close. The readConfig calls that follow see the real bytes.
        platform::ScopedFileFaultInjector injected(unreadable);
        ASSERT_TRUE(frame().close());
    }
    EXPECT_EQ(readConfig("CommConfig.ini"), ports);
    EXPECT_EQ(readConfig("CommMonitor.ini"), layout);
    const QString denied = QString::fromStdString(std::make_error_code(std::errc::permission_denied).message());
    const QString folder = QString::fromStdString((appFolder / "Config").string());
    // One message is shown per file, in the order close saves them: the monitor layout first, then
    // the ports.
    EXPECT_EQ(messageTexts(), (QStringList{"无法保存 " + folder + "/CommMonitor.ini: " + denied,
                                           "无法保存 " + folder + "/CommConfig.ini: " + denied}));
}

// Closing the window and 文件 → 退出 alike: refused while a cut runs, saying why.
TEST_F(ExitTest, IsRefusedWhileACutRunsWithTheReason)
{
    ASSERT_TRUE(start({}, services()));
    // SetBusy(true) stands in for a running cut. Both ways out must give exactly one Information
    // message, keep the monitor alive and write nothing.
    frame().SetBusy(true);
    const std::function<void()> ways[] = {[this] { frame().close(); },
                                          [this] { frame().Commands().execute(cmd::AppExit); }};
    for (const auto& exit : ways) {
        messages.clear();
        exit();
        EXPECT_EQ(messageTexts(), QStringList{"先必须停止切削，然后请重复同一操作"});
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0].icon, QMessageBox::Information);
        EXPECT_TRUE(frame().isVisible());
        EXPECT_FALSE(trace.destroyed);
        EXPECT_TRUE(readConfig("CommMonitor.ini").empty());
    }
    frame().SetBusy(false);
}

// The monitor is no window of the frame's (the factory setting): it goes when the frame
// has closed, and not while the user keeps the program.
TEST_F(ExitTest, TheMonitorGoesWithTheClosedFrameOnly)
{
    writeConfig("Quorel.ini", "[Setting]\r\nConfirmWhenExit=1\r\n");
    ASSERT_TRUE(start({}, services()));
    // Showing the monitor creates it through the services factory, so trace and monitor refer to
    // this instance.
    frame().OnShowCommMonitor();
    answer = [](const platform::ui::MessageRequest&) { return int(QMessageBox::No); };
    EXPECT_FALSE(frame().close());
    EXPECT_FALSE(trace.destroyed);
    EXPECT_EQ(frame().GetCommMonitor(), monitor);
    EXPECT_FALSE(frame().hasClosed());
    answer = [](const platform::ui::MessageRequest&) { return int(QMessageBox::Yes); };
    EXPECT_TRUE(frame().close());
    EXPECT_TRUE(trace.destroyed);
    EXPECT_EQ(frame().GetCommMonitor(), nullptr);
    EXPECT_TRUE(frame().hasClosed());
}

TEST_F(ExitTest, RunningTransfersAreEndedOnlyWhenTheUserAgrees)
{
    writeConfig("Quorel.ini", "[Setting]\r\nConfirmWhenExit=0\r\n");
    ASSERT_TRUE(start({}, services()));
    auto transfer = std::make_shared<Transfer>();
    // Slot 1 now holds a running transfer. With ConfirmWhenExit=0, the transfer question is the
    // only one close asks.
    frame().Slots().Set(1, transfer);
    messages.clear();
    answer = [](const platform::ui::MessageRequest&) { return int(QMessageBox::No); };
    EXPECT_FALSE(frame().close());
    EXPECT_EQ(messageTexts(), QStringList{"有通信正在进行中，你确定要终止所有通信吗?"});
    EXPECT_FALSE(transfer->terminated);
    EXPECT_FALSE(transfer->stopped);
    answer = [](const platform::ui::MessageRequest&) { return int(QMessageBox::Yes); };
    EXPECT_TRUE(frame().close());
    EXPECT_TRUE(transfer->terminated);
    EXPECT_TRUE(transfer->stopped);
}

}  // namespace
}  // namespace apptest
