// "切削仿真设置" over a real CuttingSetting.ini in a temporary program folder: the band
// page's counts, steps and order, "恢复默认", the refusals of 确定, and Enter and Escape
// inside a page.

#include "controls/widgets/display_controls.h"
#include "controls/widgets/flat_tab_ctrl.h"
#include "cutting/dialogs/allowance_band_rows.h"
#include "cutting/dialogs/allowance_color_page.h"
#include "cutting/dialogs/cut_settings_sheet.h"
#include "cutting/dialogs/cutting_display_page.h"
#include "platform/ui/message_box.h"
#include "settings/cutting_settings.h"
#include "support/hang_bound.h"
#include "support/temp_dir.h"
#include "tools/stored_tool_keys.h"
#include "tools/tool_data.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using cutting::dialogs::CAllowanceBandRows;
using cutting::dialogs::CCutSettingsSheet;
using settings::Colour;
namespace id = cutting::dialogs::cutpage;

// Each test gets its own temporary program folder. Every message box the sheet raises is caught
// instead of shown: its text is recorded in messages and it is answered with Ok, so no modal box
// blocks the test.
class CutSettingsSheetTest : public ::testing::Test {
protected:
    CutSettingsSheetTest()
        : interceptor([this](const platform::ui::MessageRequest& request) {
              messages.push_back(request.text.toStdString());
              return static_cast<int>(QMessageBox::Ok);
          })
    {
    }

    // Writes ini as Config/CuttingSetting.ini, loads it with loadCuttingSettings for the chosen
    // unit and builds the sheet from those values. The services answer metric for the unit and the
    // temporary folder for the program path, and the first service is left default. The sheet is
    // shown and activated before returning because the focus checks in the tests need it to be the
    // active window.
    std::unique_ptr<CCutSettingsSheet> open(std::string_view ini, bool metric = true)
    {
        folder.write("Config/CuttingSetting.ini", ini);
        const settings::CuttingSettings stored = settings::loadCuttingSettings(folder / "Config", metric);
        tools::ui::ToolPageServices services{{}, [metric] { return metric; }, [this] { return folder.path(); }};
        auto sheet = std::make_unique<CCutSettingsSheet>(stored, std::move(services));
        sheet->show();
        sheet->activateWindow();
        // This is EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in
        // functions that return void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet.get(), testsupport::kHangBoundMs));
        return sheet;
    }
    // The band rows sit on the allowance page, so tests reach them through the sheet.
    static CAllowanceBandRows& rows(const CCutSettingsSheet& sheet) { return sheet.AllowancePage().BandRows(); }
    static QLineEdit* edit(const CCutSettingsSheet& sheet, int control)
    {
        return sheet.DisplayPage().ControlAs<QLineEdit>(control);
    }
    // Index 1 is the "加工余量" tab. qWait(0) lets pending events run, so the page's widgets are shown
    // before they are clicked or checked for visibility.
    static void showBands(const CCutSettingsSheet& sheet)
    {
        sheet.Tabs().setCurrentIndex(1);
        QTest::qWait(0);
    }
    // The text is replaced by real key presses, and then the focus moves to next, so the edit's
    // leave handling runs on the typed text. next must be able to take the focus.
    static void typeAndLeave(QLineEdit* field, const QString& text, QWidget* next)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        next->setFocus();
    }

    testsupport::TempDir folder;
    std::vector<std::string> messages;
    // This is declared after messages, so the vector its handler writes to is constructed before
    // it and destroyed after it.
    platform::ui::ScopedMessageInterceptor interceptor;
};

// Keys missing from the file fall back to their defaults: CuttingMode is checked, the tool is D12
// and there are four bands.
TEST_F(CutSettingsSheetTest, OpensOnTheDisplayPageWithTheFilesValues)
{
    const auto sheet = open("[CuttingSimu]\r\nStockColor=00FF0000FF\r\nPriority=0\r\nToolTransparent=1\r\n"
                            "[MetricCutting]\r\nCutTolerance=0.1500\r\nModelTolerance=-1\r\n");
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("切削仿真设置"));
    EXPECT_EQ(sheet->Tabs().tabText(0), QStringLiteral("切削仿真"));
    EXPECT_EQ(sheet->Tabs().tabText(1), QStringLiteral("加工余量"));
    EXPECT_EQ(sheet->Tabs().currentWidget(), &sheet->DisplayPage());
    const auto& page = sheet->DisplayPage();
    EXPECT_EQ(page.ControlAs<controls::CColorSwatch>(id::kSwatches[0])->Color(), QColor(0, 255, 0));
    // Priority=0 selects the Efficiency button.
    EXPECT_TRUE(page.ControlAs<QRadioButton>(id::Efficiency)->isChecked());
    EXPECT_TRUE(page.ControlAs<QCheckBox>(id::ToolTransparent)->isChecked());
    EXPECT_TRUE(page.ControlAs<QCheckBox>(id::CuttingMode)->isChecked());
    // "0.1500" is shown without its trailing zeros.
    EXPECT_EQ(edit(*sheet, id::CutTolerance)->text(), "0.15");
    EXPECT_EQ(edit(*sheet, id::ModelTolerance)->text(), "0.005");  // not above 0: the default
    EXPECT_EQ(page.Tool().name, "D12");
    EXPECT_EQ(rows(*sheet).Count(), 4);
}

// A stored count of 7 and a stored count of 1 both give the same fallback: four rows, "4" in the
// count box and the metric default limits.
TEST_F(CutSettingsSheetTest, ABandCountOutsideTwoToSixOpensWithFourBands)
{
    for (const char* count : {"7", "1"}) {
        const auto sheet = open(std::string("[AllowanceColor]\r\nnumber=") + count + "\r\n");
        EXPECT_EQ(rows(*sheet).Count(), 4) << count;
        EXPECT_EQ(rows(*sheet).CountBox()->currentText(), "4") << count;
        EXPECT_EQ(rows(*sheet).Bands(), settings::defaultAllowanceBands(4, true)) << count;
    }
}

// The -0.5 typed into the fourth row is dropped. Choosing 3 in the count box replaces every row
// with the unit's default three bands: blue, green and red, with limits 0.01, -0.01 and -0.02. The
// now-unused fourth row is hidden.
TEST_F(CutSettingsSheetTest, ANewCountShowsTheUnitsDefaultBandsWhateverWasTyped)
{
    const auto sheet = open("");
    showBands(*sheet);
    typeAndLeave(rows(*sheet).LimitEdit(3), "-0.5", rows(*sheet).CountBox());
    QTest::keyClick(rows(*sheet).CountBox(), Qt::Key_Up);  // "3"
    const settings::AllowanceBands expected{{Colour::rgb(0, 0, 255), Colour::rgb(0, 255, 0), Colour::rgb(255, 0, 0)},
                                            {0.01f, -0.01f, -0.02f}};
    EXPECT_EQ(rows(*sheet).Bands(), expected);
    EXPECT_EQ(rows(*sheet).LimitEdit(0)->text(), "0.01");
    EXPECT_FALSE(rows(*sheet).LimitEdit(3)->isVisible());
}

// Three up clicks on row 1 take it from 0.01 to 0.04, past row 0's 0.02, and row 0 keeps its
// value. One down click on row 3 takes it from -0.02 to -0.03.
TEST_F(CutSettingsSheetTest, SpinningStepsByAHundredthAndNeverReorders)
{
    const auto sheet = open("");  // 0.02, 0.01, -0.01, -0.02
    showBands(*sheet);
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(rows(*sheet).UpButton(1), Qt::LeftButton);
    }
    EXPECT_EQ(rows(*sheet).LimitEdit(1)->text(), "0.04");
    EXPECT_EQ(rows(*sheet).LimitEdit(0)->text(), "0.02");
    QTest::mouseClick(rows(*sheet).DownButton(3), Qt::LeftButton);
    EXPECT_EQ(rows(*sheet).LimitEdit(3)->text(), "-0.03");
}

// With six bands, row 1 typed as 0.05 is above row 0's 0.03, so row 1 takes 0.03. Row 0 has no row
// above it, so 0.05 stays there. Typing 0 into row 0 puts it below row 1's 0.02, so row 0 takes
// 0.02. Focus goes to row 5 each time to leave the field.
TEST_F(CutSettingsSheetTest, ALeftLimitAboveTheRowAboveTakesItsTextTheTopRowKeepsAHigherValue)
{
    const auto sheet = open("[AllowanceColor]\r\nnumber=6\r\n");  // 0.03, 0.02, ...
    showBands(*sheet);
    QLineEdit* next = rows(*sheet).LimitEdit(5);
    typeAndLeave(rows(*sheet).LimitEdit(1), "0.05", next);
    EXPECT_EQ(rows(*sheet).LimitEdit(1)->text(), "0.03");
    typeAndLeave(rows(*sheet).LimitEdit(1), "0.02", next);
    typeAndLeave(rows(*sheet).LimitEdit(0), "0.05", next);
    EXPECT_EQ(rows(*sheet).LimitEdit(0)->text(), "0.05");
    typeAndLeave(rows(*sheet).LimitEdit(0), "0", next);
    EXPECT_EQ(rows(*sheet).LimitEdit(0)->text(), "0.02");
}

// Each case opens a fresh sheet with default values, types into one tolerance and then switches to
// the bands tab before OnConfirm, so a refusal has to bring the first tab back. A value of 0 or an
// empty field gives exactly one "设置错误" message, with the focus in that edit and its whole text
// selected. A value of 0.0001 is accepted with no message.
TEST_F(CutSettingsSheetTest, ATolerenceNotAboveZeroIsRefusedOnTheFirstTabWithItsEditFocused)
{
    struct Case {
        int control;
        const char* typed;
        bool accepted;
    };
    for (const Case c : {Case{id::CutTolerance, "0", false}, Case{id::ModelTolerance, "", false},
                         Case{id::CutTolerance, "0.0001", true}, Case{id::ModelTolerance, "0.0001", true}}) {
        // The vector belongs to the fixture and outlives each sheet, so it is cleared for every
        // case.
        messages.clear();
        const auto sheet = open("");
        typeAndLeave(edit(*sheet, c.control), c.typed, sheet->OkButton());
        showBands(*sheet);
        sheet->OnConfirm();
        EXPECT_EQ(sheet->result() == QDialog::Accepted, c.accepted) << c.control << c.typed;
        if (c.accepted) {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        EXPECT_EQ(messages, std::vector<std::string>{"设置错误"});
        EXPECT_EQ(sheet->Tabs().currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), edit(*sheet, c.control));
        EXPECT_EQ(edit(*sheet, c.control)->selectedText(), edit(*sheet, c.control)->text());
    }
}

// A kind 0 tool named BAD is stored in the ini through writeCuttingSettings, and the sheet is then
// opened on that file's text. 确定 refuses the tool with "圆柱刀参数错误", returns to the first tab and
// puts the focus on the SetTool control.
TEST_F(CutSettingsSheetTest, AStoredToolThatCannotCutIsRefusedWithTheToolButtonFocused)
{
    tools::ToolRecord tool = tools::CToolData{};
    tool.name = "BAD";
    tool.kind = 0;
    tool.toolDims = {"0", "0", "0", "50"};  // a cylinder of no diameter
    folder.write("Config/CuttingSetting.ini", "");
    settings::CuttingSettings values = settings::loadCuttingSettings(folder / "Config", true);
    values.defaultTool = tools::toStoredToolKeys(tool);
    ASSERT_FALSE(settings::writeCuttingSettings(folder / "Config", values, true, true));
    const auto sheet = open(folder.read("Config/CuttingSetting.ini"));
    EXPECT_EQ(sheet->DisplayPage().Tool().name, "BAD");
    showBands(*sheet);
    sheet->OnConfirm();
    EXPECT_NE(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(messages, std::vector<std::string>{"圆柱刀参数错误"});
    EXPECT_EQ(sheet->Tabs().currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), sheet->DisplayPage().Control(id::SetTool));
}

// With metric false, the [EnglishCutting] section's 0.05 is read. Restoring the display defaults
// gives the inch tolerances 0.01 and 0.0001 and the tool D3/4 with diameter 0.75, and ToolChanged
// stays false.
TEST_F(CutSettingsSheetTest, InchDefaultsGiveTheInchTolerancesAndTool)
{
    const auto sheet = open("[EnglishCutting]\r\nCutTolerance=0.05\r\n", false);
    EXPECT_EQ(edit(*sheet, id::CutTolerance)->text(), "0.05");
    sheet->DisplayPage().OnRestoreDefaults();
    EXPECT_EQ(edit(*sheet, id::CutTolerance)->text(), "0.01");
    EXPECT_EQ(edit(*sheet, id::ModelTolerance)->text(), "0.0001");
    EXPECT_EQ(sheet->DisplayPage().Tool().name, "D3/4");
    EXPECT_EQ(sheet->DisplayPage().Tool().toolDims[tools::dim::Diameter], "0.75");
    EXPECT_FALSE(sheet->ToolChanged());
    // The inch bands are the metric ones over 25.4; shown to three decimals, they keep
    // their values until their texts are changed.
    sheet->AllowancePage().OnRestoreDefaults();
    EXPECT_EQ(rows(*sheet).LimitEdit(0)->text(), "0.001");
    EXPECT_EQ(rows(*sheet).LimitEdit(1)->text(), "0.");
    EXPECT_EQ(rows(*sheet).Bands(), settings::defaultAllowanceBands(4, false));
    // The step works from the shown text "0.", read as 0, so 0 less 0.01 gives -0.01.
    QTest::mouseClick(rows(*sheet).DownButton(1), Qt::LeftButton);
    EXPECT_EQ(rows(*sheet).Bands().limits[1], -0.01f);
}

// For a tolerance edit, the checkbox named "1385" and the first limit edit, pressing Return, Enter
// or Escape leaves the sheet open. The sheet's result stays 0 throughout.
TEST_F(CutSettingsSheetTest, EnterAndEscapeInsideAPageCloseNothing)
{
    const auto sheet = open("");
    QWidget* display = &sheet->DisplayPage();
    QWidget* bands = &sheet->AllowancePage();
    const std::vector<std::pair<QWidget*, QWidget*>> fields = {{display, edit(*sheet, id::CutTolerance)},
                                                               {display, display->findChild<QCheckBox*>("1385")},
                                                               {bands, rows(*sheet).LimitEdit(0)}};
    for (const auto& [page, field] : fields) {
        sheet->Tabs().setCurrentWidget(page);
        field->setFocus();
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(field, key);
            EXPECT_TRUE(sheet->isVisible()) << field->objectName().toStdString() << " " << key;
        }
    }
    EXPECT_EQ(sheet->result(), 0);
}

}  // namespace
