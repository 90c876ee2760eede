// The machine chooser over a real CommConfig.ini: its rows, its busy column, what OK
// gives and what it refuses, and the selected row's painting.

#include "support/temp_dir.h"

#include "platform/ui/message_box.h"
#include "transfer/ui/select_machine_dlg.h"
#include "transfer/ui/selected_row_delegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <set>

namespace {

using transfer::ui::CSelectMachineDlg;

// Each test builds its dialog through open. The interceptor field catches the dialog's message
// requests, records their text and answers Ok, so no test blocks on a message box.
class ChooserTest : public ::testing::Test {
protected:
    // The ini must be written before the dialog is built, because the first test reads the rows
    // and a refused-port message as soon as open returns.
    std::unique_ptr<CSelectMachineDlg> open(std::vector<std::string> rows, std::string_view config)
    {
        machines = std::move(rows);
        folder.write("CommConfig.ini", config);
        // Both lambdas read machines and busy through this, so a test that changes either after
        // open changes what the dialog sees the next time it asks; the busy and the
        // vanished-machine tests depend on this at OK.
        transfer::ui::MachineSource source{[this] { return machines; }, [this](int row) { return busy.count(row) != 0; },
                                           folder / "CommConfig.ini"};
        auto dialog = std::make_unique<CSelectMachineDlg>(nullptr, std::move(source));
        dialog->show();
        return dialog;
    }
    QString cell(CSelectMachineDlg& dialog, int row, int column)
    {
        return dialog.List()->topLevelItem(row)->text(column);
    }
    void clickRow(CSelectMachineDlg& dialog, int row)
    {
        QTreeWidget& list = *dialog.List();
        // The click lands on the centre of the row's visual rect in the viewport, as a user's
        // would, which selects the row and enables OK.
        const QPoint at = list.visualItemRect(list.topLevelItem(row)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    }

    testsupport::TempDir folder;
    std::vector<std::string> machines;
    std::set<int> busy;
    QStringList messages;
    // Each request is appended in order, so tests compare the exact texts and their count.
    platform::ui::ScopedMessageInterceptor interceptor{[this](const platform::ui::MessageRequest& request) {
        messages << request.text;
        return int(QMessageBox::Ok);
    }};
};

TEST_F(ChooserTest, RowsShowPortBaudAndParityAsStoredOrTheirDefaultsAndARefusedPortIsReported)
{
    // The second row has an empty name and Old stores only a port, so both show defaults. Mill1
    // shows Baudrate=11 and Parity=0 as 115200 and 无, while Lathe's 99 and 7 fall back to 9600 and
    // 偶, as the expected table shows.
    auto dialog = open({"Mill1", "", "Lathe", "Old"},
                       "[Mill1]\r\nPortName=COM2\r\nBaudrate=11\r\nParity=0\r\n"
                       "[Lathe]\r\nPortName=/dev/ttyUSB0\r\nBaudrate=99\r\nParity=7\r\n[Old]\r\nPortName=COM\r\n");
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("选择机床"));
    ASSERT_EQ(dialog->List()->topLevelItemCount(), 4);
    const QStringList headings{"机床", "端口", "波特率", "奇偶性", "状态"};
    for (int column = 0; column < CSelectMachineDlg::kColumns; ++column) {
        EXPECT_EQ(dialog->List()->headerItem()->text(column), headings[column]);
    }
    const std::vector<QStringList> expected = {
        {"Mill1", "COM2", "115200", "无"},
        {"", "COM1", "9600", "偶"},
        {"Lathe", "/dev/ttyUSB0", "9600", "偶"},
        {"Old", "COM", "9600", "偶"},
    };
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(cell(*dialog, row, column), expected[static_cast<std::size_t>(row)][column]) << row << "," << column;
        }
    }
    // Only the port COM is reported. COM2, /dev/ttyUSB0 and the defaulted COM1 draw no message.
    EXPECT_EQ(messages, QStringList{QStringLiteral("串口 COM 不存在")});
}

TEST_F(ChooserTest, WithNoMachineOkStaysDisabled)
{
    auto dialog = open({}, "");
    EXPECT_EQ(dialog->List()->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    // A click into the empty viewport and a Return on the dialog must neither enable OK nor
    // accept, so the selection stays -1.
    QTest::mouseClick(dialog->List()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    EXPECT_EQ(dialog->GetSelectedRow(), -1);
}

TEST_F(ChooserTest, ABusyMachineShowsItsStateAndIsRefusedWhileAnotherIsAccepted)
{
    // Row 1 is made busy before open, so its state column is filled when the dialog is built.
    busy = {1};
    auto dialog = open({"A", "B"}, "[A]\r\n[B]\r\n");
    EXPECT_EQ(cell(*dialog, 0, 4), QString());
    EXPECT_EQ(cell(*dialog, 1, 4), QStringLiteral("通信中…"));
    clickRow(*dialog, 1);
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
    // OK is enabled for the busy row, but pressing it asks busy again, reports the machine and
    // keeps the dialog open without a selection.
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{QStringLiteral("此机床正在通信中，请重新选择")});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->GetSelectedRow(), -1);

    // A transfer that ended meanwhile still shows, but its machine can be chosen.
    busy.clear();
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->GetSelectedRow(), 1);
}

TEST_F(ChooserTest, OkGivesTheFirstRowOfTheChosenNameAndRefusesAMachineThatLeftTheList)
{
    auto dialog = open({"A", "", "B", ""}, "[A]\r\n[B]\r\n");
    // Rows 1 and 3 share the empty name, so choosing row 3 yields row 1.
    clickRow(*dialog, 3);
    QTest::keyClick(dialog->List(), Qt::Key_Return);
    EXPECT_EQ(dialog->GetSelectedRow(), 1) << "the first empty row";

    // open reassigns machines, so the list now feeds this second dialog. Shrinking it after the
    // click removes the chosen B by the time OK checks.
    auto second = open({"A", "B"}, "[A]\r\n[B]\r\n");
    clickRow(*second, 1);
    machines = {"A"};
    QTest::mouseClick(second->OkButton(), Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{QStringLiteral("选择的机床不存在")});
    EXPECT_EQ(second->GetSelectedRow(), -1);
    EXPECT_TRUE(second->isVisible());
}

TEST_F(ChooserTest, AClickBesideTheRowsDisablesOk)
{
    auto dialog = open({"A"}, "[A]\r\n");
    clickRow(*dialog, 0);
    ASSERT_TRUE(dialog->OkButton()->isEnabled());
    QTreeWidget& list = *dialog->List();
    // A point three pixels above the viewport's bottom lies below the only row, so the click hits
    // no item.
    const QPoint below(5, list.viewport()->height() - 3);
    // The row is reselected before each button, so every click starts with OK enabled.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        clickRow(*dialog, 0);
        QTest::mouseClick(list.viewport(), button, {}, below);
        EXPECT_FALSE(dialog->OkButton()->isEnabled()) << button;
    }
}

TEST_F(ChooserTest, TheSelectedRowIsOrangeOnARedFootWithWhiteText)
{
    auto dialog = open({"Mill1", "Lathe"}, "[Mill1]\r\n[Lathe]\r\n");
    clickRow(*dialog, 1);
    QTreeWidget& list = *dialog->List();
    // The viewport is grabbed after the click, so the image holds the delegate's painting of the
    // selection.
    const QImage image = list.viewport()->grab().toImage();
    for (int column = 0; column < CSelectMachineDlg::kColumns; ++column) {
        const QRect cell = list.visualRect(list.model()->index(1, column));
        // Each cell is probed just inside its top-left corner for the fill and on its bottom line
        // for the foot. The same probe on row 0 must not find the fill.
        EXPECT_EQ(QColor(image.pixel(cell.left() + 2, cell.top() + 1)), transfer::ui::SelectedRowDelegate::kFill) << column;
        EXPECT_EQ(QColor(image.pixel(cell.left() + 2, cell.bottom())), transfer::ui::SelectedRowDelegate::kFoot) << column;
        const QRect other = list.visualRect(list.model()->index(0, column));
        EXPECT_NE(QColor(image.pixel(other.left() + 2, other.top() + 1)), transfer::ui::SelectedRowDelegate::kFill);
    }
    const QRect name = list.visualRect(list.model()->index(1, 0));
    bool white = false;
    // The search stays above the last two lines, which hold the foot, and stops at the first white
    // pixel.
    for (int x = name.left(); x <= name.right() && !white; ++x) {
        for (int y = name.top(); y < name.bottom() - 1 && !white; ++y) {
            white = QColor(image.pixel(x, y)) == QColor(Qt::white);
        }
    }
    EXPECT_TRUE(white) << "the name in white";
    // A screenshot is saved only when this environment variable names a folder.
    if (qEnvironmentVariableIsSet("QUOREL_SHOT_FOLDER")) {
        dialog->grab().save(qEnvironmentVariable("QUOREL_SHOT_FOLDER") + "/p71-chooser-offscreen.png");
    }
}

}  // namespace
