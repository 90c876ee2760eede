/*
 * Implements the transfer commands as one shared group: each handler stops the simulation, asks
 * for a machine and a file through the injected dialogs, builds a TransferOrder and passes it to
 * start. start rechecks the slot, fills the order from the monitor settings and puts the job into
 * the frame's slot before starting it. The job's end returns to ended through a weak pointer,
 * frees the slot, and may announce the end and save a received program.
 */
#include "app/transfer_commands.h"

#include "app/find_view.h"
#include "app/main_frame.h"
#include "app/quorel_app.h"
#include "controls/widgets/shell_folders.h"
#include "docview/command_ids.h"
#include "editor/model/program_text_reader.h"
#include "editor/view/quorel_view.h"
#include "platform/gbk.h"
#include "platform/serial/port_list.h"
#include "platform/ini_file.h"
#include "platform/ui/message_box.h"
#include "transfer/comm_settings.h"
#include "transfer/ui/comm_monitor_dlg.h"
#include "transfer/ui/comm_monitor_items_dlg.h"
#include "transfer/ui/machine_settings_dlg.h"
#include "transfer/ui/transfer_command_texts.h"
#include "transfer/ui/transfer_jobs.h"

#include <QCursor>
#include <QFile>
#include <QFileDialog>

#include <algorithm>
#include <fstream>
#include <memory>

namespace quorel {
namespace {

namespace texts = transfer::ui::texts;
using transfer::ui::TransferKind;

const QString kProgramFilter = QStringLiteral("nc 文件(*.nc);;txt 文件(*.txt);;All Files(*)");
constexpr std::size_t kPathBuffer = 260;

QString fromUtf8(const char* text) { return QString::fromUtf8(text); }

// Paths go through QFile's encodeName and decodeName in both directions, so a path turned into
// std::filesystem::path and back reads as it did.
std::filesystem::path toPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString fromPath(const std::filesystem::path& path) { return QFile::decodeName(path.string().c_str()); }

// The editor's lines, each followed by CR LF, in one block.
std::string joinedProgram(const editor::ProgramTextReader& lines)
{
    // The first pass counts each line plus 2 bytes for CR LF so the second never reallocates;
    // lines G0 and M30 give 9 bytes: G0, CR, LF, M30, CR, LF. An empty reader gives an empty
    // string.
    std::size_t size = 0;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        size += lines.Line(i).size() + 2;
    }
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        text.append(lines.Line(i));
        text.append("\r\n");
    }
    return text;
}

// Must be owned by a shared_ptr, as addTransferCommands does: start and ended take weak_from_this,
// which is empty for an object not so owned, and then no job end would ever be handled.
class TransferCommands : public std::enable_shared_from_this<TransferCommands> {
public:
    TransferCommands(CMainFrame& frame, TransferDialogs dialogs) : m_frame(frame), m_dialogs(std::move(dialogs)) {}

    void OnSendFile();
    void OnSendCurrentWindow();
    void OnReceiveProgram();
    void OnMachineSettings();
    // The machine dialogs' services as they stand now (the folders may have changed).
    transfer::ui::MachineDialogServices machineDialogs() const;

private:
    CQuorelApp& app() const { return *CQuorelApp::instance(); }
    std::filesystem::path configFile() const { return app().ConfigFolder() / transfer::kCommConfigFileName; }
    std::vector<std::string> machineRows() const
    {
        const ICommMonitor* monitor = m_frame.GetCommMonitor();
        // Without a monitor the list is empty, so no chosen row counts as listed and no transfer
        // starts.
        return monitor != nullptr ? monitor->MachineRows() : std::vector<std::string>{};
    }
    void error(const char* text) const
    {
        platform::ui::showMessage(fromUtf8(text), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton,
                                  &m_frame);
    }
    // The chooser's row, with its machine; nullopt for Cancel.
    struct Choice {
        int row = -1;
        std::vector<std::string> rows;
        bool listed() const { return row >= 0 && row < static_cast<int>(rows.size()); }
    };
    std::optional<Choice> chooseMachine();
    // The program file dialog starting in the machine's folder key.
    QString chooseFile(const std::string& machine, bool save);
    // Refuses a busy machine with its message.
    bool machineFree(int row) const;
    // Reserves the machine's slot and starts the job.
    void start(transfer::ui::TransferOrder order);
    void ended(const std::shared_ptr<transfer::ui::TransferJob>& job, transfer::ui::TransferOutcome outcome);
    void saveAndOpen(const std::filesystem::path& file, const std::string& received);

    CMainFrame& m_frame;
    TransferDialogs m_dialogs;
    transfer::ui::TransferJobs m_jobs;
};

std::optional<TransferCommands::Choice> TransferCommands::chooseMachine()
{
    // The dialog gets the row list and the busy test as functions, so it reads them live rather
    // than as a copy made here.
    transfer::ui::MachineSource source{[this] { return machineRows(); },
                                       [this](int row) { return m_frame.Slots().InUse(row); }, configFile()};
    const int row = m_dialogs.chooseMachine(&m_frame, std::move(source));
    if (row < 0) {
        return std::nullopt;
    }
    // The rows are read again once the dialog has closed, and callers check the chosen row against
    // this list.
    return Choice{row, machineRows()};
}

QString TransferCommands::chooseFile(const std::string& machine, bool save)
{
    // The settings file is loaded on every call, so saved folder changes apply at once. The
    // machine's section gives ReceivePath when saving and SendPath when opening, read as GBK; a
    // missing key gives an empty folder.
    const platform::IniFile file = platform::IniFile::load(configFile());
    const QString folder = platform::fromGbk(file.readString(machine, save ? "ReceivePath" : "SendPath", "", kPathBuffer));
    return m_dialogs.chooseFile(&m_frame, save,
                                save ? QStringLiteral("程序文件保存为") : QStringLiteral("选择程序文件"), folder);
}

bool TransferCommands::machineFree(int row) const
{
    if (m_frame.Slots().InUse(row)) {
        error(texts::kMachineBusy);
        return false;
    }
    return true;
}

void TransferCommands::OnSendFile()
{
    m_frame.StopActiveSimulation();
    const auto choice = chooseMachine();
    if (!choice || !choice->listed() || !machineFree(choice->row)) {
        return;
    }
    const std::string machine = choice->rows[static_cast<std::size_t>(choice->row)];
    const QString path = chooseFile(machine, false);
    if (path.isEmpty()) {
        return;
    }
    transfer::ui::TransferOrder order;
    order.kind = TransferKind::SendFile;
    order.row = choice->row;
    order.machine = machine;
    order.file = toPath(path);
    order.programName = path.toStdString();
    start(std::move(order));
}

void TransferCommands::OnSendCurrentWindow()
{
    m_frame.StopActiveSimulation();
    // The view is checked before any dialog, so the user is not asked for a machine when there is
    // nothing to send.
    const auto* view = FindActiveViewOfClass<editor::CQuorelView>();
    if (view == nullptr) {
        error(texts::kNoCurrentWindow);
        return;
    }
    if (view->GetLineCount() == 0) {
        error(texts::kEmptyProgram);
        return;
    }
    // The text as it stands now, unsaved edits included; the user may go on typing.
    auto lines = std::make_shared<const editor::ProgramTextReader>(view->GetLines());
    const QString path = view->PathName();
    const auto choice = chooseMachine();
    if (!choice) {
        return;
    }
    if (!choice->listed()) {
        error(texts::kBadOperation);
        return;
    }
    const std::string machine = choice->rows[static_cast<std::size_t>(choice->row)];
    // The row is found again by machine name: with unique names it equals choice->row, and with a
    // name listed twice it is the first row of that name.
    const auto found = std::find(choice->rows.begin(), choice->rows.end(), machine);
    const int row = static_cast<int>(found - choice->rows.begin());
    if (!machineFree(row)) {
        return;
    }
    transfer::ui::TransferOrder order;
    order.kind = TransferKind::SendText;
    order.row = row;
    order.machine = machine;
    order.programName = path.toStdString();
    order.makeText = [lines] { return joinedProgram(*lines); };
    start(std::move(order));
}

void TransferCommands::OnReceiveProgram()
{
    m_frame.StopActiveSimulation();
    const auto choice = chooseMachine();
    if (!choice || !choice->listed()) {
        return;
    }
    const std::string machine = choice->rows[static_cast<std::size_t>(choice->row)];
    const int row = static_cast<int>(std::find(choice->rows.begin(), choice->rows.end(), machine) - choice->rows.begin());
    if (!machineFree(row)) {
        return;
    }
    const QString path = chooseFile(machine, true);
    if (path.isEmpty()) {
        return;
    }
    transfer::ui::TransferOrder order;
    order.kind = TransferKind::Receive;
    order.row = row;
    order.machine = machine;
    order.file = toPath(path);
    order.programName = path.toStdString();
    start(std::move(order));
}

transfer::ui::MachineDialogServices TransferCommands::machineDialogs() const
{
    // Starts from the injected ports and folder chooser, then adds the settings file and the send
    // and receive folders as the application holds them at this call.
    transfer::ui::MachineDialogServices services = m_dialogs.machineDialogs;
    services.configFile = configFile();
    services.sendFolder = app().Paths().sendProgramPath;
    services.receiveFolder = app().Paths().receiveProgramPath;
    return services;
}

void TransferCommands::OnMachineSettings()
{
    // Its toolbar button opens no menu that would have stopped the simulation.
    m_frame.StopActiveSimulation();
    // Only the concrete monitor dialog can host the settings dialog; with any other ICommMonitor,
    // or none, the command does nothing.
    auto* monitor = dynamic_cast<transfer::ui::CCommMonitorDlg*>(m_frame.GetCommMonitor());
    if (monitor == nullptr) {
        return;
    }
    transfer::ui::CMachineSettingsDlg dialog(&m_frame, *monitor, machineDialogs(), 0);
    dialog.exec();
}

void TransferCommands::start(transfer::ui::TransferOrder order)
{
    // The file dialog ran an event loop: another command may have taken the machine since.
    if (!machineFree(order.row)) {
        return;
    }
    // The keep-after-finishing choices are copied into the order, so settings changed during the
    // transfer do not reach it.
    const settings::MonitorSettings& keep = app().Monitor();
    order.configFile = configFile();
    order.keepProgram = keep.keepProgramAfterFinishing;
    order.keepProgress = keep.keepProgressAfterFinishing;
    order.keepStartTime = keep.keepTimeAfterFinishing;
    std::unique_ptr<transfer::ITransferMonitor> rowMonitor;
    if (auto* monitor = dynamic_cast<transfer::ui::CCommMonitorDlg*>(m_frame.GetCommMonitor())) {
        // Data is shown only when the monitor's details are open and its selected row is this
        // machine's.
        order.showData = monitor->DetailsShown() && monitor->SelectedRow() == order.row;
        rowMonitor = monitor->MakeTransferMonitor(order.row);
    }
    const int row = order.row;
    auto job = m_jobs.Add(std::move(order), std::move(rowMonitor));
    // The slot is filled before Start, so any command run from now on finds the machine busy.
    m_frame.Slots().Set(row, job);
    std::weak_ptr<TransferCommands> self = weak_from_this();
    // The callback holds only a weak pointer: once the group is gone, a job ending later changes
    // nothing here.
    m_jobs.Start(job, [self](const auto& endedJob, transfer::ui::TransferOutcome outcome) {
        if (const auto commands = self.lock()) {
            commands->ended(endedJob, std::move(outcome));
        }
    });
}

void TransferCommands::ended(const std::shared_ptr<transfer::ui::TransferJob>& job,
                             transfer::ui::TransferOutcome outcome)
{
    // The slot is found by job pointer, not by order.row, since removing a machine row above moves
    // the job up; it is freed before any early return.
    m_frame.Slots().ClearTransfer(job.get());
    // A transfer the user ended by exiting, or one whose end comes after the exit, shows,
    // saves and opens nothing: the exit's questions may still be on screen, or the
    // monitor gone.
    if (!outcome.ran || job->IsTerminated() || m_frame.hasClosed()) {
        return;
    }
    ICommMonitor* monitor = m_frame.GetCommMonitor();
    if (monitor != nullptr) {
        monitor->BringToFront();
    }
    const transfer::ui::TransferOrder& order = job->Order();
    const bool receiving = order.kind == TransferKind::Receive;
    // The lambda copies the file, takes the received text and holds the group weakly; it saves
    // only for a reception that brought data, so an empty reception opens nothing.
    auto afterBox = [self = weak_from_this(), file = order.file, received = std::move(outcome.received), receiving] {
        const auto commands = self.lock();
        if (commands != nullptr && receiving && !received.empty()) {
            commands->saveAndOpen(file, received);
        }
    };
    // A send that was stopped or cut short has not ended its program: its own message, if
    // any, said so already.
    if (!m_frame.MessageAfterTransfer() || (!receiving && !outcome.sentWhole)) {
        afterBox();
        return;
    }
    // The box is centred on the machine list; with no monitor the empty QRect gives (0, 0).
    // Example: a list at (100, 200) sized 400 by 300 gives (300, 350).
    const QRect list = monitor != nullptr ? monitor->MachineListScreenRect() : QRect();
    const QPoint centre(list.left() + list.width() / 2, list.top() + list.height() / 2);
    const QString text = fromUtf8(texts::kMachine) + platform::fromGbk(order.machine) +
                         fromUtf8(receiving ? texts::kReceiveEnded : texts::kSendEnded);
    // afterBox is handed to showMessageAt instead of being called here, so on this path saving
    // happens only through that call.
    platform::ui::showMessageAt(text, QMessageBox::Information, centre, std::move(afterBox),
                                monitor != nullptr ? monitor->Window() : nullptr);
}

void TransferCommands::saveAndOpen(const std::filesystem::path& file, const std::string& received)
{
    bool saved = false;
    {
        // Binary and trunc write the received bytes unchanged over any old file; the block closes
        // the stream before the file is opened by name.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // saved is true only when the file opened, the whole text was written and the flush
        // succeeded.
        saved = out && out.write(received.data(), static_cast<std::streamsize>(received.size())) && out.flush();
    }
    if (saved) {
        m_frame.OnOpenByName(fromPath(file));
        return;
    }
    // Nothing of the program is lost: it opens untitled, and the stale path is not opened.
    platform::ui::showMessage(fromUtf8(texts::kSaveFailed) + fromPath(file), QMessageBox::Critical);
    app().OpenDocumentFromText(received);
}

}  // namespace

TransferDialogs transferDialogs()
{
    TransferDialogs dialogs;
    dialogs.chooseMachine = [](QWidget* owner, transfer::ui::MachineSource source) {
        transfer::ui::CSelectMachineDlg dialog(owner, std::move(source));
        // Rejecting the dialog gives -1, the same as Cancel; accepting gives the dialog's selected
        // row as it is.
        return dialog.exec() == QDialog::Accepted ? dialog.GetSelectedRow() : -1;
    };
    dialogs.chooseFile = [](QWidget* owner, bool save, const QString& title, const QString& folder) {
        const QPoint at = QCursor::pos();
        controls::CDefinedFileDialog dialog(at.x(), at.y(), !save, save ? QStringLiteral("txt") : QString(), QString(),
                                            kProgramFilter, owner);
        dialog.setWindowTitle(title);
        if (!folder.isEmpty()) {
            dialog.setDirectory(folder);
        }
        // An accepted dialog with no file selected also gives the empty string that callers treat
        // as Cancel.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return QString();
        }
        return dialog.selectedFiles().front();
    };
    dialogs.machineDialogs.ports = [] { return platform::serial::listSerialPorts(); };
    dialogs.machineDialogs.chooseFolder = [](QWidget* owner, const QString& title, const QString& start) {
        // The application's folder chooser is used when it has one; otherwise the standard Qt
        // directory dialog.
        if (const FolderChooser& chooser = CQuorelApp::instance()->FolderChooserFn()) {
            return chooser(owner, title, start);
        }
        return QFileDialog::getExistingDirectory(owner, title, start);
    };
    return dialogs;
}

void addTransferCommands(CommandSet& commands, CMainFrame& frame, TransferDialogs dialogs)
{
    // The handlers share the group, and with it the jobs: they go when the frame's
    // commands go, and the jobs still running are stopped and joined then.
    auto group = std::make_shared<TransferCommands>(frame, std::move(dialogs));
    commands.add(cmd::SendFile, {[group] { group->OnSendFile(); }, {}, {}});
    commands.add(cmd::ReceiveProgram, {[group] { group->OnReceiveProgram(); }, {}, {}});
    commands.add(cmd::SendCurrentWindow, {[group] { group->OnSendCurrentWindow(); }, {}, {}});
    commands.add(cmd::MachineSettings, {[group] { group->OnMachineSettings(); },
                                        [&frame] { return frame.GetCommMonitor() != nullptr; }, {}});
    // The dialog's boxes store nothing, so neither does the command.
    commands.add(cmd::CommMonitorItems, {[&frame] {
                                             transfer::ui::CCommMonitorItemsDlg dialog(&frame);
                                             dialog.exec();
                                         },
                                         {}, {}});
    // The monitor receives the services once, at registration, with the folders as they are then;
    // a monitor made later gets none from here.
    if (auto* monitor = dynamic_cast<transfer::ui::CCommMonitorDlg*>(frame.GetCommMonitor())) {
        monitor->SetMachineDialogs(group->machineDialogs());
    }
}

}  // namespace quorel
