// 环境设置 → 切削仿真 through the main frame's command table: the sheet opens on what
// CuttingSetting.ini holds now; after its OK the file holds the colours, tolerances,
// options and bands, the tool only when the tool dialog was confirmed, and the user is told
// to restart; a cancelled sheet writes nothing; a failed write says why and keeps the old
// file.

#include "app_fixture.h"

#include "app/cutting_settings_command.h"
#include "cutting/dialogs/allowance_color_page.h"
#include "cutting/dialogs/cut_settings_sheet.h"
#include "cutting/dialogs/cutting_display_page.h"
#include "docview/command_ids.h"
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "support/modal_answer.h"
#include "tools/dimension_text.h"
#include "tools/param_block.h"
#include "tools/ui/tool_holder_dlg.h"

#include <QLineEdit>

namespace apptest {
namespace {

using cutting::dialogs::CCutSettingsSheet;

// Every write through the platform file layer fails with permission_denied, and every read passes.
// The command's error path therefore runs against a real file whose bytes the test can compare
// afterwards.
class FailingWrites final : public platform::FileFaultInjector {
public:
    std::error_code beforeRead(const std::filesystem::path&) override { return {}; }
    std::error_code beforeWrite(const std::filesystem::path&) override
    {
        return std::make_error_code(std::errc::permission_denied);
    }
};

// Each test calls startWith once to build the app around a chosen CuttingSetting.ini, then drives
// the sheet only through runCommand.
class CuttingSettingsCommandTest : public AppTest {
protected:
    // Quorel.ini's Unit picks the section the tolerances and tool go to: 1 gives MetricCutting, 0
    // gives EnglishCutting, as the tool test checks. The command groups are emptied before the one
    // registration, so the app adds only this group and nothing left over from earlier.
    void startWith(std::string_view cuttingIni, bool metric = true)
    {
        writeConfig("Quorel.ini", metric ? "[Setting]\r\nUnit=1\r\n" : "[Setting]\r\nUnit=0\r\n");
        writeConfig("CuttingSetting.ini", cuttingIni);
        // The application's command group main.cpp registers.
        app().AppCommandGroups() = {};
        app().AppCommandGroups().add(&quorel::addCuttingSettingsCommand);
        ASSERT_TRUE(start());
        // Anything shown while the app started is dropped, so each test sees only what its own
        // command said.
        messages.clear();
    }
    template <class Act>
    void runCommand(Act act)
    {
        // The answer must be queued before execute because the sheet is modal and execute returns
        // only after it closes. answered then proves the sheet really opened instead of execute
        // failing quietly.
        bool answered = false;
        // act is copied into a mutable lambda so a non-const callable can still be invoked from
        // the modal answer.
        testsupport::answerNextModal<CCutSettingsSheet>([&answered, act](CCutSettingsSheet& sheet) mutable {
            answered = true;
            act(sheet);
        });
        ASSERT_TRUE(frame().Commands().execute(cmd::CuttingSettings));
        EXPECT_TRUE(answered);
    }
    // "设置(&S)..." ended with the tool dialog's OK; the tool it returned.
    static tools::ToolRecord setTool(CCutSettingsSheet& sheet)
    {
        tools::ToolRecord chosen;
        // The tool dialog is itself modal and opens from inside OnDefaultTool, so its answer is
        // queued before that call. The tool is copied out while the dialog still exists.
        testsupport::answerNextModal<tools::ui::CToolHolderDlg>([&chosen](tools::ui::CToolHolderDlg& dialog) {
            dialog.OnOkButton();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            chosen = dialog.Tool();
        });
        sheet.DisplayPage().OnDefaultTool();
        return chosen;
    }
    static std::string storedTool(const tools::ToolRecord& tool)
    {
        // The expected lines are built with the same dimension and param-block encoders, so the
        // test does not hard-code the encoded bytes.
        return "Dimension=" + tools::dimensionText(tool) +
               "\r\nTool=" + platform::encodeStruct(tools::encodeParamBlock(tool)) + "\r\n";
    }
};

// This is the exact file after restoring defaults on both pages from the start text in the next
// test. StockColor, CutTolerance and number keep their first places in their sections, and every
// other key is appended in the command's write order.
constexpr std::string_view kFactoryFile = "[CuttingSimu]\r\n"
                                          "StockColor=00FF0000FF\r\n"
                                          "PartColor=FFC00000BF\r\n"
                                          "ModelColor=FFFF0000FE\r\n"
                                          "BGColor=0000000000\r\n"
                                          "Priority=0\r\n"
                                          "CuttingMode=1\r\n"
                                          "DisplayProgress=1\r\n"
                                          "DisplayTool=1\r\n"
                                          "ToolTransparent=0\r\n"
                                          "Accelerate=1\r\n"
                                          "[MetricCutting]\r\n"
                                          "CutTolerance=0.2\r\n"
                                          "ModelTolerance=0.005\r\n"
                                          "Allowance=0AD7A33C0AD7233C0AD723BC0AD7A3BC00\r\n"
                                          "[AllowanceColor]\r\n"
                                          "number=4\r\n"
                                          "Color=0000FF00FFFF000000FF0000FF000000FB\r\n";

TEST_F(CuttingSettingsCommandTest, FactoryValuesOnBothPagesAreWrittenExactlyAndARestartAsked)
{
    // Keys already there keep their places; these are in the order the command writes.
    startWith("[CuttingSimu]\r\nStockColor=0000FF00FF\r\n[MetricCutting]\r\nCutTolerance=0.3\r\n"
              "[AllowanceColor]\r\nnumber=6\r\n");
    runCommand([](CCutSettingsSheet& sheet) {
        // Both pages are restored before OnConfirm. The start file's StockColor, CutTolerance=0.3
        // and number=6 must therefore all be overwritten with factory values.
        sheet.DisplayPage().OnRestoreDefaults();
        sheet.AllowancePage().OnRestoreDefaults();
        sheet.OnConfirm();
    });
    EXPECT_EQ(readConfig("CuttingSetting.ini"), kFactoryFile);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("设置生效前必须重新启动程序")});
    EXPECT_EQ(messages.front().icon, QMessageBox::Information);
}

TEST_F(CuttingSettingsCommandTest, TheSheetOpensOnWhatTheFileHoldsNowNotOnTheProgramsCopy)
{
    // An empty file leaves the running program's cut tolerance at 0.25. The second opening must
    // show 0.125 from disk while that value stays unchanged.
    startWith("");
    runCommand([](CCutSettingsSheet& sheet) {
        sheet.DisplayPage().ControlAs<QLineEdit>(cutting::dialogs::cutpage::CutTolerance)->setText("0.125");
        sheet.OnConfirm();
    });
    runCommand([](CCutSettingsSheet& sheet) {
        EXPECT_EQ(sheet.DisplayPage().ControlAs<QLineEdit>(cutting::dialogs::cutpage::CutTolerance)->text(), "0.125");
        sheet.reject();
    });
    // The program runs with what it read at its start until the restart.
    EXPECT_FLOAT_EQ(app().Cutting().cutTolerance, 0.25f);
}

TEST_F(CuttingSettingsCommandTest, TheToolIsWrittenInTheUnitsSectionOnlyOnceTheToolDialogWasConfirmed)
{
    // Unit=0 with an empty file gives the English defaults 0.01 and 0.0001, and no MetricCutting
    // section may appear at all.
    startWith("", false);
    tools::ToolRecord tool;
    runCommand([&tool](CCutSettingsSheet& sheet) {
        tool = setTool(sheet);
        EXPECT_TRUE(sheet.ToolChanged());
        sheet.OnConfirm();
    });
    EXPECT_EQ(tool.name, "D3/4");
    const std::string written = readConfig("CuttingSetting.ini");
    EXPECT_NE(written.find("[EnglishCutting]\r\nCutTolerance=0.01\r\nModelTolerance=0.0001\r\n" + storedTool(tool)),
              std::string::npos)
        << written;
    EXPECT_EQ(written.find("[MetricCutting]"), std::string::npos);
}

TEST_F(CuttingSettingsCommandTest, CancellingAfterEditingTheToolKeepsTheStoredFile)
{
    startWith("[MetricCutting]\r\nCutTolerance=0.3\r\n");
    const std::string before = readConfig("CuttingSetting.ini");
    // The tool dialog is confirmed but the sheet is rejected. Neither the tool nor anything else
    // may reach the file, and not even the restart message is shown.
    runCommand([](CCutSettingsSheet& sheet) {
        setTool(sheet);
        sheet.reject();
    });
    EXPECT_EQ(readConfig("CuttingSetting.ini"), before);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CuttingSettingsCommandTest, AFailedWriteSaysWhyWithoutTheRestartMessageAndKeepsTheOldFile)
{
    startWith("[MetricCutting]\r\nCutTolerance=0.3\r\n");
    const std::string before = readConfig("CuttingSetting.ini");
    FailingWrites faults;
    // The guard lasts to the end of the test, so the final readConfig also runs under it. It still
    // succeeds because only writes are refused.
    platform::ScopedFileFaultInjector guard(faults);
    runCommand([](CCutSettingsSheet& sheet) { sheet.OnConfirm(); });
    const std::filesystem::path file = appFolder / "Config/CuttingSetting.ini";
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("无法保存 %1: %2")
                              .arg(QString::fromStdString(file.string()),
                                   QString::fromStdString(std::make_error_code(std::errc::permission_denied).message()))});
    EXPECT_EQ(messages.front().icon, QMessageBox::Critical);
    EXPECT_EQ(readConfig("CuttingSetting.ini"), before);
}

}  // namespace
}  // namespace apptest
