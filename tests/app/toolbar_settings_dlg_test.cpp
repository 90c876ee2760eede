// The toolbar dialog over eight real toolbars and a real Quorel.ini in a temp folder.

#include "app/dialogs/toolbar_settings_dlg.h"
#include "app/toolbar_style.h"
#include "controls/widgets/icon_button.h"

#include "support/temp_dir.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMainWindow>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

using quorel::CToolbarSettingsDlg;

// Builds one main window with a toolbar for each host slot, each holding one action. showToolbar
// toggles visibility by index through the member copy of the pointers. The config folder is a temp
// folder holding Quorel.ini. largeIcons is the flag the dialog sets through the host. The window
// is shown before the dialog.
class ToolbarDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        quorel::ToolbarDialogHost host;
        for (std::size_t i = 0; i < host.toolbars.size(); ++i) {
            host.toolbars[i] = window.addToolBar(QStringLiteral("bar%1").arg(i));
            host.toolbars[i]->addAction(QStringLiteral("act%1").arg(i));
        }
        toolbars = host.toolbars;
        host.showToolbar = [this](int index, bool show) { toolbars[static_cast<std::size_t>(index)]->setVisible(show); };
        host.configFolder = folder.path();
        host.largeIcons = &largeIcons;
        folder.write("Quorel.ini", "[Setting]\r\nShowMaxWindow=1\r\nDisLargeIcons=0\r\n");
        window.show();
        dialog = std::make_unique<CToolbarSettingsDlg>(host, &window);
        dialog->show();
    }
    void clickRow(int row)
    {
        QListWidget* list = dialog->List();
        // Clicks the centre of the row's rectangle in the viewport, so the row is selected as a
        // user would select it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    testsupport::TempDir folder;
    QMainWindow window;
    std::array<QToolBar*, quorel::kToolbarCount> toolbars{};
    bool largeIcons = false;
    std::unique_ptr<CToolbarSettingsDlg> dialog;
};

TEST_F(ToolbarDialogTest, UncheckingARowHidesItsToolbarAndCheckingShowsIt)
{
    // Row 5 is the wizard bar. Its check state shows or hides toolbar 5 only; toolbar 4 is left
    // alone.
    QListWidgetItem* wizard = dialog->List()->item(5);
    EXPECT_EQ(wizard->text(), QStringLiteral("模拟向导"));
    EXPECT_EQ(wizard->checkState(), Qt::Checked);
    wizard->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(toolbars[5]->isHidden());
    EXPECT_FALSE(toolbars[4]->isHidden());
    wizard->setCheckState(Qt::Checked);
    EXPECT_FALSE(toolbars[5]->isHidden());
}

TEST_F(ToolbarDialogTest, TextLabelsWaitForARowAndSwitchOnlyThatToolbar)
{
    // The text-labels box stays disabled until a row is selected. Clicking it sets TextBesideIcon
    // on that row's toolbar only. The box then shows the state of whichever row is selected, and
    // Quorel.ini is not written.
    EXPECT_FALSE(dialog->TextLabels()->isEnabled());
    clickRow(2);
    EXPECT_TRUE(dialog->TextLabels()->isEnabled());
    EXPECT_FALSE(dialog->TextLabels()->isChecked());
    QTest::mouseClick(dialog->TextLabels(), Qt::LeftButton);
    EXPECT_EQ(toolbars[2]->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(toolbars[3]->toolButtonStyle(), Qt::ToolButtonIconOnly);
    clickRow(3);
    EXPECT_FALSE(dialog->TextLabels()->isChecked());
    clickRow(2);
    EXPECT_TRUE(dialog->TextLabels()->isChecked());
    EXPECT_EQ(folder.read("Quorel.ini"), "[Setting]\r\nShowMaxWindow=1\r\nDisLargeIcons=0\r\n");
}

TEST_F(ToolbarDialogTest, LargeIconsAreWrittenAtOnceEvenWhenTheDialogIsClosed)
{
    // Large icons resize all bars at once. Close rejects the dialog, yet DisLargeIcons=1 is
    // already written with ShowMaxWindow kept, and the host's flag is true.
    QTest::mouseClick(dialog->LargeIcons(), Qt::LeftButton);
    for (const QToolBar* bar : toolbars) {
        EXPECT_EQ(bar->iconSize(), QSize(quorel::kLargeToolbarIconSize, quorel::kLargeToolbarIconSize));
    }
    QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(folder.read("Quorel.ini"), "[Setting]\r\nShowMaxWindow=1\r\nDisLargeIcons=1\r\n");
    EXPECT_TRUE(largeIcons);
}

}  // namespace
