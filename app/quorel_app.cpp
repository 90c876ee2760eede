/*
 * Runs the application's life cycle. InitInstance loads the settings files in a fixed order,
 * creates the single-instance guard, restores the recent-file list, builds the command set and the
 * main frame, and opens a file or folder named on the command line. ExitInstance saves the list
 * and tears everything down in a fixed order. The Open dialog, the recent files, the command line
 * and named paths all open a program through one chain: a readability check, then either
 * activating an already open document or opening a new one while a file reader is held.
 */
#include "app/quorel_app.h"

#include "app/app_commands.h"
#include "app/shell_commands.h"
#include "app/controller_settings_command.h"

#include "app/app_messages.h"
#include "docview/command_ids.h"
#include "app/command_line.h"
#include "app/find_view.h"
#include "app/main_frame.h"
#include "docview/program_view_roles.h"
#include "docview/simulation_messages.h"
#include "controls/widgets/file_dialogs.h"
#include "controls/widgets/resource_icon.h"

#include "nc/controller_startup.h"
#include "platform/app_paths.h"
#include "platform/gbk.h"
#include "platform/ui/message_box.h"
#include "settings/settings_file.h"
#include "tools/dimension_text.h"
#include "tools/param_block.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace quorel {
namespace {

// Shows a critical box without passing a parent widget; it is used for start-up and open failures.
void showError(const char* text)
{
    platform::ui::showMessage(QString::fromUtf8(text), QMessageBox::Critical);
}

// The tool the file stores, or the tool a fresh installation starts with: "TOOL" of
// kind 0 with empty texts, no shank and no holder.
// A tool from the two keys a settings file stores it under.
tools::ToolRecord toolFromStored(const settings::StoredToolKeys& stored)
{
    // The dimension text is split and applied first, and the parameter block second.
    tools::ToolRecord tool;
    tools::applyDimensionFields(tools::splitDimensionText(stored.dimension), tool);
    tools::applyParamBlock(stored.parameters, tool);
    return tool;
}

tools::ToolRecord simulationTool(const std::optional<settings::StoredToolKeys>& stored)
{
    // With no stored keys, the result is a default-constructed tool with only its name set.
    if (!stored) {
        tools::ToolRecord tool;
        tool.name = "TOOL";
        return tool;
    }
    return toolFromStored(*stored);
}

// The cutting simulation's default tool as the file stores it, or the tool a fresh
// installation starts with: a flat end mill of diameter 12 mm (3/4 in), shaded, orange.
tools::ToolRecord defaultCuttingTool(const std::optional<settings::StoredToolKeys>& stored, bool metric)
{
    if (stored) {
        return toolFromStored(*stored);
    }
    // Without stored keys the fallback depends on the unit. Metric gives the name D12, diameter 12
    // and length 80; otherwise the values are D3/4, 0.75 and 3.
    constexpr tools::Colour kFallbackColour = 0xFFBE00;
    tools::ToolRecord tool;
    tool.name = metric ? "D12" : "D3/4";
    tool.number = "1";
    tool.kind = 0;
    tool.toolDims[tools::dim::Diameter] = metric ? "12" : "0.75";
    tool.toolDims[tools::dim::Length] = metric ? "80" : "3";
    tool.display = 1;
    tool.colour = kFallbackColour;
    return tool;
}

// The settings files the start-up reads.
constexpr std::string_view kStartupSettingsFiles[] = {
    settings::kGeneralSettingsFile, settings::kEditorSettingsFile, settings::kSimulatorSettingsFile,
    settings::kMonitorSettingsFile, settings::kPathSettingsFile,   settings::kCuttingSettingsFile,
};

// One message for every settings file that is there but could not be read: its keys
// took their defaults, which the user would otherwise take for lost settings.
void reportUnreadableSettings(const std::filesystem::path& configFolder)
{
    // Collects one line for each file that reports a read error, giving its path and the error's
    // message. No box is shown when no file reports an error.
    QStringList lines;
    for (const std::string_view name : kStartupSettingsFiles) {
        const std::filesystem::path file = configFolder / name;
        if (const std::error_code error = settings::settingsFileReadError(file)) {
            lines << QStringLiteral("%1: %2").arg(QString::fromStdString(file.string()),
                                                   QString::fromStdString(error.message()));
        }
    }
    if (!lines.isEmpty()) {
        platform::ui::showMessage(QString::fromUtf8(msg::kSettingsUnreadable) + QLatin1Char('\n') +
                                      lines.join(QLatin1Char('\n')),
                                  QMessageBox::Warning);
    }
}

}  // namespace

StartupOptions startupOptionsFromEnvironment()
{
    StartupOptions options;
    // A non-empty QUOREL_APP_FOLDER replaces the platform's application folder; an unset or empty
    // variable keeps the platform's folder.
    const QByteArray folder = qgetenv("QUOREL_APP_FOLDER");
    options.appFolder = folder.isEmpty() ? platform::appFolder() : std::filesystem::path(folder.toStdString());
    options.runtimeFolder = runtimeFolder();
    return options;
}

CQuorelApp::CQuorelApp(int& argc, char** argv) : QApplication(argc, argv) {}

CQuorelApp::~CQuorelApp()
{
    // The frame is reset before the template, in this order whatever the order in which the
    // members are declared.
    m_mainFrame.reset();
    m_template.reset();
}

// The result is null when the application object is not a CQuorelApp or when none exists.
CQuorelApp* CQuorelApp::instance() { return qobject_cast<CQuorelApp*>(QCoreApplication::instance()); }

int CQuorelApp::SetCurrentDirToAppFolder() const
{
    // Returns 1 only when the folder is set and the change succeeds. The error_code overload
    // reports a failure instead of throwing.
    if (m_appFolder.empty()) {
        return 0;
    }
    std::error_code ec;
    std::filesystem::current_path(m_appFolder, ec);
    return ec ? 0 : 1;
}

void CQuorelApp::LoadGeneralSettings() { m_general = settings::loadGeneralSettings(ConfigFolder()); }

void CQuorelApp::LoadEditorSettings() { m_editor = settings::loadEditorSettings(ConfigFolder()); }

void CQuorelApp::LoadSimulatorSettings()
{
    // The simulator settings read m_general.metric, so the general settings must be loaded first.
    m_simulator = settings::loadSimulatorSettings(ConfigFolder(), m_general.metric);
    m_simulationTool = simulationTool(m_simulator.currentTool);
    // A refusal text and the generic-controller message are independent of each other, so both
    // boxes can appear at one start.
    auto startup = nc::OpenStartupInterpreter(m_simulator.controllerPath, m_appFolder);
    m_interpreter = std::move(startup.interpreter);
    if (!startup.refusal.empty()) {
        platform::ui::showMessage(QString::fromStdString(startup.refusal), QMessageBox::Warning);
    }
    if (startup.source == nc::StartupController::Generic) {
        platform::ui::showMessage(QString::fromUtf8(nc::kGenericControllerMessage.data(),
                                                    static_cast<qsizetype>(nc::kGenericControllerMessage.size())),
                                  QMessageBox::Critical);
    }
}

void CQuorelApp::LoadMonitorSettings() { m_monitor = settings::loadMonitorSettings(ConfigFolder()); }

void CQuorelApp::LoadPathSettings()
{
    m_paths = settings::loadPathSettings(ConfigFolder(), platform::documentsFolder().string());
}

void CQuorelApp::LoadCuttingSettings()
{
    // Like the simulator settings, these read m_general.metric and so must follow
    // LoadGeneralSettings.
    m_cutting = settings::loadCuttingSettings(ConfigFolder(), m_general.metric);
    m_cuttingTool = defaultCuttingTool(m_cutting.defaultTool, m_general.metric);
}

bool CQuorelApp::InitInstance(const StartupOptions& options, const QStringList& arguments)
{
    m_appFolder = options.appFolder;
    // Dialogs that keep their placement use the store the recent-file list uses.
    QCoreApplication::setOrganizationName(kRegistryKey);
    QCoreApplication::setApplicationName(QStringLiteral("Quorel"));
    controls::SetResourceIconFolder(m_appFolder / "Resource");
    SetCurrentDirToAppFolder();
    // Only the general settings are read before the guard is created, because the single-instance
    // choice is stored among them.
    LoadGeneralSettings();

    // Every instance holds the guard for its whole life, whatever its own setting, so a
    // later start with the setting on sees it.
    m_instanceGuard = std::make_unique<SingleInstanceGuard>(options.runtimeFolder);
    // Returning false here, before any command or window exists, ends this start; the guard has
    // already been created.
    if (m_instanceGuard->alreadyExisted() && m_general.singleInstance) {
        return false;
    }

    SetCurrentDirToAppFolder();
    LoadEditorSettings();
    LoadSimulatorSettings();
    LoadMonitorSettings();
    LoadPathSettings();
    LoadCuttingSettings();
    reportUnreadableSettings(ConfigFolder());

    // With recent files switched off the capacity is zero. The File menu then shows no recent-file
    // block, and ExitInstance has nothing to save.
    m_recentFiles = RecentFileList(m_general.recentFiles ? m_general.recentFileCount : 0);
    {
        // The settings object is scoped to this block, so it is closed right after loading.
        QSettings registry(kRegistryKey, QStringLiteral("Quorel"));
        m_recentFiles.load(registry);
    }

    if (m_templateFactory) {
        m_template = m_templateFactory();
    }
    // The command set is rebuilt from scratch and filled before the main frame is constructed.
    m_appCommands = CommandSet();
    addApplicationCommands(m_appCommands, *this);
    addShellCommands(m_appCommands, *this);
    addControllerSettingsCommand(m_appCommands, *this);
    addSettingsCommands(m_appCommands, *this);
    m_appGroups.applyTo(m_appCommands, *this);
    m_mainFrame = std::make_unique<CMainFrame>(*this);

    const QString file = commandLineFile(arguments);
    // A folder is where the user wants to choose a program: the open dialog starts there
    // once the window is up, as the Open command's does in its folder.
    bool folderGiven = false;
    if (!file.isEmpty()) {
        // The pending path is recorded before the checks, so it holds the argument even when they
        // fail.
        m_pendingOpenPath = file;
        if (!isValidFileNameLength(file)) {
            showError(msg::kInvalidFileName);
            // A command-line file that fails the name check or the readability check aborts the
            // whole start.
            return false;
        }
        folderGiven = QFileInfo(file).isDir();
        if (!folderGiven) {
            if (!CheckFileReadable(file)) {
                return false;
            }
            // A file is opened before the window is shown, while a folder waits until after.
            OpenReadableFile(file);
        }
    }

    if (m_general.showMaxWindow) {
        m_mainFrame->showMaximized();
    } else {
        m_mainFrame->show();
    }
    if (folderGiven) {
        // The folder is cleared from the pending path before the dialog, which sets it again if
        // the user chooses a file.
        m_pendingOpenPath.clear();
        ChooseAndOpen(QFileInfo(file).absoluteFilePath());
    }
    return true;
}

int CQuorelApp::ExitInstance()
{
    // The list is written back only when it was enabled at start, so a disabled list leaves the
    // stored entries as they are.
    if (m_recentFiles.capacity() > 0) {
        QSettings registry(kRegistryKey, QStringLiteral("Quorel"));
        m_recentFiles.save(registry);
    }
    // The guard is released last, after the frame, the template and the interpreter.
    m_mainFrame.reset();
    m_template.reset();
    m_interpreter.reset();
    m_instanceGuard.reset();
    return 0;
}

bool CQuorelApp::CheckFileReadable(const QString& path) const
{
    // An empty path fails without a message; every other failure shows one.
    if (path.isEmpty()) {
        return false;
    }
    QFile file(path);
    // The path must name a regular file that opens for reading; the QFile closes when it goes out
    // of scope.
    if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)) {
        return true;
    }
    showError(msg::kFileMissingChooseAgain);
    return false;
}

void CQuorelApp::OpenReadableFile(const QString& path)
{
    // Without a document template nothing can hold the program yet.
    if (m_template == nullptr) {
        return;
    }
    // An already open document is only brought forward, but it still counts as a recent file.
    if (m_template->ActivateDocumentOf(path)) {
        AddToRecentFileList(path);
        return;
    }
    // A failed open leaves the recent list unchanged.
    if (OpenAndLoad(path)) {
        AddToRecentFileList(path);
    }
}

bool CQuorelApp::OpenAndLoad(const QString& path)
{
    // The file is read and split into lines while the window that shows it is built
    // (the widgets and the graphics driver take as long as the read); whatever the load
    // did not take is waited for and dropped here.
    m_programFileRead =
        std::make_unique<editor::ProgramFileRead>(QFile::encodeName(path).toStdString(), editor::TextLimits{});
    // The reader, built from the path through QFile::encodeName, is held while the template opens
    // the document and its text is loaded. It is reset afterwards whether or not either step
    // worked.
    IQuorelDocument* document = m_template->OpenDocumentFile(path);
    if (document != nullptr) {
        document->LoadProgramText();
    }
    m_programFileRead.reset();
    // The result says only whether a document was opened, not how the load went.
    return document != nullptr;
}

void CQuorelApp::AddToRecentFileList(const QString& path) { m_recentFiles.add(path); }

IQuorelDocument* CQuorelApp::ActiveDocument() const
{
    return m_mainFrame ? m_mainFrame->ActiveDocument() : nullptr;
}

void CQuorelApp::StopAllSimulations()
{
    if (m_template == nullptr) {
        return;
    }
    for (IQuorelDocument* document : m_template->Documents()) {
        const std::vector<QWidget*> views = document->Views();
        if (views.empty()) {
            return;
        }
        for (QWidget* view : views) {
            // Only views that implement IToolpathRunControl are stopped; all other views are
            // passed over.
            if (auto* run = dynamic_cast<IToolpathRunControl*>(view)) {
                run->StopAndHidePanels();
                run->CloseMeasureWindows(0);
            }
        }
    }
}

void CQuorelApp::StopActiveSimulation()
{
    // Only the active view is affected, and only its run flag is cleared.
    if (auto* simulation = FindActiveViewOfClass<IToolpathRunControl>()) {
        simulation->SetRunFlag(false);
    }
}

void CQuorelApp::OnFileNew()
{
    if (m_template != nullptr) {
        // The template is called with an empty path, as OpenDocumentFromText does before it fills
        // the document.
        m_template->OpenDocumentFile(QString());
    }
}

void CQuorelApp::OnFileOpen()
{
    StopActiveSimulation();
    // A folder that is gone would be offered as a file name.
    const QString stored = platform::fromGbk(m_paths.openPath);
    ChooseAndOpen(QFileInfo(stored).isDir() ? stored : QString::fromStdString(platform::documentsFolder().string()));
}

void CQuorelApp::ChooseAndOpen(const QString& folder)
{
    const QString filter = QStringLiteral("nc 文件(*.nc);;txt 文件(*.txt);;All Files(*.*)");
    // When m_chooseFile is set it replaces the file dialog; either way the same folder and filter
    // are passed in.
    const QString path = m_chooseFile ? m_chooseFile(folder, filter)
                                      : controls::chooseOpenFile(m_mainFrame.get(), QString(), folder, filter);
    // A null result ends the call here without a message.
    if (path.isNull()) {
        return;
    }
    m_pendingOpenPath = path;
    if (!isValidFileNameLength(path)) {
        showError(msg::kInvalidFileName);
        return;
    }
    // The next open dialog starts in this file's folder, for this run only.
    m_paths.openPath = platform::toGbk(QFileInfo(path).absolutePath() + QLatin1Char('/'));
    if (CheckFileReadable(path)) {
        OpenReadableFile(path);
    }
}

void CQuorelApp::OnOpenRecentFile(int commandId)
{
    // A running simulation is stopped and a message is shown, and the file is not opened on this
    // call.
    if (auto* simulation = FindActiveViewOfClass<IToolpathRunControl>(); simulation && simulation->IsRunning()) {
        simulation->SetRunFlag(false);
        platform::ui::showMessage(QString::fromUtf8(msg::kStopSimulationFirst), QMessageBox::Information);
        return;
    }
    // The command id gives the list index: FileMruFirst + 2 reads entry 2, which is the third one.
    const int index = commandId - cmd::FileMruFirst;
    if (index < 0 || index > m_general.recentFileCount) {
        return;
    }
    m_pendingOpenPath = m_recentFiles.entry(index);
    QFile file(m_pendingOpenPath);
    // The file is opened only to test it, and it is closed again before the template opens it by
    // path.
    if (m_pendingOpenPath.isEmpty() || !QFileInfo(m_pendingOpenPath).isFile() || !file.open(QIODevice::ReadOnly)) {
        showError(msg::kFileMissing);
        return;
    }
    file.close();
    if (m_template == nullptr) {
        return;
    }
    // Follows the same activate-or-open chain as OpenReadableFile, and likewise updates the recent
    // list only on success.
    if (m_template->ActivateDocumentOf(m_pendingOpenPath)) {
        m_recentFiles.add(m_pendingOpenPath);
    } else if (OpenAndLoad(m_pendingOpenPath)) {
        m_recentFiles.add(m_pendingOpenPath);
    }
}

void CQuorelApp::OpenDocumentByName(const QString& path)
{
    // The active simulation is stopped even when the path turns out to be empty.
    StopActiveSimulation();
    if (path.isEmpty()) {
        return;
    }
    m_pendingOpenPath = path;
    if (CheckFileReadable(path)) {
        OpenReadableFile(path);
    }
}

void CQuorelApp::OpenDocumentFromText(std::string_view bytes)
{
    StopActiveSimulation();
    if (m_template == nullptr) {
        return;
    }
    // The bytes go into a new document rather than a file, and the recent list is not touched.
    if (IQuorelDocument* document = m_template->OpenDocumentFile(QString())) {
        document->LoadProgramBytes(bytes);
    }
}

void CQuorelApp::SaveAll()
{
    if (m_template == nullptr) {
        return;
    }
    // Each document of the template is asked to save, in the order in which the template returns
    // them.
    for (IQuorelDocument* document : m_template->Documents()) {
        document->OnFileSave();
    }
}

}  // namespace quorel
