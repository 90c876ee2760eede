#pragma once

// The program's one application object: it starts the program, holds every loaded
// setting for the whole run (the settings hub), guards against a second instance, owns
// the routes that open NC program files and the save-all command.

#include "app/document_template.h"
#include "app/recent_file_list.h"
#include "app/shell_seams.h"
#include "app/single_instance.h"

#include "docview/comm_monitor.h"
#include "docview/command_set.h"
#include "docview/frame_services.h"
#include "editor/model/program_file_read.h"

#include "settings/cutting_settings.h"
#include "settings/editor_settings.h"
#include "settings/general_settings.h"
#include "settings/monitor_settings.h"
#include "settings/path_settings.h"
#include "settings/simulator_settings.h"

#include "tools/tool_record.h"

#include <QApplication>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace nc {
class CNcInterpreter;
}

namespace quorel {

class CMainFrame;

// Where the program finds its folders.
struct StartupOptions {
    // Holds Config/, Controller/, Resource/ and Help/.
    std::filesystem::path appFolder;
    // Holds the single-instance lock file.
    std::filesystem::path runtimeFolder;
};

// The executable's folder, or QUOREL_APP_FOLDER when set (tests run the program on a
// config folder of their own that way); the runtime folder from XDG_RUNTIME_DIR.
StartupOptions startupOptionsFromEnvironment();

class CQuorelApp : public QApplication, public IAppServices {
    Q_OBJECT
public:
    static inline const QString kRegistryKey = QStringLiteral("Quorel 1.0.1412");

    CQuorelApp(int& argc, char** argv);
    ~CQuorelApp() override;

    static CQuorelApp* instance();

    // Start-up; false ends the program at once.
    bool InitInstance(const StartupOptions& options, const QStringList& arguments);
    // Saves the recent-file list and releases the application's objects.
    int ExitInstance();

    // What the program needs of later subsystems, given before InitInstance.
    using DocumentTemplateFactory = std::function<std::unique_ptr<IDocumentTemplate>()>;
    void SetDocumentTemplateFactory(DocumentTemplateFactory factory) { m_templateFactory = std::move(factory); }
    // Command groups of the main frame's and the application's sets: a subsystem's menu
    // group registers here once (main.cpp); the main frame made by InitInstance applies
    // them. A group whose command should stop a running simulation calls
    // CMainFrame::StopActiveSimulation itself.
    CommandGroups<CMainFrame>& FrameCommandGroups() { return m_frameGroups; }
    CommandGroups<CQuorelApp>& AppCommandGroups() { return m_appGroups; }
    // The application's stop on the command route (the last).
    const CommandSet& AppCommands() const { return m_appCommands; }
    // The communication monitor panel (none: the exit writes no monitor layout) and the
    // count of running transfers (none: nothing runs).
    // The monitor is made by the frame, which it reaches through host from then on.
    using CommMonitorFactory = std::function<std::unique_ptr<ICommMonitor>(QWidget* parent, ICommMonitorHost& host)>;
    void SetCommMonitorFactory(CommMonitorFactory factory) { m_commMonitorFactory = std::move(factory); }
    const CommMonitorFactory& CommMonitorFactoryFn() const { return m_commMonitorFactory; }
    void SetRunningTransferCount(std::function<int()> count) { m_runningTransferCount = std::move(count); }
    int RunningTransferCount() const { return m_runningTransferCount ? m_runningTransferCount() : 0; }
    // The open dialog (start folder, filter) → chosen path or empty; tests answer it.
    using OpenFileChooser = std::function<QString(const QString& folder, const QString& filter)>;
    void SetOpenFileChooser(OpenFileChooser chooser) { m_chooseFile = std::move(chooser); }
    // The help file's and the About box's opener, and the initial-folder browser; empty
    // ones use the desktop's.
    void SetUrlLauncher(UrlLauncher launcher) { m_launchUrl = std::move(launcher); }
    const UrlLauncher& UrlLauncherFn() const { return m_launchUrl; }
    void SetFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }
    const FolderChooser& FolderChooserFn() const { return m_chooseFolder; }

    // Folders.
    const std::filesystem::path& AppFolder() const { return m_appFolder; }
    std::filesystem::path ConfigFolder() const { return m_appFolder / "Config"; }
    // Makes the application's folder the current directory: 1 on success, else 0.
    int SetCurrentDirToAppFolder() const;

    // The settings hub, filled once at start-up.
    settings::GeneralSettings& General() override { return m_general; }
    settings::EditorSettings& Editor() override { return m_editor; }
    settings::SimulatorSettings& Simulator() override { return m_simulator; }
    settings::MonitorSettings& Monitor() override { return m_monitor; }
    settings::PathSettings& Paths() override { return m_paths; }
    settings::CuttingSettings& Cutting() override { return m_cutting; }
    nc::CNcInterpreter* Interpreter() const override { return m_interpreter.get(); }
    // The tool-path simulation's current tool (simulator numbering), made from
    // Simulator.ini at start-up; "TOOL" of kind 0 when the file holds none.
    const tools::ToolRecord& CurrentSimulationTool() const { return m_simulationTool; }
    // The cutting simulation's default tool (cutting numbering), made from
    // CuttingSetting.ini at start-up; a 12 mm (3/4 in) flat end mill when it holds none.
    const tools::ToolRecord& DefaultCuttingTool() const { return m_cuttingTool; }

    // Loaders, in start-up order.
    void LoadGeneralSettings();
    void LoadEditorSettings();
    void LoadSimulatorSettings();
    void LoadMonitorSettings();
    void LoadPathSettings();
    void LoadCuttingSettings();

    CMainFrame* MainFrame() const { return m_mainFrame.get(); }
    IDocumentTemplate* DocumentTemplate() const { return m_template.get(); }
    RecentFileList& RecentFiles() { return m_recentFiles; }
    const RecentFileList& RecentFiles() const { return m_recentFiles; }

    // The file that is being opened; the editor's load takes it from here.
    const QString& PendingOpenPath() const { return m_pendingOpenPath; }
    // The read of that file started while its window is built, taken by the editor's load.
    std::unique_ptr<editor::ProgramFileRead> TakeProgramFileRead() { return std::move(m_programFileRead); }

    // Opening routes and document commands.
    void OnFileNew();
    void OnFileOpen();
    void OnOpenRecentFile(int commandId);
    void OpenDocumentByName(const QString& path);
    // A new untitled document holding the program's bytes, unsaved.
    void OpenDocumentFromText(std::string_view bytes);
    bool CheckFileReadable(const QString& path) const;
    void AddToRecentFileList(const QString& path);
    void SaveAll();

    IQuorelDocument* ActiveDocument() const;
    // Every tool-path view of every document, in view order, stops and hides its panels,
    // then closes its measuring windows. Ends at the first document without views.
    void StopAllSimulations();

private:
    void OpenReadableFile(const QString& path);
    // Opens a new document for the file and loads it; false when no document was made.
    bool OpenAndLoad(const QString& path);
    // The open dialog starting in folder, then the chosen file opened.
    void ChooseAndOpen(const QString& folder);
    void StopActiveSimulation();

    std::filesystem::path m_appFolder;
    std::unique_ptr<SingleInstanceGuard> m_instanceGuard;

    settings::GeneralSettings m_general;
    settings::EditorSettings m_editor;
    settings::SimulatorSettings m_simulator;
    settings::MonitorSettings m_monitor;
    settings::PathSettings m_paths;
    settings::CuttingSettings m_cutting;
    std::unique_ptr<nc::CNcInterpreter> m_interpreter;
    tools::ToolRecord m_simulationTool;
    tools::ToolRecord m_cuttingTool;

    QString m_pendingOpenPath;
    std::unique_ptr<editor::ProgramFileRead> m_programFileRead;
    RecentFileList m_recentFiles;
    DocumentTemplateFactory m_templateFactory;
    CommandGroups<CMainFrame> m_frameGroups;
    CommandGroups<CQuorelApp> m_appGroups;
    CommandSet m_appCommands;
    CommMonitorFactory m_commMonitorFactory;
    std::function<int()> m_runningTransferCount;
    OpenFileChooser m_chooseFile;
    UrlLauncher m_launchUrl;
    FolderChooser m_chooseFolder;
    std::unique_ptr<IDocumentTemplate> m_template;
    std::unique_ptr<CMainFrame> m_mainFrame;
};

}  // namespace quorel
