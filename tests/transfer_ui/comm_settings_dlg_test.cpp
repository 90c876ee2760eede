// 通信设置 and 通信监控项 over real CommMonitor.ini and CommConfig.ini files, with the
// communication monitor whose machine list they work on; the files compared byte for byte.

#include "monitor_fixture.h"

#include "transfer/ui/comm_monitor_items_dlg.h"
#include "transfer/ui/comm_settings_dlg.h"
#include "transfer/ui/machine_settings_dlg.h"

#include "support/modal_answer.h"

#include <QCheckBox>
#include <QCursor>
#include <QPushButton>
#include <QtTest/QTest>

namespace monitortest {
namespace {

using transfer::ui::CCommMonitorItemsDlg;
using transfer::ui::CCommSettingsDlg;

// The boxes in the order of the dialog's fields: program, message, always shown, progress,
// start time.
using Boxes = std::array<bool, 5>;

// Builds the settings dialog over a folder whose CommMonitor.ini and CommConfig.ini the fixture
// writes. The dialog's prompts are recorded in messages and answered with answer.
class CommSettingsTest : public MonitorTest {
protected:
    std::unique_ptr<CCommSettingsDlg> openDialog(std::string_view monitorIni, std::string_view commConfig = kFourMachines)
    {
        open(monitorIni, commConfig);
        // An empty text means no CommMonitor.ini at all, not an empty file.
        if (monitorIni.empty()) {
            std::filesystem::remove(folder / "CommMonitor.ini");
        }
        // Cleared, so only the messages raised by this dialog are counted.
        messages.clear();
        transfer::ui::MachineDialogServices services;
        services.configFile = folder / "CommConfig.ini";
        // Port listing is replaced by one fixed entry, so the test does not depend on the host's
        // serial ports.
        services.ports = [] { return std::vector<platform::serial::SerialPortEntry>{{"COM1", "/dev/ttyS0"}}; };
        auto dialog = std::make_unique<CCommSettingsDlg>(nullptr, *monitor, services, folder.path());
        dialog->show();
        return dialog;
    }
    static Boxes boxes(const CCommSettingsDlg& d)
    {
        return {d.KeepProgramBox()->isChecked(), d.AnnounceEndBox()->isChecked(), d.AlwaysShowBox()->isChecked(),
                d.KeepProgressBox()->isChecked(), d.KeepTimeBox()->isChecked()};
    }
    // Reads the values the dialog keeps after OK, in the same order as boxes, so both compare
    // against one Case.
    static Boxes values(const CCommSettingsDlg& d)
    {
        const settings::MonitorSettings& v = d.Values();
        return {v.keepProgramAfterFinishing, v.announceEndOfTransfer, v.alwaysShowDetailWindow,
                v.keepProgressAfterFinishing, v.keepTimeAfterFinishing};
    }
    QStringList texts() const
    {
        QStringList all;
        for (const auto& m : messages) {
            all << m.text;
        }
        return all;
    }
    std::string commConfig() { return folder.read("CommConfig.ini"); }
};

TEST_F(CommSettingsTest, TheBoxesShowTheStoredValuesFoldedAndOkTakesThem)
{
    struct Case {
        const char* stored;
        Boxes shown;
    };
    // Stored numbers fold to a box: 5 and 2 check it, while 0, -1 and -7 clear it. No file gives
    // the defaults shown in the first row.
    const Case cases[] = {
        {"", {true, true, false, true, false}},
        {"[List]\r\nm_DisTimeAfterFinishing=5\r\n", {true, true, false, true, true}},
        {"[List]\r\nm_DisTimeAfterFinishing=-1\r\nm_DisProAfterFinishing=-7\r\nm_DisProgressAfterFinishing=0\r\n"
         "[GlobeForCommunication]\r\nm_DisMessageAfterFinishing=0\r\n[Panel]\r\nm_AlwaysDisDetailWindow=2\r\n",
         {false, false, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto dialog = openDialog(c.stored);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("通信设置"));
        EXPECT_EQ(boxes(*dialog), c.shown);
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(values(*dialog), c.shown);
    }
}

TEST_F(CommSettingsTest, RestoreShowsTheDefaultSectionAndCancelLeavesTheFile)
{
    const std::string stored = "[List]\r\nm_DisProAfterFinishing=0\r\nm_DisProgressAfterFinishing=0\r\n"
                               "m_DisTimeAfterFinishing=0\r\n[GlobeForCommunication]\r\nm_DisMessageAfterFinishing=0\r\n"
                               "[Default]\r\nm_DisProAfterFinishing=1\r\nm_DisProgressAfterFinishing=1\r\n"
                               "m_DisTimeAfterFinishing=1\r\nm_DisMessageAfterFinishing=1\r\n"
                               "m_AlwaysDisDetailWindow=3\r\n";
    auto dialog = openDialog(stored);
    // Each stored value is 0, so every box starts clear.
    EXPECT_EQ(boxes(*dialog), (Boxes{false, false, false, false, false}));
    QTest::mouseClick(dialog->RestoreButton(), Qt::LeftButton);
    // The [Default] section's values (1, and 3 for the detail window) check every box.
    EXPECT_EQ(boxes(*dialog), (Boxes{true, true, true, true, true}));
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // Cancel after Restore leaves the file byte for byte as stored.
    EXPECT_EQ(folder.read("CommMonitor.ini"), stored);
}

TEST_F(CommSettingsTest, RestoringEveryMachineAsksThenWritesEachNamedRowOnceAndCancelKeepsIt)
{
    // Rows A, (empty), B: the gap names no machine.
    const std::string config = "[A]\r\nPortName=COM1\r\nindex=0\r\nBaudrate=11\r\n"
                               "[B]\r\nPortName=COM2\r\nindex=2\r\nXonChar=21\r\nSendXon=0\r\n";
    auto dialog = openDialog("", config);
    // index=0 and index=2 place A at row 0 and B at row 2, leaving row 1 empty.
    ASSERT_EQ(monitor->MachineRows(), (std::vector<std::string>{"A", "", "B"}));
    host.set(2, std::make_shared<RecordingTransfer>());  // B is transferring: not refused

    answer = QMessageBox::No;
    QTest::mouseClick(dialog->RestoreAllButton(), Qt::LeftButton);
    // Answering No still shows exactly one question and leaves the file unchanged.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("你确定要清除所有机床通信参数并恢复默认值吗?"));
    EXPECT_EQ(messages[0].icon, QMessageBox::Question);
    EXPECT_EQ(messages[0].standardButtons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(commConfig(), config);

    answer = QMessageBox::Yes;
    QTest::mouseClick(dialog->RestoreAllButton(), Qt::LeftButton);
    // Each named section keeps PortName and index, and everything else becomes these defaults. B's
    // XonChar=21 and SendXon=0 are replaced.
    const std::string defaults =
        "Baudrate=5\r\nParity=1\r\nDataBit=3\r\nStopBit=0\r\nTypeControl=1\r\nXonChar=\r\nXoffChar=\r\n"
        "SendTimeout=0\r\nDelayEveryLine=0\r\nIgnoreChar=\r\nBeginChar=\r\nEndChar=\r\nWaitXon=1\r\nIgnoreNULL=0\r\n"
        "IgnoreSpaceLine=0\r\nIgnoreLineNumber=0\r\nSendPath=\r\nReceiveTimeout=5\r\nReceiveBeginChar=\r\n"
        "ReceiveEndChar=\r\nDeleChar=\r\nSendXon=1\r\nDelSpaceLine=0\r\nReceivePath=\r\n";
    const std::string restored =
        "[A]\r\nPortName=COM1\r\nindex=0\r\n" + defaults + "[B]\r\nPortName=COM2\r\nindex=2\r\n" + defaults;
    EXPECT_EQ(commConfig(), restored) << "no section without a name";
    // Two messages in all, one question per click, so the confirmed restore showed nothing after
    // its question.
    EXPECT_EQ(texts().size(), 2);

    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    // Cancel does not undo the restore; the file was already written.
    EXPECT_EQ(commConfig(), restored);
    // The next start lists the machines after the gap where they were.
    transfer::ui::CCommMonitorDlg reopened(nullptr, host, folder.path(), kResourceFolder);
    EXPECT_EQ(reopened.MachineRows(), (std::vector<std::string>{"A", "", "B"}));
}

TEST_F(CommSettingsTest, WithoutMachinesRestoringEveryMachineAsksNothing)
{
    auto dialog = openDialog("", "");
    QTest::mouseClick(dialog->RestoreAllButton(), Qt::LeftButton);
    // No machine rows, so nothing is asked and the empty file stays empty.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(commConfig(), "");
}

TEST_F(CommSettingsTest, EnterAloneKeepsTheDialogOpenAndSettingsOpensTheListWithRestore)
{
    auto dialog = openDialog("");
    dialog->KeepProgramBox()->setFocus();
    // Neither Return on the dialog nor Enter on a box accepts it; the result stays 0.
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    QTest::keyClick(dialog->KeepProgramBox(), Qt::Key_Enter);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 0);

    // The cursor is put at a known point, so the list's placement can be shown not to follow it.
    QCursor::setPos(7, 9);
    bool answered = false;
    // answerNextModal hands over the machine list once it opens modally, and reject closes it so
    // the click returns.
    testsupport::answerNextModal<transfer::ui::CMachineSettingsDlg>([&](transfer::ui::CMachineSettingsDlg& list) {
        answered = true;
        EXPECT_FALSE(list.RestoreButton()->isHidden());
        EXPECT_NE(list.pos(), QPoint(7, 9)) << "not at the cursor";
        EXPECT_EQ(list.MachineNames(), monitor->MachineRows());
        list.reject();
    });
    QTest::mouseClick(dialog->MachinesButton(), Qt::LeftButton);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(CommSettingsTest, MonitorItemsStartClearAndOkAfterCheckingThemStoresNothing)
{
    open("[List]\r\nm_DisProAfterFinishing=0\r\n");
    const std::string monitorIni = folder.read("CommMonitor.ini");
    const std::string commIni = commConfig();
    CCommMonitorItemsDlg dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("通信监控项"));
    // All three boxes start clear, whatever CommMonitor.ini holds, and each click checks one.
    for (QCheckBox* box : {dialog.ProgramBox(), dialog.ProgressBox(), dialog.StartTimeBox()}) {
        EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
        box->click();
        EXPECT_TRUE(box->isChecked());
    }
    const auto buttons = dialog.findChildren<QPushButton*>();
    // OK is found by its text "确定", because the dialog offers no accessor for it.
    const auto ok = std::find_if(buttons.begin(), buttons.end(), [](auto* b) { return b->text() == "确定"; });
    ASSERT_NE(ok, buttons.end());
    QTest::mouseClick(*ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(folder.read("CommMonitor.ini"), monitorIni);
    EXPECT_EQ(commConfig(), commIni);
    // The folder still holds only the two ini files, so OK wrote no new file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()),
              2);
}

}  // namespace
}  // namespace monitortest
