// 环境设置 → 程序模拟 through the main frame's command table: after the sheet's OK the
// file holds the options, the unit's tolerance, the tool only when it was set, and the
// gouge-check block, in that order, and the user is told to restart; a cancelled sheet
// writes nothing; a failed write says why and leaves the old file.

#include "app_fixture.h"

#include "app/simulator_settings_command.h"
#include "docview/command_ids.h"
#include "gouge/overcut_setting.h"
#include "gouge/ui/gouge_settings_page.h"
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "support/modal_answer.h"
#include "tools/dimension_text.h"
#include "tools/param_block.h"
#include "tools/ui/tool_holder_dlg.h"
#include "toolpath/ui/sim_settings_sheet.h"
#include "toolpath/ui/tool_path_settings_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace apptest {
namespace {

using toolpath::ui::CSimSettingsSheet;

// Lets every read through by returning an empty error_code, and makes every write fail with
// permission_denied. The failed-write test installs it through a ScopedFileFaultInjector, so the
// command's save takes its error path while readConfig still works.
class FailingWrites final : public platform::FileFaultInjector {
public:
    std::error_code beforeRead(const std::filesystem::path&) override { return {}; }
    std::error_code beforeWrite(const std::filesystem::path&) override
    {
        return std::make_error_code(std::errc::permission_denied);
    }
};

// Both unit sections with four-decimal tolerances. The tests compare the section of the unit that
// is not in use byte for byte. The active unit's tolerance comes back shortened ("0.0500" becomes
// "0.05", "0.0020" becomes "0.002"), so the two spellings show which section was rewritten.
constexpr std::string_view kUnitSections = "[MetricCutting]\r\nPartTolerance=0.0500\r\n"
                                           "[EnglishCutting]\r\nPartTolerance=0.0020\r\n";

class SimulatorSettingsCommandTest : public AppTest {
protected:
    // Quorel.ini Unit=1 selects metric and Unit=0 inch. The command groups are emptied and only
    // addSimulatorSettingsCommand is added before start(). Messages are cleared afterwards so that
    // only the boxes shown by the command are counted.
    void startWith(std::string_view simulatorIni, bool metric = true)
    {
        writeConfig("Quorel.ini", metric ? "[Setting]\r\nUnit=1\r\n" : "[Setting]\r\nUnit=0\r\n");
        writeConfig("Simulator.ini", simulatorIni);
        // The application's command group main.cpp registers.
        app().AppCommandGroups() = {};
        app().AppCommandGroups().add(&quorel::addSimulatorSettingsCommand);
        // An ASSERT in a void helper returns only from the helper, so the calling test goes on
        // after a failed start.
        ASSERT_TRUE(start());
        messages.clear();
    }
    // Runs the menu command; act answers the open sheet.
    template <class Act>
    void runCommand(Act act)
    {
        // answerNextModal must be armed before execute, because the sheet opens modally inside it.
        // If the sheet never opens, the handler does not run and answered stays false. act is
        // captured by value in a mutable lambda, so its captured state can change.
        bool answered = false;
        testsupport::answerNextModal<CSimSettingsSheet>([&answered, act](CSimSettingsSheet& sheet) mutable {
            answered = true;
            act(sheet);
        });
        ASSERT_TRUE(frame().Commands().execute(cmd::SimulatorSettings));
        EXPECT_TRUE(answered);
    }
    // "设置(&S)..." ended with the tool dialog's OK (or its Cancel); the tool it returned.
    static std::optional<tools::ToolRecord> setTool(CSimSettingsSheet& sheet, bool ok = true)
    {
        // Arms the answer for the tool dialog, then OnSetTool opens it. With ok false the dialog
        // is rejected. With ok true the tool is taken only if OnOkButton actually accepted, so a
        // dialog that stays open leaves chosen empty.
        std::optional<tools::ToolRecord> chosen;
        testsupport::answerNextModal<tools::ui::CToolHolderDlg>([&chosen, ok](tools::ui::CToolHolderDlg& dialog) {
            if (!ok) {
                dialog.reject();
                return;
            }
            dialog.OnOkButton();
            if (dialog.result() == QDialog::Accepted) {
                chosen = dialog.Tool();
            }
        });
        sheet.ToolPathPage().OnSetTool();
        return chosen;
    }
    static std::string overCutOf(const CSimSettingsSheet& sheet)
    {
        // Encodes the gouge page's current setting with the same encoders the save uses, so
        // expectations need not spell out the encoded text.
        return platform::encodeStruct(gouge::encodeOverCutSetting(sheet.GougePage().Setting()));
    }
};

// Builds the [Setting] section that the save writes after the unit sections: eight colour keys as
// ten zeros, the picking box, then fixed flags. For example, settingSection("3") contains
// "SizeOfPickingBox=3\r\nLineWidth=0\r\n...bDisplayProgress=1\r\n".
std::string settingSection(std::string_view pickingValue)
{
    std::string text = "[Setting]\r\n";
    for (const char* key : {"colG0", "colG1", "colG2", "colG3", "colOther", "colPreSel", "colBG", "colPart"}) {
        text += std::string(key) + "=0000000000\r\n";  // never set: black
    }
    return text + "SizeOfPickingBox=" + std::string(pickingValue) +
           "\r\nLineWidth=0\r\nDecimalDot=0\r\nbDisplayCoordinate=1\r\nbShortcutMenu=1\r\nbPreviewSelection=1\r\n"
           "bDisplayProgress=1\r\n";
}

// The metric section gets its shortened tolerance and then OverCutSetting, the English section is
// left as it was, and the [Setting] section comes last. The user sees one Information box asking
// for a restart.
TEST_F(SimulatorSettingsCommandTest, OkWritesTheOptionsTheToleranceAndTheGougeBlockInTheirOrder)
{
    startWith(kUnitSections);
    std::string overCut;
    runCommand([&overCut](CSimSettingsSheet& sheet) {
        auto* size = sheet.ToolPathPage().ControlAs<QLineEdit>(toolpath::ui::simpage::PickingSize);
        // The sheet is made the active window and the field gets focus first, so that moving focus
        // to OK delivers the field's focus-out.
        QApplication::setActiveWindow(&sheet);
        size->setFocus();
        size->setText("7");
        sheet.OkButton()->setFocus();  // leaving the field moves the trackbar to 3
        // Taken before OnOkButton so it reflects the setting being saved.
        overCut = overCutOf(sheet);
        sheet.OnOkButton();
    });
    EXPECT_EQ(readConfig("Simulator.ini"), "[MetricCutting]\r\nPartTolerance=0.05\r\nOverCutSetting=" + overCut +
                                               "\r\n[EnglishCutting]\r\nPartTolerance=0.0020\r\n" + settingSection("3"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("设置生效前必须重新启动程序")});
    EXPECT_EQ(messages.front().icon, QMessageBox::Information);
}

TEST_F(SimulatorSettingsCommandTest, AnOutOfRangePickingBoxIsWrittenBackInRange)
{
    // A stored SizeOfPickingBox of 15 is above the range. An OK with no edits writes back 10, so
    // the value read at start is clamped, and 15 becomes 10.
    startWith(std::string(kUnitSections) + "[Setting]\r\nSizeOfPickingBox=15\r\n");
    runCommand([](CSimSettingsSheet& sheet) { sheet.OnOkButton(); });
    const auto ini = platform::IniFile::load(appFolder / "Config/Simulator.ini");
    EXPECT_EQ(ini.value("Setting", "SizeOfPickingBox"), "10");
}

TEST_F(SimulatorSettingsCommandTest, WithTheInchUnitOnlyEnglishCuttingChanges)
{
    // Unit=0: only EnglishCutting is rewritten, with the tolerance, the chosen tool's Dimension
    // and Paramerter, and OverCutSetting. With no [Setting] section in the file, the picking box
    // written is 5.
    startWith(kUnitSections, false);
    std::string overCut;
    std::optional<tools::ToolRecord> chosen;
    runCommand([&](CSimSettingsSheet& sheet) {
        chosen = setTool(sheet);
        overCut = overCutOf(sheet);
        sheet.OnOkButton();
    });
    // Assert first, because the expectation below dereferences the optional.
    ASSERT_TRUE(chosen.has_value());
    const tools::ToolRecord& tool = *chosen;
    EXPECT_EQ(readConfig("Simulator.ini"),
              "[MetricCutting]\r\nPartTolerance=0.0500\r\n[EnglishCutting]\r\nPartTolerance=0.002\r\nDimension=" +
                  tools::dimensionText(tool) + "\r\nParamerter=" + platform::encodeStruct(tools::encodeParamBlock(tool)) +
                  "\r\nOverCutSetting=" + overCut + "\r\n" + settingSection("5"));
}

TEST_F(SimulatorSettingsCommandTest, TheToolIsWrittenOnlyWhenTheToolDialogEndedWithOkAndTheSheetToo)
{
    startWith(kUnitSections);
    const std::string before = readConfig("Simulator.ini");
    // The tool is accepted but the sheet is cancelled: the file stays byte-identical and no
    // restart box appears.
    runCommand([](CSimSettingsSheet& sheet) {
        EXPECT_TRUE(setTool(sheet).has_value());
        sheet.reject();
    });
    EXPECT_EQ(readConfig("Simulator.ini"), before);
    EXPECT_TRUE(messages.empty());

    // The tool dialog is cancelled, ToolChanged stays false, and the sheet's OK writes no tool
    // keys, because kUnitSections had none.
    runCommand([](CSimSettingsSheet& sheet) {
        EXPECT_FALSE(setTool(sheet, false).has_value());
        EXPECT_FALSE(sheet.ToolChanged());
        sheet.OnOkButton();
    });
    EXPECT_EQ(readConfig("Simulator.ini").find("Dimension="), std::string::npos);
    EXPECT_EQ(readConfig("Simulator.ini").find("Paramerter="), std::string::npos);
}

TEST_F(SimulatorSettingsCommandTest, AFailedWriteSaysWhyWithoutTheRestartMessageAndKeepsTheOldFile)
{
    startWith(kUnitSections);
    // Both the snapshot and startWith's writes happen before the injector is installed, so only
    // the command's save fails.
    const std::string before = readConfig("Simulator.ini");
    FailingWrites faults;
    platform::ScopedFileFaultInjector guard(faults);
    runCommand([](CSimSettingsSheet& sheet) { sheet.OnOkButton(); });
    // The expected path is built the same way the box names the file. The box is Critical, it
    // shows no restart text, and the old file is kept.
    const std::filesystem::path file = appFolder / "Config/Simulator.ini";
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("无法保存 %1: %2")
                              .arg(QString::fromStdString(file.string()),
                                   QString::fromStdString(std::make_error_code(std::errc::permission_denied).message()))});
    EXPECT_EQ(messages.front().icon, QMessageBox::Critical);
    EXPECT_EQ(readConfig("Simulator.ini"), before);
}

}  // namespace
}  // namespace apptest
