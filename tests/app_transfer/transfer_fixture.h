#pragma once

// The program started on a folder of its own with the real documents, the real
// communication monitor and the transfer commands, whose machine chooser and file dialogs
// the test answers. CommConfig.ini names machines on pseudo-terminals (MachinePeer); the
// transfers run on their jobs' workers as in the program.

#include "app/doc/quorel_doc.h"
#include "app/frame/program_doc_template.h"
#include "app/main_frame.h"
#include "app/quorel_app.h"
#include "app/transfer_commands.h"

#include "docview/command_ids.h"
#include "editor/view/quorel_view.h"
#include "platform/ini_file.h"
#include "platform/ui/message_box.h"
#include "support/source_folder.h"
#include "transfer/comm_settings.h"
#include "transfer/ui/comm_monitor_dlg.h"
#include "transfer/ui/machine_list_ctrl.h"

#include "machine_peer.h"
#include "support/hang_bound.h"
#include "support/temp_dir.h"
#include "transfer_test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace transfercmdtest {

inline const std::filesystem::path kResourceFolder = testsupport::sourceFolder() / "Resource";

// Runs the UI thread's events until holds() or the hang bound.
inline bool until(const std::function<bool()>& holds)
{
    QElapsedTimer timer;
    timer.start();
    while (!holds()) {
        if (timer.elapsed() > testsupport::kHangBound.count()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// The monitor with its machine list at a rectangle of the screen the test gives.
class PlacedMonitor : public transfer::ui::CCommMonitorDlg {
public:
    using CCommMonitorDlg::CCommMonitorDlg;
    QRect MachineListScreenRect() const override
    {
        return listRect ? *listRect : CCommMonitorDlg::MachineListScreenRect();
    }
    std::optional<QRect> listRect;
};

struct Machine {
    std::string name;
    // The line's settings; the port is the peer's.
    std::function<void(transfer::CommSettings&)> change = {};
};

class TransferCommandTest : public testing::Test {
public:
    TransferCommandTest() { QSettings(quorel::CQuorelApp::kRegistryKey, QStringLiteral("Quorel")).clear(); }
    ~TransferCommandTest() override { app().ExitInstance(); }

    static quorel::CQuorelApp& app() { return *quorel::CQuorelApp::instance(); }
    quorel::CMainFrame& frame() { return *app().MainFrame(); }
    PlacedMonitor& monitor() { return *dynamic_cast<PlacedMonitor*>(frame().GetCommMonitor()); }

    // One section per machine, in its row (index), each on a peer of its own; a machine
    // without a peer names a port that does not exist.
    void writeMachines(const std::vector<Machine>& machines)
    {
        platform::IniFile file;
        for (std::size_t row = 0; row < machines.size(); ++row) {
            const Machine& machine = machines[row];
            if (machine.name.empty()) {
                continue;
            }
            peers.push_back(std::make_unique<transfertest::MachinePeer>());
            transfer::CommSettings settings = transfertest::plainLineTo(*peers.back());
            // A reception starts by sending XON, and ends at its program's closing '%'.
            settings.sendXon = true;
            settings.receiveBeginChar = '%';
            settings.receiveEndChar = '%';
            settings.sendPath = (appFolder / "send").string() + "/";
            settings.receivePath = (appFolder / "receive").string() + "/";
            if (machine.change) {
                machine.change(settings);
            }
            transfer::writeCommSettings(file, machine.name, settings);
            transfer::writeMachineIndex(file, machine.name, static_cast<int>(row));
        }
        appFolder.write("Config/CommConfig.ini", file.bytes());
    }
    transfertest::MachinePeer& peer(std::size_t i) { return *peers.at(i); }
    // What machine i has read once it holds n bytes (or after a few seconds): a send ends
    // once its last bytes are written, while the machine may still be reading them.
    std::string receivedBy(std::size_t i, std::size_t n)
    {
        peer(i).waitForBytes(n, std::chrono::seconds(5));
        return peer(i).received();
    }

    // Starts the program; messageAfterTransfer is the end-of-transfer flag, exitSettings
    // Quorel.ini's [Setting] lines besides ConfirmWhenCloseDoc=0.
    bool start(bool messageAfterTransfer = true, std::string_view exitSettings = "ConfirmWhenExit=0\r\n")
    {
        appFolder.write("Config/Quorel.ini",
                        "[Setting]\r\nConfirmWhenCloseDoc=0\r\n" + std::string(exitSettings));
        appFolder.write("Config/CommMonitor.ini", std::string("[GlobeForCommunication]\r\nm_DisMessageAfterFinishing=") +
                                                      (messageAfterTransfer ? "1" : "0") + "\r\n");
        std::filesystem::create_directories(appFolder / "send");
        std::filesystem::create_directories(appFolder / "receive");
        quorel::InstallProgramDocTemplate(app(), [this](quorel::CProgramDocTemplate& made) { documents = &made; });
        app().SetCommMonitorFactory([this](QWidget* parent, quorel::ICommMonitorHost& host) {
            return std::make_unique<PlacedMonitor>(parent, host, app().ConfigFolder(), kResourceFolder);
        });
        app().FrameCommandGroups() = {};
        app().FrameCommandGroups().add([this](quorel::CommandSet& commands, quorel::CMainFrame& made) {
            quorel::TransferDialogs dialogs;
            dialogs.chooseMachine = [this](QWidget*, transfer::ui::MachineSource source) {
                ++chooserRuns;
                return chooseMachine ? chooseMachine(source) : chosenRow;
            };
            dialogs.chooseFile = [this](QWidget*, bool save, const QString& title, const QString& folder) {
                fileDialogs.push_back({save, title, folder});
                return chosenFile;
            };
            quorel::addTransferCommands(commands, made, std::move(dialogs));
        });
        const bool started = app().InitInstance({appFolder.path(), lockFolder.path()}, QStringList{"quorel"});
        messages.clear();
        return started;
    }

    bool run(int id) { return frame().Commands().execute(id); }
    // The machine sends its program once the reception has asked for it (the port is
    // emptied when the transfer opens it).
    void sendWhenAsked(std::size_t machine, std::string bytes)
    {
        peer(machine).play({transfertest::PeerStep::waitForText("\x11"), transfertest::PeerStep::send(bytes)});
    }
    // A send that waits for the machine's XON shows its row as sending meanwhile.
    bool sending(int row)
    {
        return until([&] { return monitor().MachineList()->topLevelItem(row)->text(2) == QStringLiteral("传送中"); });
    }
    bool release(std::size_t machine) { return peer(machine).send("\x11"); }
    bool allSlotsFree() { return !frame().Slots().AnyInUse(); }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto& m : messages) {
            texts << m.text;
        }
        return texts;
    }
    QString path(std::string_view name) const { return QString::fromStdString((appFolder / name).string()); }
    quorel::CQuorelDoc* activeDocument() const { return dynamic_cast<quorel::CQuorelDoc*>(app().ActiveDocument()); }
    editor::CQuorelView* activeEditor() const
    {
        quorel::CQuorelDoc* document = activeDocument();
        return document != nullptr ? document->EditorView() : nullptr;
    }
    std::string editorText(editor::CQuorelView& view) const
    {
        std::string text;
        for (int i = 0; i < view.GetLineCount(); ++i) {
            text += view.GetLines().LineWithCrLf(i);
        }
        return text;
    }

    struct FileDialog {
        bool save;
        QString title;
        QString folder;
    };

    testsupport::TempDir appFolder;
    testsupport::TempDir lockFolder;
    std::vector<std::unique_ptr<transfertest::MachinePeer>> peers;
    quorel::CProgramDocTemplate* documents = nullptr;
    int chosenRow = 0;
    std::function<int(const transfer::ui::MachineSource&)> chooseMachine;
    int chooserRuns = 0;
    QString chosenFile;
    std::vector<FileDialog> fileDialogs;
    std::vector<platform::ui::MessageRequest> messages;
    std::function<int(const platform::ui::MessageRequest&)> answer = [](const platform::ui::MessageRequest& r) {
        return r.standardButtons.testFlag(QMessageBox::Yes) ? int(QMessageBox::Yes) : int(QMessageBox::Ok);
    };
    platform::ui::ScopedMessageInterceptor interceptor{[this](const platform::ui::MessageRequest& request) {
        messages.push_back(request);
        return answer(request);
    }};
};

}  // namespace transfercmdtest
