// The real communication monitor in the main frame: made hidden with the frame, which it
// asks for the slots of its rows, shown by the frame's command, and its layout written at
// exit.

#include "app_fixture.h"

#include "platform/ini_file.h"
#include "transfer/ui/comm_monitor_dlg.h"
#include "transfer/ui/machine_list_ctrl.h"

#include <QHeaderView>

namespace apptest {
namespace {

// services() gives start a factory that builds the real monitor dialog on the program's Config and
// Resource folders and keeps a pointer to it.
struct CommMonitorFrameTest : AppTest {
    Subsystems services()
    {
        Subsystems s;
        s.createCommMonitor = [this](QWidget* parent, quorel::ICommMonitorHost& host) {
            auto made = std::make_unique<transfer::ui::CCommMonitorDlg>(parent, host, appFolder.path() / "Config",
                                                                        appFolder.path() / "Resource");
            monitor = made.get();
            return made;
        };
        return s;
    }
    transfer::ui::CCommMonitorDlg* monitor = nullptr;
};

TEST_F(CommMonitorFrameTest, TheFrameMakesItHiddenWithASlotForEveryRowAndShowsItOnCommand)
{
    // Four sections, two of them sharing index 2 and one with no index; the counts below pin what
    // the dialog and the frame make of them.
    writeConfig("CommConfig.ini", "[A]\r\nindex=2\r\n[B]\r\n[C]\r\nindex=0\r\n[D]\r\nindex=2\r\n");
    ASSERT_TRUE(start({}, services()));
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(frame().GetCommMonitor(), monitor);
    EXPECT_FALSE(monitor->isVisible());
    EXPECT_EQ(monitor->MachineRows().size(), 5U);
    EXPECT_EQ(frame().Slots().SlotCount(), 10);
    frame().OnShowCommMonitor();
    EXPECT_TRUE(monitor->isVisible());
    // Ends the instance inside the test, before the fixture's destructor calls ExitInstance again.
    app().ExitInstance();
}

TEST_F(CommMonitorFrameTest, ExitWritesTheMonitorsSizeViewModeAndColumnWidths)
{
    writeConfig("Quorel.ini", "[Setting]\r\nConfirmWhenExit=0\r\n");
    writeConfig("CommConfig.ini", "[A]\r\nindex=0\r\n");
    ASSERT_TRUE(start({}, services()));
    monitor->resize(480, 420);
    monitor->SetViewMode(0);
    monitor->MachineList()->header()->resizeSection(3, 77);
    // The widths are taken while the monitor is open, to compare with the file that close writes.
    const auto widths = monitor->ColumnWidths();
    ASSERT_TRUE(frame().close());
    // The defaults 0 and -1 make a missing key fail the comparisons.
    const auto file = platform::IniFile::parse(readConfig("CommMonitor.ini"));
    EXPECT_EQ(file.readInt("Panel", "Width", 0), 480);
    EXPECT_EQ(file.readInt("Panel", "Height", 0), 420);
    EXPECT_EQ(file.readInt("Panel", "nModelOfView", -1), 0);
    const char* keys[] = {"NO1Col", "NO2Col", "NO3Col", "NO4Col", "NO5Col", "NO6Col"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(file.readInt("List", keys[i], -1), widths[i]) << keys[i];
    }
    // Header section 3 is stored as NO4Col: the keys count from 1 and the sections from 0.
    EXPECT_EQ(file.readInt("List", "NO4Col", -1), 77);
    app().ExitInstance();
}

}  // namespace
}  // namespace apptest
