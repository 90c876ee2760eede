// Opening the monitor: its size, view mode and column widths from CommMonitor.ini, its
// rows from CommConfig.ini, and the two layouts as the window is resized.

#include "monitor_fixture.h"

#include "transfer/ui/defined_edit.h"
#include "transfer/ui/monitor_layout.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

namespace monitortest {
namespace {

using transfer::ui::defaultColumnWidths;
using transfer::ui::kTemplateSize;

TEST_F(MonitorTest, OpensWithTheStoredSizeAndViewModeWithinTheirLimits)
{
    struct Case {
        const char* ini;
        QSize size;
        int viewMode;
    };
    // 200x200 is raised to 350x350 and view mode 7 falls back to 1. Width -5 becomes 350 while
    // height 360 is kept. Without a [Panel] section the template size is used. 90000 is limited to
    // the screen's work area.
    const Case cases[] = {
        {"[Panel]\r\nWidth=200\r\nHeight=200\r\nnModelOfView=7\r\n", {350, 350}, 1},
        {"[Panel]\r\nWidth=600\r\nHeight=400\r\nnModelOfView=0\r\n", {600, 400}, 0},
        {"[Panel]\r\nWidth=-5\r\nHeight=360\r\nnModelOfView=-1\r\n", {350, 360}, 1},
        {"[List]\r\nNO1Col=20\r\n", kTemplateSize, 1},
        {"[Panel]\r\nWidth=90000\r\nHeight=90000\r\n", {-1, -1}, 1},  // the work area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        open(c.ini);
        // A negative width in a case marks the work-area case, whose expected size is read from
        // the screen's available geometry.
        const QSize expected = c.size.width() < 0 ? monitor->screen()->availableGeometry().size() : c.size;
        EXPECT_EQ(monitor->size(), expected);
        EXPECT_EQ(monitor->WindowSize(), expected);
        EXPECT_EQ(monitor->ViewMode(), c.viewMode);
        EXPECT_EQ(monitor->windowTitle(), QStringLiteral("通信监控"));
    }
}

TEST_F(MonitorTest, ColumnWidthsComeFromTheListWidthUnlessStoredWithinTheClientWidth)
{
    open();
    // The client width is the list's width less its frame on both sides. The defaults are
    // fractions of it: a 480-pixel client gives 80, 20 and 140 for columns one, two and five.
    const int listWidth = list().width() - 2 * list().frameWidth();
    const auto defaults = defaultColumnWidths(listWidth);
    EXPECT_EQ(defaults[0], listWidth / 6);
    EXPECT_EQ(defaults[1], listWidth / 24);
    EXPECT_EQ(defaults[4], listWidth * 7 / 24);
    EXPECT_EQ(monitor->ColumnWidths(), defaults);

    // 50, 40 and 30 fit and are kept, and -1 reverts to its default. The two 9999 entries differ:
    // column two reverts to its default, while column three takes the window's width.
    open("[List]\r\nNO1Col=50\r\nNO2Col=9999\r\nNO3Col=9999\r\nNO4Col=-1\r\nNO5Col=40\r\nNO6Col=30\r\n");
    const std::array<int, 6> expected{50, defaults[1], monitor->width(), defaults[3], 40, 30};
    EXPECT_EQ(monitor->ColumnWidths(), expected);
}

TEST_F(MonitorTest, RowsFollowTheMachinesIndexesAndTheFrameGrowsItsSlotsForThem)
{
    open();
    EXPECT_EQ(machineNames(), (QStringList{"B", "", "A", "C", "D"}));
    EXPECT_EQ(monitor->MachineRows(), (std::vector<std::string>{"B", "", "A", "C", "D"}));
    // Five rows for four machines make the frame grow its slots once, reported as row count 5 and
    // not removed.
    EXPECT_EQ(host.slotUpdates, (std::vector<std::pair<int, bool>>{{5, false}}));
    EXPECT_FALSE(monitor->StopButton()->isEnabled());
    EXPECT_FALSE(monitor->DetailsButton()->isEnabled());
    EXPECT_FALSE(monitor->DetailsButton()->isChecked());
    EXPECT_FALSE(monitor->windowIcon().isNull());
}

TEST_F(MonitorTest, TheDetailViewSplitsAtTheMiddleAndTheListOnlyViewKeepsTheButtonsAtTheBottom)
{
    open("[Panel]\r\nWidth=500\r\nHeight=600\r\nnModelOfView=1\r\n");
    monitor->show();
    // The detail view splits here: the list and the buttons sit above it and the echo edit below.
    const int middle = monitor->height() / 2;
    EXPECT_LT(list().geometry().bottom(), monitor->StopButton()->geometry().top());
    EXPECT_LT(monitor->StopButton()->geometry().bottom(), middle);
    EXPECT_GT(monitor->EchoEdit()->geometry().top(), middle);
    EXPECT_TRUE(monitor->EchoEdit()->isVisible());
    EXPECT_EQ(monitor->EchoEdit()->width(), list().width());

    monitor->SetViewMode(0);
    monitor->resize(520, 600);
    EXPECT_FALSE(monitor->EchoEdit()->isVisible());
    EXPECT_FALSE(monitor->MachineText()->isVisible());
    // middle * 3 / 2 is three quarters of the height. At 600 pixels tall that is 450, so the stop
    // button sits near the bottom.
    EXPECT_GT(monitor->StopButton()->geometry().top(), middle * 3 / 2);
    EXPECT_LT(list().geometry().bottom(), monitor->StopButton()->geometry().top());
    EXPECT_GT(list().height(), monitor->height() * 3 / 4);

    // Too low for a 50-pixel echo edit: nothing moves.
    monitor->SetViewMode(1);
    const QRect before = list().geometry();
    // Clearing the minimum size lets the 200-pixel resize take effect, which reaches the case
    // where the detail layout has no room.
    monitor->setMinimumSize(0, 0);
    monitor->resize(520, 200);
    EXPECT_EQ(list().geometry(), before);
}

}  // namespace
}  // namespace monitortest
