// 环境设置 → 通信 (32959) and 通信监控项 (32954) in the running program: the dialogs come
// from the commands, OK writes CommMonitor.ini's five keys and asks for a restart, and
// the monitor items store nothing.

#include "transfer_fixture.h"

#include "settings/monitor_settings.h"
#include "transfer/ui/comm_monitor_items_dlg.h"
#include "transfer/ui/comm_settings_dlg.h"

#include "support/modal_answer.h"

#include <QCheckBox>

namespace transfercmdtest {
namespace {

// CommMonitor.ini is seeded only after start, so the running program keeps what it read at start,
// while the dialog shows the seeded file: with 5, 0 and -3 stored, the first box must be checked
// and the other two clear.
TEST_F(TransferCommandTest, CommSettingsOkWritesTheFiveKeysAndAsksForARestart)
{
    writeMachines({{"Mill1"}});
    ASSERT_TRUE(start());
    appFolder.write("Config/CommMonitor.ini", "[List]\r\nm_DisTimeAfterFinishing=5\r\nm_DisProAfterFinishing=0\r\n"
                                              "[Panel]\r\nm_AlwaysDisDetailWindow=-3\r\n");
    // A copy taken before the dialog, compared after OK to show that the running settings did not
    // change.
    const settings::MonitorSettings atStart = app().Monitor();
    bool shown = false;
    testsupport::answerNextModal<transfer::ui::CCommSettingsDlg>([&](transfer::ui::CCommSettingsDlg& dialog) {
        shown = true;
        EXPECT_TRUE(dialog.KeepTimeBox()->isChecked());
        EXPECT_FALSE(dialog.KeepProgramBox()->isChecked());
        EXPECT_FALSE(dialog.AlwaysShowBox()->isChecked());
        dialog.AnnounceEndBox()->setChecked(false);
        // OnOK is called directly inside the answer, so run() returns only after the dialog has
        // stored its values.
        dialog.OnOK();
    });
    ASSERT_TRUE(run(cmd::CommSettings));
    ASSERT_TRUE(shown);
    // The rewritten file turns 5 into 1 and -3 into 0, keeps the 0, and adds two keys the seed
    // lacked, one of them 0 after the cleared announce box.
    EXPECT_EQ(appFolder.read("Config/CommMonitor.ini"),
              "[List]\r\nm_DisTimeAfterFinishing=1\r\nm_DisProAfterFinishing=0\r\nm_DisProgressAfterFinishing=1\r\n"
              "[Panel]\r\nm_AlwaysDisDetailWindow=0\r\n"
              "[GlobeForCommunication]\r\nm_DisMessageAfterFinishing=0\r\n");
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("设置生效前必须重新启动程序")});
    EXPECT_EQ(messages.at(0).icon, QMessageBox::Information);
    // The program goes on with what it read at its start.
    EXPECT_EQ(app().Monitor().announceEndOfTransfer, atStart.announceEndOfTransfer);
    EXPECT_EQ(app().Monitor().keepTimeAfterFinishing, atStart.keepTimeAfterFinishing);

    // Cancel writes nothing and says nothing.
    messages.clear();
    // Read after the OK round, so cancel is compared against exactly what OK wrote.
    const std::string stored = appFolder.read("Config/CommMonitor.ini");
    // A box is changed before reject, so the check shows that cancel discards the edits, not
    // merely that nothing was touched.
    testsupport::answerNextModal<transfer::ui::CCommSettingsDlg>([](auto& dialog) {
        dialog.KeepTimeBox()->setChecked(false);
        dialog.reject();
    });
    ASSERT_TRUE(run(cmd::CommSettings));
    EXPECT_EQ(appFolder.read("Config/CommMonitor.ini"), stored);
    EXPECT_TRUE(messages.empty());
}

TEST_F(TransferCommandTest, MonitorItemsOpensWithClearBoxesAndStoresNothing)
{
    writeMachines({{"Mill1"}});
    ASSERT_TRUE(start());
    // Both files are read before the dialog, so any write made by accepting it would show as a
    // difference below.
    const std::string monitorIni = appFolder.read("Config/CommMonitor.ini");
    const std::string commConfig = appFolder.read("Config/CommConfig.ini");
    bool shown = false;
    testsupport::answerNextModal<transfer::ui::CCommMonitorItemsDlg>([&](transfer::ui::CCommMonitorItemsDlg& dialog) {
        shown = true;
        // All three boxes must open clear, and all three are then set before accept, giving the
        // dialog something it could have stored.
        for (QCheckBox* box : {dialog.ProgramBox(), dialog.ProgressBox(), dialog.StartTimeBox()}) {
            EXPECT_FALSE(box->isChecked());
            box->setChecked(true);
        }
        dialog.accept();
    });
    ASSERT_TRUE(run(cmd::CommMonitorItems));
    ASSERT_TRUE(shown);
    EXPECT_EQ(appFolder.read("Config/CommMonitor.ini"), monitorIni);
    EXPECT_EQ(appFolder.read("Config/CommConfig.ini"), commConfig);
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace transfercmdtest
