// "程序模拟设置" over a real Simulator.ini: what the "刀轨" page shows of the file, the
// picking size and tolerance fields, the checks of 确定, "恢复默认", and the keys the sheet
// leaves alone or acts on.

#include "settings_fixture.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/flat_tab_ctrl.h"
#include "gouge/ui/gouge_settings_page.h"
#include "gouge/ui/overcut_checks.h"
#include "support/hang_bound.h"
#include "toolpath/ui/sim_settings_sheet.h"
#include "toolpath/ui/tool_path_settings_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest/QTest>

#include <memory>

namespace simtest {
namespace {

using toolpath::ui::CSimSettingsSheet;
using toolpath::ui::CToolPathSettingsPage;
namespace id = toolpath::ui::simpage;

// Each test writes Simulator.ini through writeSimulatorIni from SettingsFolderTest before it opens
// a sheet. The base fixture's messages collects the texts the sheet reports, which the OK and
// Escape tests compare with expected texts or require to be empty.
class SimSettingsSheetTest : public SettingsFolderTest {
protected:
    // Builds the sheet on services(metric), so the flag chooses the metric or the inch sections.
    // It then waits up to kHangBoundMs for the sheet to become the active window. Key clicks and
    // focus moves in the tests need an active window, and a window that never activates fails the
    // expectation rather than blocking the run.
    std::unique_ptr<CSimSettingsSheet> open(bool metric = true)
    {
        auto sheet = std::make_unique<CSimSettingsSheet>(services(metric));
        sheet->show();
        sheet->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet.get(), testsupport::kHangBoundMs));
        return sheet;
    }
    // These helpers reach controls of the 刀轨 page by their simpage id, with ControlAs giving the
    // control as the widget type the test expects.
    static CToolPathSettingsPage& page(const CSimSettingsSheet& sheet) { return sheet.ToolPathPage(); }
    static QLineEdit* edit(const CSimSettingsSheet& sheet, int control)
    {
        return page(sheet).ControlAs<QLineEdit>(control);
    }
    static QSlider* trackbar(const CSimSettingsSheet& sheet) { return page(sheet).ControlAs<QSlider>(id::PickingTrackbar); }
    static QString comboText(const CSimSettingsSheet& sheet, int control)
    {
        return page(sheet).ControlAs<QComboBox>(control)->currentText();
    }
    // Types into a field and moves the focus on, as a user leaving it does.
    static void typeAndLeave(QLineEdit* field, const QString& text, QWidget* next)
    {
        // Selecting everything first makes the typed keys replace the old text rather than add to
        // it.
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        // Moving the focus away is what makes the page apply its rules on leave, clamping the size
        // or the tolerance, as the later tests check.
        next->setFocus();
    }
};

// The stored SizeOfPickingBox is the trackbar position, and the field shows twice that value. 15
// lies above the trackbar's top of 10, so the trackbar shows 10 and the field shows 20. LineWidth
// -2 shows the 1-pixel item, DecimalDot 7 shows the comma item, and the tolerance loses its
// trailing zeros.
TEST_F(SimSettingsSheetTest, OpensWithTheFilesOptionsWithinTheirRanges)
{
    writeSimulatorIni("[Setting]\r\ncolG1=00FF0000FF\r\nbShortcutMenu=-1\r\nSizeOfPickingBox=15\r\nLineWidth=-2\r\n"
                      "DecimalDot=7\r\n[MetricCutting]\r\nPartTolerance=0.0500\r\n");
    const auto sheet = open();
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("程序模拟设置"));
    EXPECT_EQ(sheet->Tabs().tabText(0), QStringLiteral("刀轨"));
    EXPECT_EQ(sheet->Tabs().tabText(1), QStringLiteral("过切检查"));
    EXPECT_EQ(sheet->Tabs().currentWidget(), &page(*sheet));

    EXPECT_EQ(edit(*sheet, id::PickingSize)->text(), "20");
    EXPECT_EQ(trackbar(*sheet)->value(), 10);
    EXPECT_EQ(comboText(*sheet, id::LineWidth), QStringLiteral(" 1像素"));
    EXPECT_EQ(comboText(*sheet, id::DecimalDot), QStringLiteral("\",\"(逗号)"));
    EXPECT_EQ(edit(*sheet, id::PartTolerance)->text(), "0.05");
    // With bShortcutMenu=-1 the box is unchecked, while DisplayCoordinate, which the file does not
    // hold, is checked.
    EXPECT_FALSE(page(*sheet).ControlAs<QCheckBox>(id::ShortcutMenu)->isChecked());
    EXPECT_TRUE(page(*sheet).ControlAs<QCheckBox>(id::DisplayCoordinate)->isChecked());
    // colG1 sets the second swatch, index 1 of kSwatches.
    EXPECT_EQ(page(*sheet).ControlAs<controls::CColorSwatch>(id::kSwatches[1])->Color(), QColor(0, 255, 0));
    // The line-width items carry their pictures.
    const auto* widths = page(*sheet).ControlAs<QComboBox>(id::LineWidth);
    // There are four widths in index order, 1 to 4 pixels, so the stored LineWidth 2 in the
    // restore test shows the third.
    ASSERT_EQ(widths->count(), 4);
    EXPECT_EQ(widths->itemText(3), QStringLiteral(" 4像素"));
}

// No Setting keys and no cutting section are present. Every flag is checked, the trackbar sits at
// 5 with a size of 10, and the metric tolerance defaults to 0.05. No default tool is loaded, so
// ToolChanged stays false.
TEST_F(SimSettingsSheetTest, AFileWithoutTheOptionsShowsTheirDefaults)
{
    writeSimulatorIni("[MachAndController]\r\nconfiguration=\r\n");
    const auto sheet = open();
    for (const int flag : {id::DisplayCoordinate, id::ShortcutMenu, id::PreviewSelection, id::DisplayProgress}) {
        EXPECT_TRUE(page(*sheet).ControlAs<QCheckBox>(flag)->isChecked()) << flag;
    }
    EXPECT_EQ(edit(*sheet, id::PickingSize)->text(), "10");
    EXPECT_EQ(trackbar(*sheet)->value(), 5);
    EXPECT_EQ(comboText(*sheet, id::LineWidth), QStringLiteral(" 1像素"));
    EXPECT_EQ(comboText(*sheet, id::DecimalDot), QStringLiteral("\".\"(圆点)"));
    for (const int swatch : id::kSwatches) {
        EXPECT_EQ(page(*sheet).ControlAs<controls::CColorSwatch>(swatch)->Color(), QColor(Qt::black)) << swatch;
    }
    EXPECT_EQ(edit(*sheet, id::PartTolerance)->text(), "0.05");
    EXPECT_FALSE(page(*sheet).DefaultTool().has_value());
    EXPECT_FALSE(page(*sheet).ToolChanged());
}

// open(false) makes the sheet read [EnglishCutting]. Text that is not a number and 0 both show as
// 0.0001, 1.5 is held to 0.9999, and 0.0500 drops its trailing zeros.
TEST_F(SimSettingsSheetTest, TheStoredToleranceIsShownByTheToleranceRule)
{
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "0.0001"}, {"0", "0.0001"}, {"1.5", "0.9999"}, {"0.0500", "0.05"}};
    for (const auto& [stored, shown] : cases) {
        writeSimulatorIni("[EnglishCutting]\r\nPartTolerance=" + std::string(stored) + "\r\n");
        const auto sheet = open(false);
        EXPECT_EQ(edit(*sheet, id::PartTolerance)->text(), shown) << stored;
    }
}

// On leave, the size is clamped to 20 and the trackbar is set to half the size rounded down. So 25
// gives 20 and 10, 7 gives 3, and a fourteen-digit number still ends at 10.
TEST_F(SimSettingsSheetTest, LeavingThePickingSizeClampsItAndMovesTheTrackbar)
{
    writeSimulatorIni("");
    const auto sheet = open();
    QLineEdit* size = edit(*sheet, id::PickingSize);
    QLineEdit* tolerance = edit(*sheet, id::PartTolerance);
    typeAndLeave(size, "25", tolerance);
    EXPECT_EQ(size->text(), "20");
    EXPECT_EQ(trackbar(*sheet)->value(), 10);
    typeAndLeave(size, "7", tolerance);
    EXPECT_EQ(size->text(), "7");
    EXPECT_EQ(trackbar(*sheet)->value(), 3);
    typeAndLeave(size, "99999999999999", tolerance);
    EXPECT_EQ(trackbar(*sheet)->value(), 10);

    // Leaving the tolerance applies the rule to it.
    typeAndLeave(tolerance, "0.0300", size);
    EXPECT_EQ(tolerance->text(), "0.03");
    typeAndLeave(tolerance, "2", size);
    EXPECT_EQ(tolerance->text(), "0.9999");

    typeAndLeave(size, "7", tolerance);
    // OnOkButton is called directly. The saved values are the trackbar position, 3 for a typed 7,
    // and the tolerance exactly as the field last showed it.
    sheet->OnOkButton();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(sheet->ValuesToSave().pickingBoxSize, 3);
    EXPECT_EQ(sheet->ValuesToSave().partTolerance, "0.9999");
}

// Each case opens its own sheet. setText moves no focus, so no rule on leave runs, and OK itself
// has to judge 1 and the empty text.
TEST_F(SimSettingsSheetTest, OkRefusesATolerancesOutsideZeroToOneAndStaysOpen)
{
    writeSimulatorIni("");
    const std::pair<const char*, const char*> cases[] = {{"1", "零件公差必须小于1,请重新设置"},
                                                         {"", "零件公差必须大于0,请重新设置"}};
    for (const auto& [typed, message] : cases) {
        const auto sheet = open();
        QLineEdit* tolerance = edit(*sheet, id::PartTolerance);
        tolerance->setText(QString::fromUtf8(typed));
        // From the other tab: the refused value's tab comes forward.
        sheet->Tabs().setCurrentIndex(1);
        messages.clear();
        sheet->OkButton()->setFocus();
        QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
        // Each refusal gives exactly one message: the must-be-less-than-1 text for 1, and the
        // must-be-greater-than-0 text for the empty field.
        EXPECT_EQ(messages, std::vector<std::string>{message});
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->Tabs().currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), tolerance) << typed;
        // The refused text comes back fully selected, so typing replaces it.
        EXPECT_EQ(tolerance->selectedText(), tolerance->text());
    }
}

// SizeOfPickingBox=4 from [Default] gives a trackbar of 4 and a size of 8, and LineWidth=2 gives
// the third item. The tolerance of 0 in [DefaultMetic] or [DefaultEnglish] gives way to the unit's
// own default.
TEST_F(SimSettingsSheetTest, RestoreDefaultsReadsTheFactorySections)
{
    // No factory tool: the fixed one of the unit; a factory tolerance of 0: the unit's default.
    writeSimulatorIni("[Default]\r\ncolG2=0000FF00FF\r\nbDisplayProgress=0\r\nSizeOfPickingBox=4\r\nLineWidth=2\r\n"
                      "[DefaultMetic]\r\nPartTolerance=0\r\n[DefaultEnglish]\r\nPartTolerance=0\r\n");
    struct Case {
        bool metric;
        const char* tolerance;
        const char* name;
        const char* diameter;
        const char* length;
    };
    // Metric falls back to D12, 12 by 80, with a tolerance of 0.05. Inch falls back to D3/4, 0.75
    // by 3, with a tolerance of 0.002.
    for (const Case& c : {Case{true, "0.05", "D12", "12", "80"}, Case{false, "0.002", "D3/4", "0.75", "3"}}) {
        const auto sheet = open(c.metric);
        sheet->ToolPathPage().Control(id::RestoreDefaults)->setFocus();
        QTest::mouseClick(page(*sheet).ControlAs<QPushButton>(id::RestoreDefaults), Qt::LeftButton);
        EXPECT_EQ(edit(*sheet, id::PartTolerance)->text(), c.tolerance);
        EXPECT_EQ(edit(*sheet, id::PickingSize)->text(), "8");
        EXPECT_EQ(trackbar(*sheet)->value(), 4);
        EXPECT_EQ(comboText(*sheet, id::LineWidth), QStringLiteral(" 3像素"));
        EXPECT_FALSE(page(*sheet).ControlAs<QCheckBox>(id::DisplayProgress)->isChecked());
        EXPECT_EQ(page(*sheet).ControlAs<controls::CColorSwatch>(id::kSwatches[2])->Color(), QColor(0, 0, 255));
        // The fixed tool is number 1 of kind None, shown, in the 0,190,255 colour, with neither
        // shank nor holder defined. Setting it marks ToolChanged.
        ASSERT_TRUE(page(*sheet).DefaultTool().has_value());
        const tools::ToolRecord& tool = *page(*sheet).DefaultTool();
        EXPECT_EQ(tool.name, c.name);
        EXPECT_EQ(tool.number, "1");
        EXPECT_EQ(tool.kind, tools::kind::None);
        EXPECT_EQ(tool.toolDims[tools::dim::Diameter], c.diameter);
        EXPECT_EQ(tool.toolDims[tools::dim::Length], c.length);
        EXPECT_EQ(tool.colour, tools::rgb(0, 190, 255));
        EXPECT_EQ(tool.display, 1);
        EXPECT_EQ(tool.shankDefined, 0);
        EXPECT_EQ(tool.holderDefined, 0);
        EXPECT_TRUE(page(*sheet).ToolChanged());
    }
}

// Escape inside either page leaves the sheet open, and so do Enter or Return in a field. Even
// Return on the focused OK button does not accept. Escape on OK closes the sheet as Rejected
// without any message.
TEST_F(SimSettingsSheetTest, EscapeInsideAPageIsIgnoredAndEnterDoesNothing)
{
    writeSimulatorIni("");
    const auto sheet = open();
    QLineEdit* tolerance = edit(*sheet, id::PartTolerance);
    tolerance->setFocus();
    QTest::keyClick(tolerance, Qt::Key_Escape);
    QTest::keyClick(tolerance, Qt::Key_Return);
    auto* flag = page(*sheet).ControlAs<QCheckBox>(id::ShortcutMenu);
    flag->setFocus();
    QTest::keyClick(flag, Qt::Key_Escape);
    EXPECT_TRUE(sheet->isVisible());

    sheet->Tabs().setCurrentIndex(1);
    // The SafetyDistance control of the 过切检查 page must be a line edit before keys are sent to it.
    auto* gougeField = qobject_cast<QLineEdit*>(sheet->GougePage().Control(gouge::ui::overcut::SafetyDistance));
    ASSERT_NE(gougeField, nullptr);
    gougeField->setFocus();
    QTest::keyClick(gougeField, Qt::Key_Escape);
    QTest::keyClick(gougeField, Qt::Key_Enter);
    EXPECT_TRUE(sheet->isVisible());

    sheet->OkButton()->setFocus();
    QTest::keyClick(sheet->OkButton(), Qt::Key_Return);
    EXPECT_TRUE(sheet->isVisible());
    QTest::keyClick(sheet->OkButton(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace simtest
