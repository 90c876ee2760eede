// The machine list dialog and the transfer parameter sheet over a real CommConfig.ini,
// with the communication monitor whose list they follow; the file compared byte for byte.

#include "monitor_fixture.h"

#include "device_folders.h"
#include "support/hang_bound.h"
#include "transfer/comm_settings.h"
#include "transfer/ui/comm_param_sheet.h"
#include "transfer/ui/machine_settings_dlg.h"
#include "transfer/ui/port_list_delegate.h"
#include "transfer/ui/receive_param_page.h"
#include "transfer/ui/send_param_page.h"
#include "transfer/ui/serial_port_page.h"

#include "controls/widgets/flat_tab_ctrl.h"
#include "controls/widgets/icon_button.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/serial/port_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QtTest/QTest>

namespace monitortest {
namespace {

using transfer::ui::CCommParamSheet;
using transfer::ui::CMachineSettingsDlg;

class MachineDialogsTest : public MonitorTest {
protected:
    void SetUp() override
    {
        MonitorTest::SetUp();
        services.configFile = folder / "CommConfig.ini";
        // Captures this rather than a copy, so a test that edits ports (clearing it, or adding a
        // by-id entry) changes what the next dialog or sheet lists.
        services.ports = [this] { return ports; };
        // Records "title|start" for each browse, so a test can check the title and starting
        // folder, and returns whatever chosenFolder holds at that moment.
        services.chooseFolder = [this](QWidget*, const QString& title, const QString& start) {
            browsed << title + "|" + start;
            return chosenFolder;
        };
        // The sheet shows these folders when a machine's section has no path key, and a save then
        // writes them into the section.
        services.sendFolder = "/home/nc/send/";
        services.receiveFolder = "/home/nc/receive/";
    }
    std::unique_ptr<CMachineSettingsDlg> openList(std::string_view config, int showRestore = 1)
    {
        // messages is cleared after the monitor opens but before the dialog is built, so a message
        // the dialog raises while filling its rows, such as a stored port missing from the system,
        // is still there for the test.
        open("", config);
        messages.clear();
        // showRestore 0 places the dialog at the cursor and hides the restore button; 1 shows the
        // button.
        auto dialog = std::make_unique<CMachineSettingsDlg>(nullptr, *monitor, services, showRestore);
        dialog->show();
        return dialog;
    }
    void select(CMachineSettingsDlg& dialog, int row)
    {
        QTreeWidget& list = *dialog.List();
        // Clicks the centre of the row in the viewport instead of setting the current item, so the
        // selection goes through the dialog's own mouse handling, which is what enables the edit,
        // restore and delete buttons.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.topLevelItem(row)).center());
    }
    QStringList row(CMachineSettingsDlg& dialog, int r)
    {
        QStringList cells;
        // The four columns are read as name, port, baud rate and parity, the order the row checks
        // expect.
        for (int c = 0; c < 4; ++c) {
            cells << dialog.List()->topLevelItem(r)->text(c);
        }
        return cells;
    }
    // Returns the raw bytes of the file, CRLF line ends and GBK names included, so a comparison
    // catches any reordered key or rewritten byte.
    std::string file() { return folder.read("CommConfig.ini"); }
    QStringList texts()
    {
        QStringList all;
        for (const auto& m : messages) {
            all << m.text;
        }
        return all;
    }
    // A sheet for the machine in row of the list dialog (or a new one).
    std::unique_ptr<CCommParamSheet> sheetFor(CMachineSettingsDlg& dialog, const std::string& machine, int r)
    {
        // The dialog is passed both as the list the sheet updates and as its parent widget;
        // machine "" with row -1 gives a sheet for a new machine.
        auto sheet = std::make_unique<CCommParamSheet>(services, &dialog, monitor.get(), machine, r, &dialog);
        sheet->show();
        return sheet;
    }

    transfer::ui::MachineDialogServices services;
    // Two entries have a name that differs from their device node and two are named by their node;
    // the first, COM1, is the port a new machine is proposed.
    std::vector<platform::serial::SerialPortEntry> ports{
        {"COM1", "/dev/ttyS0"}, {"COM2", "/dev/ttyS1"}, {"/dev/ttyS9", "/dev/ttyS9"}, {"/dev/ttyUSB0", "/dev/ttyUSB0"}};
    QStringList browsed;
    QString chosenFolder;
};

TEST_F(MachineDialogsTest, TheListOpensAtTheCursorWithoutRestoreFromTheCommandAndWithItOtherwise)
{
    // The cursor is moved before the dialog is built, because the dialog opened with showRestore 0
    // is expected at the cursor position.
    QCursor::setPos(321, 123);
    auto fromCommand = openList("[A]\r\nindex=0\r\n", 0);
    EXPECT_EQ(fromCommand->pos(), QCursor::pos());
    EXPECT_TRUE(fromCommand->RestoreButton()->isHidden());
    EXPECT_EQ(fromCommand->windowTitle(), QStringLiteral("机床设置"));
    EXPECT_EQ(fromCommand->CloseButton()->toolTip(), QStringLiteral("关闭"));
    auto fromSettings = openList("[A]\r\nindex=0\r\n", 1);
    EXPECT_FALSE(fromSettings->RestoreButton()->isHidden());
    // With no row selected, delete, edit and restore all start disabled; one click on a row
    // enables edit.
    for (QPushButton* button : {fromSettings->DeleteButton(), fromSettings->EditButton(), fromSettings->RestoreButton()}) {
        EXPECT_FALSE(button->isEnabled());
    }
    select(*fromSettings, 0);
    EXPECT_TRUE(fromSettings->EditButton()->isEnabled());
}

TEST_F(MachineDialogsTest, RowsShowThePortAsStoredAndTheDefaultsOfMissingKeys)
{
    // Old stores "COM", which no entry of ports matches, so opening reports it once; New sits at
    // index 2, leaving index 1 an empty row in the monitor and in the dialog.
    auto dialog = openList("[Old]\r\nPortName=COM\r\nindex=0\r\n[New]\r\nPortName=COM2\r\nParity=2\r\nindex=2\r\n");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("串口 COM 不存在")});
    // A stored port is shown as written even when missing; keys absent from a section show as 9600
    // and the even-parity text, while New's Parity=2 shows the odd one.
    EXPECT_EQ(row(*dialog, 0), (QStringList{"Old", "COM", "9600", "偶"}));
    EXPECT_EQ(row(*dialog, 1), (QStringList{"", "COM1", "9600", "偶"})) << "an empty monitor row";
    EXPECT_EQ(row(*dialog, 2), (QStringList{"New", "COM2", "9600", "奇"}));
}

TEST_F(MachineDialogsTest, RestoreWritesTheDefaultsInTheirOrderAfterThePortAndIndexAndTheRowKeepsItsValues)
{
    // index=3 puts Mill1 in the fourth row, with rows 0 to 2 empty, so row 3 is the one selected.
    auto dialog = openList("[Mill1]\r\nPortName=COM2\r\nindex=3\r\nBaudrate=11\r\n");
    select(*dialog, 3);
    QTest::mouseClick(dialog->RestoreButton(), Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("你确定要清除此机床通信参数并恢复默认值吗?")});
    // PortName and index keep their place and values, Baudrate=11 is overwritten in place with 5,
    // and every other default is appended after them in the restore's own fixed order.
    EXPECT_EQ(file(),
              "[Mill1]\r\nPortName=COM2\r\nindex=3\r\nBaudrate=5\r\nParity=1\r\nDataBit=3\r\nStopBit=0\r\n"
              "TypeControl=1\r\nXonChar=\r\nXoffChar=\r\nSendTimeout=0\r\nDelayEveryLine=0\r\nIgnoreChar=\r\n"
              "BeginChar=\r\nEndChar=\r\nWaitXon=1\r\nIgnoreNULL=0\r\nIgnoreSpaceLine=0\r\nIgnoreLineNumber=0\r\n"
              "SendPath=\r\nReceiveTimeout=5\r\nReceiveBeginChar=\r\nReceiveEndChar=\r\nDeleChar=\r\nSendXon=1\r\n"
              "DelSpaceLine=0\r\nReceivePath=\r\n");
    EXPECT_EQ(row(*dialog, 3)[2], QStringLiteral("115200")) << "the row shows the old rate until the next opening";
}

TEST_F(MachineDialogsTest, AMachineThatIsTransferringRefusesEditRestoreAndDeleteWhileAnotherIsAccepted)
{
    const std::string config = "[A]\r\nindex=0\r\n[B]\r\nindex=1\r\n";
    auto dialog = openList(config);
    // A transfer registered for row 0 makes machine A busy, while B in row 1 stays idle.
    host.set(0, std::make_shared<RecordingTransfer>());
    struct Case {
        QPushButton* button;
        const char* message;
    };
    // Edit and restore share one refusal text and delete has its own; each case clears messages
    // and reselects row 0, so every click is judged on its own.
    for (const Case c : {Case{dialog->EditButton(), "此机床正在通信中,不能编辑参数，请重新选择"},
                         Case{dialog->RestoreButton(), "此机床正在通信中,不能编辑参数，请重新选择"},
                         Case{dialog->DeleteButton(), "此机床正在通信中,不能删除，请重新选择"}}) {
        messages.clear();
        select(*dialog, 0);
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(texts(), QStringList{QString::fromUtf8(c.message)});
    }
    // None of the refused clicks touched the file or removed a row.
    EXPECT_EQ(file(), config);
    EXPECT_EQ(dialog->List()->topLevelItemCount(), 2);
    messages.clear();
    // The idle machine B can still be deleted: the dialog asks first, then removes only its
    // section.
    select(*dialog, 1);
    QTest::mouseClick(dialog->DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("你确定要删除此机床吗?")});
    EXPECT_EQ(file(), "[A]\r\nindex=0\r\n");
}

TEST_F(MachineDialogsTest, DeleteAsksThenRemovesTheSectionBothRowsAndTheSlot)
{
    const std::string config = "[A]\r\nPortName=COM1\r\nindex=0\r\n[B]\r\nPortName=COM2\r\nindex=1\r\n[C]\r\nindex=2\r\n";
    auto dialog = openList(config);
    select(*dialog, 1);
    // Answering No changes nothing; the second click, answered Yes, deletes.
    answer = QMessageBox::No;
    QTest::mouseClick(dialog->DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(file(), config) << "No keeps it";
    answer = QMessageBox::Yes;
    // Cleared so that only the update caused by the delete is compared: row 1 with true. In the
    // naming test a new machine gives false instead.
    host.slotUpdates.clear();
    QTest::mouseClick(dialog->DeleteButton(), Qt::LeftButton);
    // C keeps index=2 in the file, while both lists move it up to the second row.
    EXPECT_EQ(file(), "[A]\r\nPortName=COM1\r\nindex=0\r\n[C]\r\nindex=2\r\n");
    EXPECT_EQ(dialog->MachineNames(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(machineNames(), (QStringList{"A", "C"}));
    EXPECT_EQ(host.slotUpdates, (std::vector<std::pair<int, bool>>{{1, true}}));
    // After the delete, the selection is on row 0.
    EXPECT_EQ(dialog->SelectedRow(), 0);

    // Deleting the only machine leaves the list empty, and with no row left to select, all three
    // buttons go back to disabled.
    auto only = openList("[A]\r\nindex=0\r\n");
    select(*only, 0);
    QTest::mouseClick(only->DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(only->List()->topLevelItemCount(), 0);
    for (QPushButton* button : {only->DeleteButton(), only->EditButton(), only->RestoreButton()}) {
        EXPECT_FALSE(button->isEnabled());
    }
}

TEST_F(MachineDialogsTest, TheSerialPortPageShowsItsDefaultsAndTheStoredValuesAsThePageReadsThem)
{
    // Old stores its port in lower case, an out-of-range TypeControl and Xon/Xoff values; Usb
    // stores a device node as its port and Xon 17.
    auto dialog = openList("[Old]\r\nPortName=com1\r\nTypeControl=9\r\nXonChar=127\r\nXoffChar=0\r\nindex=0\r\n"
                           "[Usb]\r\nPortName=/dev/ttyUSB0\r\nXonChar=17\r\nindex=1\r\n");
    // For a new machine the page proposes an empty name, 19200, even parity, 7 data bits, 1 stop
    // bit, the second flow-control button, the first listed port and empty Xon/Xoff.
    auto fresh = sheetFor(*dialog, "", -1);
    transfer::ui::CSerialPortPage& page = *fresh->PortPage();
    EXPECT_EQ(page.NameEdit()->text(), QString());
    EXPECT_EQ(page.BaudList()->currentText(), QStringLiteral("19200"));
    EXPECT_EQ(page.ParityList()->currentText(), QStringLiteral("偶"));
    EXPECT_EQ(page.DataBitList()->currentText(), QStringLiteral("7"));
    EXPECT_EQ(page.StopBitList()->currentText(), QStringLiteral("1"));
    EXPECT_TRUE(page.FlowButton(1)->isChecked());
    EXPECT_EQ(page.PortList()->currentText(), QStringLiteral("COM1"));
    EXPECT_EQ(page.XonEdit()->text() + page.XoffEdit()->text(), QString());

    auto old = sheetFor(*dialog, "Old", 0);
    // A stored name that differs from a listed one only by case is matched to it, with no message.
    EXPECT_EQ(old->PortPage()->PortList()->currentText(), QStringLiteral("COM1")) << "com1 finds COM1";
    EXPECT_TRUE(old->PortPage()->FlowButton(1)->isChecked());
    // TypeControl=9 shows button 1 checked, but the page still reports 9, so the stored value
    // survives the load; the flow-control refusal test shows OK later rejects it.
    EXPECT_EQ(old->PortPage()->FlowControl(), 9);
    // Old's stored Xon 127 and Xoff 0 both come up as empty edits, whereas Usb's 17 is shown.
    EXPECT_EQ(old->PortPage()->XonEdit()->text() + old->PortPage()->XoffEdit()->text(), QString());
    auto usb = sheetFor(*dialog, "Usb", 1);
    EXPECT_EQ(usb->PortPage()->PortList()->currentText(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(usb->PortPage()->XonEdit()->text(), QStringLiteral("17"));
    EXPECT_TRUE(messages.empty());

    // A system without ports: the stored one is reported and kept; a new machine is
    // proposed none.
    ports.clear();
    // The cleared ports reach this sheet through the ports lambda: the stored port is reported
    // missing, yet it is kept both as the combo's text and as the name the page would save.
    auto none = sheetFor(*dialog, "Usb", 1);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("串口 /dev/ttyUSB0 不存在")});
    EXPECT_EQ(none->PortPage()->PortList()->currentText(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(none->PortPage()->PortName(), "/dev/ttyUSB0");
    EXPECT_EQ(sheetFor(*dialog, "", -1)->PortPage()->PortName(), std::string());

    // At most 20 bytes of GBK: 20 ASCII or 10 Chinese characters.
    QLineEdit& name = *fresh->PortPage()->NameEdit();
    const auto type = [&name](const QString& text) {
        for (const QChar c : text) {
            // Each character is inserted separately, as typing would do it, so the length limit is
            // applied one keystroke at a time rather than to a pasted block.
            name.insert(QString(c));
        }
    };
    // 25 ASCII letters stop at 20, since each is one GBK byte.
    type(QString(25, QLatin1Char('M')));
    EXPECT_EQ(name.text().size(), 20);
    name.clear();
    // 12 Chinese characters make 24 GBK bytes, so only the first 10 (20 bytes) are kept.
    type(QStringLiteral("数控铣床数控铣床数控铣床"));
    EXPECT_EQ(name.text(), QStringLiteral("数控铣床数控铣床数控"));
}

// A machine's section as the sheet writes it, on the port given.
std::string fullSection(const std::string& port)
{
    // The keys come in the order the sheet writes them, with index last, so an OK that writes
    // every key back in place leaves this text byte for byte the same.
    return "[Mill1]\r\nPortName=" + port +
           "\r\nBaudrate=7\r\nParity=1\r\nDataBit=3\r\nStopBit=0\r\nTypeControl=1\r\nXonChar=17\r\n"
           "XoffChar=19\r\nSendTimeout=0\r\nDelayEveryLine=0\r\nIgnoreChar=(\r\nBeginChar=%\r\nEndChar=%\r\n"
           "SendPath=/data/send/\r\nWaitXon=1\r\nIgnoreNULL=0\r\nIgnoreSpaceLine=0\r\nIgnoreLineNumber=0\r\n"
           "ReceiveTimeout=5\r\nReceiveBeginChar=%\r\nReceiveEndChar=%\r\nDeleChar=\r\nReceivePath=/data/receive/\r\n"
           "SendXon=1\r\nDelSpaceLine=0\r\nindex=0\r\n";
}

TEST_F(MachineDialogsTest, APortLeftAsShownIsWrittenBackAsStoredAndAnUnchangedSheetChangesNoByte)
{
    // A by-id name listed with device /dev/ttyUSB1, so one device appears under two paths.
    const std::string usbById = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    ports.push_back({usbById, "/dev/ttyUSB1"});
    struct Case {
        std::string stored;
        QString shown;
        QStringList messages;
    };
    const std::string unplugged = "/dev/serial/by-id/usb-Prolific_PL2303-if00-port0";
    // Each case stores a port one way and checks the combo's text and any message: a lower-case
    // name shows in its listed form, a node listed under its link shows as the node, and an
    // unlisted path is reported and shown as stored.
    const Case cases[] = {
        {usbById, QString::fromStdString(usbById), {}},
        {"com2", "COM2", {}},
        {"/dev/ttyUSB1", "/dev/ttyUSB1", {}},  // listed by its by-id link
        {unplugged, QString::fromStdString(unplugged), {QString::fromStdString("串口 " + unplugged + " 不存在")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A comment line and a second section surround the machine, so the byte check also shows
        // that the sheet leaves them alone.
        const std::string config = "; hall 2\r\n" + fullSection(c.stored) + "[Lathe]\r\nPortName=COM1\r\nindex=1\r\n";
        auto dialog = openList(config);
        auto unchanged = sheetFor(*dialog, "Mill1", 0);
        EXPECT_EQ(unchanged->PortPage()->PortList()->currentText(), c.shown);
        EXPECT_EQ(texts(), c.messages);
        messages.clear();
        // OK on an untouched sheet writes nothing new; even "com2" is not turned into "COM2".
        QTest::mouseClick(unchanged->OkButton(), Qt::LeftButton);
        EXPECT_EQ(unchanged->result(), QDialog::Accepted);
        EXPECT_TRUE(messages.empty()) << texts().join(",").toStdString();
        EXPECT_EQ(file(), config) << "OK on an unchanged sheet";

        auto baudOnly = sheetFor(*dialog, "Mill1", 0);
        // Index 11 is the only change, so the stored 7 becomes 11 and nothing else moves.
        baudOnly->PortPage()->BaudList()->setCurrentIndex(11);
        QTest::mouseClick(baudOnly->OkButton(), Qt::LeftButton);
        std::string expected = config;
        // "Baudrate=7" is 10 characters long, so the replace swaps exactly that key for
        // "Baudrate=11".
        expected.replace(expected.find("Baudrate=7"), 10, "Baudrate=11");
        EXPECT_EQ(file(), expected) << "only the baud rate changed";
        messages.clear();
    }
}

// The port list as the system has it (a pseudo-terminal behind an adapter's node and its
// by-id link, another behind a node alone), each shown with its device; the one chosen,
// or a path typed, is what the section stores and what a transfer opens.
TEST_F(MachineDialogsTest, APortChosenFromTheSystemsListOrTypedReachesTheMachineBehindIt)
{
    // other holds the port stored before any choice, so bytes that reach usb, acm or typed prove
    // the new choice was saved and then opened.
    transfertest::MachinePeer usb;
    transfertest::MachinePeer acm;
    transfertest::MachinePeer typed;
    transfertest::MachinePeer other;
    transfertest::DeviceFolders system;
    const std::string byId = "usb-Quorel_Adapter_0001-if00-port0";
    system.addAdapter("ttyUSB0", usb.portPath(), byId);
    system.addDevice("ttyACM0", acm.portPath());
    // The list comes from the real port listing run over the fake device folders; the lambda
    // captures system by reference, and system outlives every dialog of the test.
    services.ports = [&system] { return platform::serial::listSerialPorts(system.folders()); };
    struct Case {
        const char* name;
        std::function<void(QComboBox&)> choose;
        std::string stored;
        transfertest::MachinePeer* machine;
    };
    // Index 0 is the by-id link and index 1 the bare node, in the order the shown-text check
    // expects; the typed path is padded with spaces and must be stored without them.
    const std::vector<Case> cases = {
        {"the by-id link", [](QComboBox& list) { list.setCurrentIndex(0); }, system.byId(byId), &usb},
        {"the node", [](QComboBox& list) { list.setCurrentIndex(1); }, system.node("ttyACM0"), &acm},
        {"a typed path",
         [&typed](QComboBox& list) { list.setEditText(QString::fromStdString(" " + typed.portPath() + " ")); },
         typed.portPath(), &typed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No flow control, no waiting for XON; the port another pseudo-terminal.
        auto dialog = openList("[Mill1]\r\nPortName=" + other.portPath() + "\r\nTypeControl=0\r\nWaitXon=0\r\n" +
                               "SendXon=0\r\nindex=0\r\n");
        auto sheet = sheetFor(*dialog, "Mill1", 0);
        QComboBox& list = *sheet->PortPage()->PortList();
        QStringList shown;
        // The delegate shows a linked port as its link, two spaces and its node in parentheses,
        // and a bare node by itself.
        for (int i = 0; i < list.count(); ++i) {
            shown << transfer::ui::PortListDelegate::shownText(list.model()->index(i, 0));
        }
        EXPECT_EQ(shown, (QStringList{QString::fromStdString(system.byId(byId) + "  (" + system.node("ttyUSB0") + ")"),
                                      QString::fromStdString(system.node("ttyACM0"))}));
        c.choose(list);
        QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
        EXPECT_TRUE(messages.empty()) << texts().join(",").toStdString();
        ASSERT_EQ(sheet->result(), QDialog::Accepted);
        // The saved port is read back by parsing the file and reading Mill1's settings.
        const auto stored = transfer::readCommSettings(platform::IniFile::parse(file()), "Mill1");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->portName, c.stored);

        testsupport::RecordingPrompt prompt;
        const std::string program = "%\r\nG00X1\r\nM30\r\n%\r\n";
        // A real send of a short program: Initial reads Mill1 from the config file, WriteData
        // writes the program to the stored port, and the chosen peer must get every byte within
        // five seconds with no prompt raised.
        CSerialComm comm(program, nullptr, prompt, false, 0);
        ASSERT_TRUE(comm.Initial(services.configFile, "Mill1", false, false, false));
        comm.WriteData();
        EXPECT_TRUE(c.machine->waitForBytes(program.size(), std::chrono::seconds(5)));
        EXPECT_EQ(c.machine->received(), program);
        EXPECT_TRUE(prompt.texts().empty());
    }
}

TEST_F(MachineDialogsTest, SavingWritesTheSheetsValuesAsTypedAfterAllAreChecked)
{
    auto dialog = openList("[Mill1]\r\nPortName=COM2\r\nXonChar=0\r\nindex=0\r\n");
    auto sheet = sheetFor(*dialog, "Mill1", 0);
    // With no SendPath in the section, the edit shows the services' send folder, and the save
    // writes that folder.
    EXPECT_EQ(sheet->SendPage()->FolderEdit()->text(), QStringLiteral("/home/nc/send/")) << "the application's folder";
    // Values are stored as typed: "007" keeps its zeros, and a cleared delay becomes an empty
    // value.
    sheet->SendPage()->TimeoutEdit()->setText("007");
    sheet->SendPage()->DelayEdit()->clear();
    // 127 is accepted, while the refusal test rejects 128 and 200.
    sheet->PortPage()->XonEdit()->setText("127");
    QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
    EXPECT_TRUE(messages.empty()) << texts().join(",").toStdString();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    // PortName, XonChar and index keep their place; every other key is appended after index in the
    // sheet's order, which differs from the restore's (SendPath before WaitXon, IgnoreNULL=1).
    EXPECT_EQ(file(),
              "[Mill1]\r\nPortName=COM2\r\nXonChar=127\r\nindex=0\r\nBaudrate=7\r\nParity=1\r\nDataBit=3\r\n"
              "StopBit=0\r\nTypeControl=1\r\nXoffChar=\r\nSendTimeout=007\r\nDelayEveryLine=\r\nIgnoreChar=\r\n"
              "BeginChar=\r\nEndChar=\r\nSendPath=/home/nc/send/\r\nWaitXon=1\r\nIgnoreNULL=1\r\n"
              "IgnoreSpaceLine=0\r\nIgnoreLineNumber=0\r\nReceiveTimeout=5\r\nReceiveBeginChar=\r\n"
              "ReceiveEndChar=\r\nDeleChar=\r\nReceivePath=/home/nc/receive/\r\nSendXon=1\r\nDelSpaceLine=0\r\n");
}

TEST_F(MachineDialogsTest, EveryRefusalKeepsTheSheetOpenAndTheFileAsItWas)
{
    const std::string config = "[A]\r\nPortName=COM1\r\nindex=0\r\n[B]\r\nPortName=COM2\r\nindex=1\r\n";
    struct Case {
        const char* name;
        std::function<void(CCommParamSheet&)> change;
        const char* message;
    };
    // Each case makes a single change to an otherwise valid sheet for A, so each refusal comes
    // from one check made on OK.
    const std::vector<Case> cases = {
        {"no name", [](CCommParamSheet& s) { s.PortPage()->NameEdit()->clear(); }, "请输入机床名称"},
        {"a bracket", [](CCommParamSheet& s) { s.PortPage()->NameEdit()->setText("A]"); },
         "机床名称不能含有“]”或换行，请重新输入"},
        {"no port", [](CCommParamSheet& s) { s.PortPage()->PortList()->setCurrentIndex(-1); },
         "通信端口参数错误，请重新设置"},
        {"no baud", [](CCommParamSheet& s) { s.PortPage()->BaudList()->setCurrentIndex(-1); }, "波特率参数错误，请重新设置"},
        {"no parity", [](CCommParamSheet& s) { s.PortPage()->ParityList()->setCurrentIndex(-1); },
         "奇偶性参数错误，请重新设置"},
        {"no data bits", [](CCommParamSheet& s) { s.PortPage()->DataBitList()->setCurrentIndex(-1); },
         "数据位参数错误，请重新设置"},
        {"no stop bits", [](CCommParamSheet& s) { s.PortPage()->StopBitList()->setCurrentIndex(-1); },
         "停止位参数错误，请重新设置"},
        {"XON 200", [](CCommParamSheet& s) { s.PortPage()->XonEdit()->setText("200"); },
         "流控制字符Xon参数错误，请重新设置"},
        {"XOFF 128", [](CCommParamSheet& s) { s.PortPage()->XoffEdit()->setText("128"); },
         "流控制字符Xoff参数错误，请重新设置"},
        {"negative send timeout", [](CCommParamSheet& s) { s.SendPage()->TimeoutEdit()->setText("-1"); },
         "发送超时参数错误，请重新设置"},
        {"negative delay", [](CCommParamSheet& s) { s.SendPage()->DelayEdit()->setText("-5"); },
         "每行延时参数错误，请重新设置"},
        {"negative receive timeout", [](CCommParamSheet& s) { s.ReceivePage()->TimeoutEdit()->setText("-2"); },
         "接收超时参数错误，请重新设置"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog and sheet are built for each case, so no earlier refusal carries over.
        auto dialog = openList(config);
        auto sheet = sheetFor(*dialog, "A", 0);
        c.change(*sheet);
        QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
        // Exactly one message, the sheet still open and the file unchanged: nothing is written
        // unless every check passes.
        EXPECT_EQ(texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(file(), config);
    }
}

TEST_F(MachineDialogsTest, NamesMustBeGivenAndUniqueAndARenameMovesTheSection)
{
    const std::string config = "[A]\r\nPortName=COM1\r\nindex=0\r\n[B]\r\nPortName=COM2\r\nTypeControl=2\r\nindex=1\r\n";
    auto dialog = openList(config);
    auto fresh = sheetFor(*dialog, "", -1);
    // A new machine named like an existing one is refused, its name edit is emptied and nothing is
    // written.
    fresh->PortPage()->NameEdit()->setText("B");
    QTest::mouseClick(fresh->OkButton(), Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("机床名称与现有的同名，请重新输入")});
    EXPECT_EQ(fresh->PortPage()->NameEdit()->text(), QString());
    EXPECT_EQ(file(), config);

    messages.clear();
    // Saving B under its own name is not a clash.
    auto own = sheetFor(*dialog, "B", 1);
    QTest::mouseClick(own->OkButton(), Qt::LeftButton);
    EXPECT_TRUE(messages.empty()) << "its own name is no clash";

    auto renamed = sheetFor(*dialog, "B", 1);
    // The name is stored as GBK bytes, so the section header is looked for in its GBK form.
    renamed->PortPage()->NameEdit()->setText(QStringLiteral("车床"));
    QTest::mouseClick(renamed->OkButton(), Qt::LeftButton);
    EXPECT_TRUE(messages.empty());
    const std::string now = file();
    EXPECT_EQ(now.find("[B]"), std::string::npos) << "the old section is gone";
    const std::size_t section = now.find(platform::toGbk(QStringLiteral("[车床]")));
    ASSERT_NE(section, std::string::npos);
    EXPECT_EQ(now.find("index", section), std::string::npos) << "no index until the program closes";
    // The moved section carries B's keys, TypeControl=2 included.
    EXPECT_NE(now.find("TypeControl=2", section), std::string::npos);
    // The dialog keeps names as GBK std::strings and the monitor as QStrings; both show the rename
    // in B's old place.
    EXPECT_EQ(dialog->MachineNames(), (std::vector<std::string>{"A", platform::toGbk(QStringLiteral("车床"))}));
    EXPECT_EQ(machineNames(), (QStringList{"A", QStringLiteral("车床")}));

    // A new machine goes to the end of both lists and gets a slot.
    host.slotUpdates.clear();
    auto added = sheetFor(*dialog, "", -1);
    added->PortPage()->NameEdit()->setText("Lathe");
    QTest::mouseClick(added->OkButton(), Qt::LeftButton);
    EXPECT_EQ(machineNames(), (QStringList{"A", QStringLiteral("车床"), "Lathe"}));
    EXPECT_EQ(dialog->MachineNames().back(), "Lathe");
    // A new machine is appended as row 2, and its slot update carries false where a delete carries
    // true.
    EXPECT_EQ(host.slotUpdates, (std::vector<std::pair<int, bool>>{{2, false}}));
}

TEST_F(MachineDialogsTest, ARenameRefusedForItsFlowControlThenCancelledLeavesTheFileAsItWas)
{
    // TypeControl=9 loads without complaint; only OK checks it, and here OK refuses before the
    // rename is written.
    const std::string config = "[A]\r\nPortName=COM1\r\nTypeControl=9\r\nindex=0\r\n";
    auto dialog = openList(config);
    auto sheet = sheetFor(*dialog, "A", 0);
    sheet->PortPage()->NameEdit()->setText("A2");
    QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("流控制参数错误，请重新设置")});
    // Cancel after a refusal writes nothing, so neither the file nor the monitor's list sees A2.
    QTest::mouseClick(sheet->CancelButton(), Qt::LeftButton);
    EXPECT_EQ(file(), config);
    EXPECT_EQ(machineNames(), QStringList{"A"});
}

TEST_F(MachineDialogsTest, TheFolderBrowserStartsAtTheEditAndAChosenFolderEndsInASlash)
{
    auto dialog = openList("[A]\r\nSendPath=/data/in/\r\nindex=0\r\n");
    auto sheet = sheetFor(*dialog, "A", 0);
    // A chosen folder without a trailing slash gets one; one that already ends in a slash is kept
    // as it is.
    chosenFolder = "/data/out";
    QTest::mouseClick(sheet->SendPage()->BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->SendPage()->FolderEdit()->text(), QStringLiteral("/data/out/"));
    chosenFolder = "/data/back/";
    QTest::mouseClick(sheet->ReceivePage()->BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->ReceivePage()->FolderEdit()->text(), QStringLiteral("/data/back/"));
    // The send browser starts at the stored SendPath; the receive browser starts at the services'
    // receive folder, because the section has no ReceivePath.
    EXPECT_EQ(browsed, (QStringList{QStringLiteral("选择发送目录|/data/in/"), QStringLiteral("选择接收目录|/home/nc/receive/")}));
}

TEST_F(MachineDialogsTest, TheReadOnlySheetShowsTheMachineWithEveryControlDisabled)
{
    // The monitor is opened without a list dialog; the read-only sheet is built from the services
    // and the machine name alone.
    open("", "[Mill1]\r\nPortName=COM2\r\nindex=0\r\n");
    CCommParamSheet sheet(services, "Mill1", nullptr);
    sheet.show();
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Mill1"));
    EXPECT_TRUE(sheet.OkButton()->isHidden());
    EXPECT_EQ(sheet.CancelButton()->text(), QStringLiteral("关闭"));
    // Each page's children are walked, and every line edit, combo box and button found on the
    // three pages must be disabled.
    for (QWidget* page : std::initializer_list<QWidget*>{sheet.PortPage(), sheet.SendPage(), sheet.ReceivePage()}) {
        for (QWidget* control : page->findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
                qobject_cast<QAbstractButton*>(control)) {
                EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
            }
        }
    }
}

TEST_F(MachineDialogsTest, EnterDoesNotCloseTheSheetNorEscInsideAPageAndThePagesSitInsideTheTabs)
{
    auto dialog = openList("[A]\r\nindex=0\r\n");
    auto sheet = sheetFor(*dialog, "A", 0);
    // Keys are sent only once the window is exposed; the wait is bounded, so a window that never
    // shows fails instead of hanging.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get(), testsupport::kHangBoundMs));
    sheet->PortPage()->NameEdit()->setFocus();
    // Return and Escape typed in a page's edit must leave the sheet open and write nothing.
    QTest::keyClick(sheet->PortPage()->NameEdit(), Qt::Key_Return);
    QTest::keyClick(sheet->PortPage()->NameEdit(), Qt::Key_Escape);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(file(), "[A]\r\nindex=0\r\n");

    controls::CFlatTabCtrl& tabs = *sheet->Tabs();
    // Each page starts one pixel below the first tab's bottom plus the sheet's gap, and keeps 2
    // pixels on the left and 4 on the right and bottom of the tab control.
    const int top = tabs.TabRect(0).bottom() + 1 + CCommParamSheet::kPageBelowTab;
    for (QWidget* page : std::initializer_list<QWidget*>{sheet->PortPage(), sheet->SendPage(), sheet->ReceivePage()}) {
        EXPECT_EQ(page->parentWidget(), &tabs);
        EXPECT_EQ(page->geometry(), QRect(2, top, tabs.width() - 2 - 4, tabs.height() - top - 4));
    }
    // The pages are children of the tab control, so switching to tab 2 shows the receive page and
    // hides the port page.
    tabs.setCurrentIndex(2);
    EXPECT_TRUE(sheet->ReceivePage()->isVisible());
    EXPECT_FALSE(sheet->PortPage()->isVisible());
    // Screenshots are saved only when this variable is set, and they check nothing.
    if (qEnvironmentVariableIsSet("QUOREL_SHOT_FOLDER")) {
        const QString shots = qEnvironmentVariable("QUOREL_SHOT_FOLDER");
        for (int i = 0; i < 3; ++i) {
            tabs.setCurrentIndex(i);
            sheet->grab().save(shots + QStringLiteral("/p71-sheet-page%1.png").arg(i));
        }
        dialog->grab().save(shots + QStringLiteral("/p71-machine-list.png"));
    }
}

}  // namespace
}  // namespace monitortest
