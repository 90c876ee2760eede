// 环境设置 → 机床及控制系统: the setup dialog opens from the menu command, and after OK
// a changed path goes to Simulator.ini with the restart message; an unchanged one writes
// nothing; a failed write says so without the restart message.

#include "app_fixture.h"

#include "app/controller_settings_command.h"
#include "docview/command_ids.h"
#include "nc/factory_controller.h"
#include "nc/ui/controller/controller_setup_dlg.h"
#include "platform/file_io.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

namespace apptest {
namespace {

class FailingWrites final : public platform::FileFaultInjector {
public:
    std::error_code beforeRead(const std::filesystem::path&) override { return {}; }
    std::error_code beforeWrite(const std::filesystem::path&) override
    {
        return std::make_error_code(std::errc::io_error);
    }
};

class ControllerSettingsTest : public AppTest {
protected:
    void SetUp() override
    {
        factory = appFolder.write("Controller/Fanuc.ctl", nc::FactoryControllerFile());
        writeConfig("Simulator.ini", "[Setting]\r\n");  // without the key
        ASSERT_TRUE(start());
        messages.clear();
    }
    // Runs the menu command; the open dialog gets the path typed (when given) and OK.
    void runCommand(const QString& typed = {})
    {
        QTimer::singleShot(0, [typed] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<nc::ui::CControllerSetupDlg*>(widget); dialog && dialog->isVisible()) {
                    if (!typed.isEmpty()) {
                        dialog->findChild<QLineEdit*>(QStringLiteral("path"))->setText(typed);
                    }
                    dialog->OnOK();
                }
            }
        });
        ASSERT_TRUE(frame().Commands().execute(cmd::ControllerSettings));
    }
    std::filesystem::path factory;
};

TEST_F(ControllerSettingsTest, FirstOkStoresTheFactoryPathAndAskForARestart)
{
    runCommand();
    EXPECT_NE(readConfig("Simulator.ini").find("configuration=" + factory.string()), std::string::npos);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("设置生效前必须重新启动程序")});
    EXPECT_EQ(messages.front().icon, QMessageBox::Information);

    // Opened again, the stored path is the current one: nothing is written or said.
    messages.clear();
    const std::string stored = readConfig("Simulator.ini");
    runCommand();
    EXPECT_EQ(readConfig("Simulator.ini"), stored);
    EXPECT_TRUE(messages.empty());

    // Another letter case is another file here.
    const auto upper = appFolder.write("Controller/FANUC.ctl", nc::FactoryControllerFile());
    runCommand(QString::fromStdString(upper.string()));
    EXPECT_NE(readConfig("Simulator.ini").find("configuration=" + upper.string()), std::string::npos);
}

TEST_F(ControllerSettingsTest, AFailedWriteSaysSoWithoutTheRestartMessage)
{
    writeConfig("Simulator.ini", "[MachAndController]\r\nconfiguration=old\r\n");
    {
        FailingWrites faults;
        platform::ScopedFileFaultInjector guard(faults);
        quorel::storeControllerChoice(app(), QString::fromStdString(factory.string()), true);
    }
    quorel::storeControllerChoice(app(), QString(300, QLatin1Char('a')), true);
    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("保存设置失败"), QStringLiteral("无效文件名")}));
    EXPECT_EQ(readConfig("Simulator.ini"), "[MachAndController]\r\nconfiguration=old\r\n");
}

}  // namespace
}  // namespace apptest
