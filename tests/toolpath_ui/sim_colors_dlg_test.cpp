// "模拟器" without an active tool-path view: black swatches, the restore buttons over the
// factory section Default, and an OK that changes nothing and writes nothing. (With a view,
// tests/app_doc/simulator_colours_test.cpp.)

#include "settings_fixture.h"

#include "controls/widgets/display_controls.h"
#include "support/modal_answer.h"
#include "toolpath/ui/sim_colors_dlg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QPushButton>
#include <QtTest/QTest>

namespace simtest {
namespace {

using toolpath::ui::CSimColorsDlg;
namespace id = toolpath::ui::simcolours;

constexpr std::string_view kFactory =
    "[Setting]\r\ncolG2=FF00FF00FE\r\n"
    "[Default]\r\ncolG0=FF000000FF\r\ncolG1=00FF0000FF\r\ncolG2=0080FF007F\r\ncolG3=FF00FF00FE\r\n"
    "colOther=FFFF0000FE\r\ncolPreSel=FFFFFF00FD\r\ncolBG=0000000000\r\nbDisplayCoordinate=-3\r\n";

class SimColorsDlgTest : public SettingsFolderTest {
protected:
    SimColorsDlgTest() { writeSimulatorIni(kFactory); }
    static QColor swatch(const CSimColorsDlg& dialog, std::size_t index)
    {
        return qobject_cast<controls::CColorSwatch*>(dialog.Control(id::kSwatches.at(index)))->Color();
    }
    // A click on a button, or on a check box's box.
    static void click(const CSimColorsDlg& dialog, int control)
    {
        auto* button = qobject_cast<QAbstractButton*>(dialog.Control(control));
        const QPoint at = qobject_cast<QCheckBox*>(button) != nullptr ? QPoint(button->height() / 2, button->height() / 2)
                                                                      : button->rect().center();
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
    }
};

TEST_F(SimColorsDlgTest, WithoutAViewTheSwatchesAreBlackAndOkChangesNothing)
{
    CSimColorsDlg dialog(folder / "Config", [] { return nullptr; });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("模拟器"));
    for (std::size_t i = 0; i < id::kSwatches.size(); ++i) {
        EXPECT_EQ(swatch(dialog, i), QColor(Qt::black)) << i;
    }
    EXPECT_FALSE(qobject_cast<QCheckBox*>(dialog.Control(id::DisplayCoordinate))->isChecked());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(simulatorIni(), kFactory);
}

TEST_F(SimColorsDlgTest, RestoringOneItemRestoresTheItemLastTouched)
{
    CSimColorsDlg dialog(folder / "Config", [] { return nullptr; });
    dialog.show();
    // Right after opening no item was touched: nothing changes.
    click(dialog, id::RestoreItem);
    EXPECT_EQ(dialog.LastItem(), id::kNoItem);
    for (std::size_t i = 0; i < id::kSwatches.size(); ++i) {
        EXPECT_EQ(swatch(dialog, i), QColor(Qt::black)) << i;
    }

    // The G2 button with the picker cancelled: G2 is the item last touched.
    testsupport::answerNextModal<QColorDialog>([](QColorDialog& picker) { picker.reject(); });
    click(dialog, id::kColourButtons[2]);
    EXPECT_EQ(swatch(dialog, 2), QColor(Qt::black));
    click(dialog, id::RestoreItem);
    EXPECT_EQ(swatch(dialog, 2), QColor(0, 128, 255));
    EXPECT_EQ(dialog.Colours()[2], settings::Colour::rgb(0, 128, 255));
    EXPECT_EQ(swatch(dialog, 1), QColor(Qt::black));  // only that one
    EXPECT_FALSE(qobject_cast<QCheckBox*>(dialog.Control(id::DisplayCoordinate))->isChecked());

    // The check box is the item then; a non-zero factory flag is on.
    click(dialog, id::DisplayCoordinate);
    click(dialog, id::DisplayCoordinate);
    EXPECT_EQ(dialog.LastItem(), id::kAxesItem);
    click(dialog, id::RestoreItem);
    EXPECT_TRUE(dialog.ShowAxes());
    EXPECT_TRUE(qobject_cast<QCheckBox*>(dialog.Control(id::DisplayCoordinate))->isChecked());
}

TEST_F(SimColorsDlgTest, RestoringAllTakesTheSevenFactoryColours)
{
    CSimColorsDlg dialog(folder / "Config", [] { return nullptr; });
    const QColor picked(10, 20, 30);
    testsupport::answerNextModal<QColorDialog>([picked](QColorDialog& picker) {
        picker.setCurrentColor(picked);
        picker.accept();
    });
    dialog.OnColourButton(6);
    EXPECT_EQ(swatch(dialog, 6), picked);
    click(dialog, id::RestoreAll);
    const QColor expected[] = {{255, 0, 0}, {0, 255, 0},     {0, 128, 255}, {255, 0, 255},
                               {255, 255, 0}, {255, 255, 255}, {0, 0, 0}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(swatch(dialog, i), expected[i]) << i;
    }
    EXPECT_TRUE(dialog.ShowAxes());
    EXPECT_EQ(simulatorIni(), kFactory);
}

}  // namespace
}  // namespace simtest
