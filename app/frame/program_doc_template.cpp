/*
 * Owns every open program: each document sits in a map keyed by the child frame the template
 * creates, shows maximised in the main frame's MDI area and always deletes before its document.
 * Each document gets services built from the application, most of them lambdas that look the main
 * frame up at call time and do nothing or answer false without one. Each frame gets the registered
 * command groups, and the template starts following frame activation when the first program opens.
 * Closing all asks each document in turn and stops at the first refusal.
 */
#include "app/frame/program_doc_template.h"

#include "docview/command_ids.h"
#include "app/doc/quorel_doc.h"
#include "app/frame/child_frame.h"
#include "app/main_frame.h"
#include "app/quorel_app.h"

#include "editor/ncfunctions/nc_function_commands.h"
#include "editor/print/system_printing.h"
#include "editor/view/quorel_view.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QTimer>

namespace quorel {

CProgramDocTemplate::CProgramDocTemplate(CQuorelApp& app)
    : m_app(app),
      m_systemPrinters(std::make_unique<editor::print::CSystemPrinterSource>([&app] {
          // Checked at each call: a printer counts only while a main frame exists and reports one.
          return app.MainFrame() != nullptr && app.MainFrame()->PrinterPresent();
      })),
      m_systemPrintDialogs(std::make_unique<editor::print::CQtPrintDialogs>()),
      m_pageSetup(std::make_unique<editor::print::CPageSetupStore>(app.ConfigFolder(), app.Editor())),
      m_printers(m_systemPrinters.get()),
      m_printDialogs(m_systemPrintDialogs.get())
{
    BindCommands();
}

void CProgramDocTemplate::BindCommands()
{
    // The "NC功能" menu, after the view's own commands.
    m_commandGroups.editorView.add([app = &m_app](CommandSet& commands, editor::CQuorelView& view) {
        editor::ncfunctions::NcFunctionServices services;
        services.interpreter = [app] { return static_cast<const nc::CNcInterpreter*>(app->Interpreter()); };
        services.decimalComma = [app] { return app->Simulator().decimalComma; };
        services.configFolder = app->ConfigFolder();
        // The view whose command runs is the active one: its document is saved.
        services.saveDocument = [app] {
            // Saving goes through the main frame's FileSave command; without a main frame nothing
            // is saved.
            if (CMainFrame* frame = app->MainFrame()) {
                frame->Commands().execute(cmd::FileSave);
            }
        };
        editor::ncfunctions::addNcFunctionCommands(commands, view, std::move(services));
    });
}

CProgramDocTemplate::~CProgramDocTemplate()
{
    // Frames go before their documents; their close handling no longer asks.
    for (auto& [frame, document] : m_documents) {
        // Cut first: the destroyed handler erases from m_documents, which would break this loop's
        // iteration while the frame is deleted.
        disconnect(frame, nullptr, this, nullptr);
        delete frame;
    }
    // Only now are the documents destroyed, after all their frames.
    m_documents.clear();
}

DocumentServices CProgramDocTemplate::ServicesFromApp() const
{
    DocumentServices services;
    services.general = &m_app.General();
    services.editor = &m_app.Editor();
    services.paths = &m_app.Paths();
    services.partTolerance = m_app.Simulator().partTolerance;
    services.cuttingMode = m_app.Cutting().cuttingMode;
    services.pendingOpenPath = [app = &m_app] { return app->PendingOpenPath(); };
    services.takeProgramFileRead = [app = &m_app] { return app->TakeProgramFileRead(); };
    services.setCaretStatusText = [app = &m_app](const QString& text) {
        if (CMainFrame* frame = app->MainFrame()) {
            // The caret text goes to status bar pane 1.
            frame->OnSetPaneText(1, text);
        }
    };
    services.chooseSavePath = m_chooseSavePath;
    services.configFolder = m_app.ConfigFolder();
    services.commandEnabled = [app = &m_app](int id) {
        CMainFrame* frame = app->MainFrame();
        // A command the main frame doesn't know counts as disabled.
        if (frame == nullptr || frame->Commands().action(id) == nullptr) {
            return false;
        }
        // States are refreshed before reading, so the answer reflects the present state rather
        // than the last update.
        frame->Commands().updateStates();
        return frame->Commands().action(id)->isEnabled();
    };
    services.executeCommand = [app = &m_app](int id) {
        if (CMainFrame* frame = app->MainFrame()) {
            frame->Commands().execute(id);
        }
    };
    services.runToolListDialog = m_runToolListDialog;
    services.runPartOperationDialog = m_runPartOperationDialog;
    services.partImportDialog = m_partImportDialog;
    services.partExportDialog = m_partExportDialog;
    services.partIoStatus = [app = &m_app] {
        CMainFrame* frame = app->MainFrame();
        return frame != nullptr ? partIoStatusOf(*frame) : PartIoStatus{};
    };
    // Uses whichever printer and dialog sources are set when the document is made (the system's
    // unless SetPrintSeams replaced them), and today's date at each call.
    services.printing = {m_printers, m_printDialogs, m_pageSetup.get(), [] { return QDate::currentDate(); }};
    return services;
}

IQuorelDocument* CProgramDocTemplate::OpenDocumentFile(const QString& path)
{
    CMainFrame* mainFrame = m_app.MainFrame();
    if (mainFrame == nullptr) {
        return nullptr;
    }
    // Starts following activation on the first open; later calls return at once.
    FollowActivation();
    std::unique_ptr<CQuorelDoc> document = CQuorelDoc::Create(ServicesFromApp());
    if (document == nullptr) {
        // Without Modelgate no document can be made: the program ends.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return nullptr;
    }
    auto* frame = new CChildFrame(*document, mainFrame, nullptr, &m_commandGroups);
    CQuorelDoc* raw = document.get();
    m_documents.emplace(frame, std::move(document));
    // Whatever destroys the frame, its map entry goes, and with it the document it owns.
    connect(frame, &QObject::destroyed, this, [this, frame] { m_documents.erase(frame); });
    // A program that cannot be loaded closes its own document, no other.
    connect(raw, &CQuorelDoc::loadFailed, frame, [frame] { frame->deleteLater(); });
    // Added before the initial update, so the editor view is loaded inside its window.
    mainFrame->MdiArea()->addSubWindow(frame);
    frame->EditorView()->OnInitialUpdate();
    // Marked saved after the initial update, so whatever that update changed doesn't count as an
    // edit.
    raw->MarkSaved();
    frame->showMaximized();
    mainFrame->MdiArea()->setActiveSubWindow(frame);
    frame->EditorView()->setFocus();
    return raw;
}

bool CProgramDocTemplate::ActivateDocumentOf(const QString& path)
{
    CMainFrame* mainFrame = m_app.MainFrame();
    // Canonical paths make different spellings of one file match; a file that doesn't exist gives
    // an empty path and is never matched.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    if (mainFrame == nullptr || wanted.isEmpty()) {
        return false;
    }
    for (const auto& [frame, document] : m_documents) {
        const QString& held = document->ProgramPath();
        // Documents with no path yet are skipped.
        if (!held.isEmpty() && QFileInfo(held).canonicalFilePath() == wanted) {
            if (frame->isMinimized()) {
                // Restored first, so the activated frame is visible.
                frame->showNormal();
            }
            mainFrame->MdiArea()->setActiveSubWindow(frame);
            // Opened again because it changed on disk (received, edited elsewhere): the
            // window shows the file as it is now.
            document->ReloadIfChangedOnDisk();
            return true;
        }
    }
    return false;
}

std::vector<IQuorelDocument*> CProgramDocTemplate::Documents() const
{
    std::vector<IQuorelDocument*> all;
    for (const auto& [frame, document] : m_documents) {
        all.push_back(document.get());
    }
    return all;
}

IQuorelDocument* CProgramDocTemplate::DocumentOfFrame(QMdiSubWindow* frame) const
{
    const auto it = m_documents.find(frame);
    return it == m_documents.end() ? nullptr : it->second.get();
}

CChildFrame* CProgramDocTemplate::FrameOf(const IQuorelDocument* document) const
{
    for (const auto& [frame, owned] : m_documents) {
        if (owned.get() == document) {
            // Null for a frame that is being destroyed, since it is no longer a CChildFrame.
            return qobject_cast<CChildFrame*>(frame);
        }
    }
    return nullptr;
}

CChildFrame* CProgramDocTemplate::ActiveFrame() const
{
    CMainFrame* mainFrame = m_app.MainFrame();
    if (mainFrame == nullptr) {
        return nullptr;
    }
    QMdiSubWindow* active = mainFrame->MdiArea()->currentSubWindow();
    // A frame being destroyed is no longer a CChildFrame.
    return m_documents.count(active) != 0 ? qobject_cast<CChildFrame*>(active) : nullptr;
}

bool CProgramDocTemplate::CloseAllDocuments()
{
    // Copied first, because each close below erases from the map.
    std::vector<QMdiSubWindow*> frames;
    for (const auto& [frame, document] : m_documents) {
        frames.push_back(frame);
    }
    for (QMdiSubWindow* frame : frames) {
        // Each document asks before it closes; a Cancel keeps it and the rest.
        if (m_documents.count(frame) == 0) {
            continue;
        }
        // The window asked about is the one on screen.
        if (CMainFrame* mainFrame = m_app.MainFrame()) {
            mainFrame->MdiArea()->setActiveSubWindow(frame);
        }
        if (!m_documents.at(frame)->OnCloseDocument()) {
            return false;
        }
        // Disconnected so the destroyed handler doesn't erase again; the document is moved to a
        // local so it is destroyed after its frame, at the end of the iteration.
        disconnect(frame, nullptr, this, nullptr);
        auto document = std::move(m_documents.at(frame));
        m_documents.erase(frame);
        delete frame;
    }
    return true;
}

CommandRoute CProgramDocTemplate::CommandRouteOf(QMdiSubWindow* window) const
{
    // A frame being destroyed is no longer a CChildFrame.
    auto* frame = m_documents.count(window) != 0 ? qobject_cast<CChildFrame*>(window) : nullptr;
    // A window that isn't a live program frame of this template gets an empty route.
    return frame != nullptr ? frame->Route() : CommandRoute{};
}

void CProgramDocTemplate::FollowActivation()
{
    CMainFrame* mainFrame = m_app.MainFrame();
    if (m_followsActivation || mainFrame == nullptr) {
        return;
    }
    // Connected once for the template's whole life.
    m_followsActivation = true;
    connect(mainFrame->MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        // Only a change of frame counts: the area reports its frame deactivated (null) when
        // the main window loses the focus and activated again when it gets it back.
        if (window == nullptr || window == m_lastActivated) {
            return;
        }
        m_lastActivated = window;
        // Only frames this template owns are told.
        if (auto* frame = qobject_cast<CChildFrame*>(window); frame != nullptr && m_documents.count(window) != 0) {
            frame->OnChildActivate();
        }
    });
}

void InstallProgramDocTemplate(CQuorelApp& app, std::function<void(CProgramDocTemplate&)> made)
{
    app.SetDocumentTemplateFactory([&app, made = std::move(made)]() -> std::unique_ptr<IDocumentTemplate> {
        // A new template each time the factory runs; made gets it to set up before the application
        // receives it.
        auto documentTemplate = std::make_unique<CProgramDocTemplate>(app);
        if (made) {
            made(*documentTemplate);
        }
        return documentTemplate;
    });
}

}  // namespace quorel
