#pragma once

// The one document template: each program opens as a CQuorelDoc shown in its own
// maximised CChildFrame in the main frame's MDI area, with the editor loaded from the
// application's pending open path.

#include "app/doc/document_services.h"
#include "app/document_template.h"
#include "app/frame/program_command_groups.h"

#include "editor/print/print_services.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QMdiSubWindow;

namespace quorel {

class CChildFrame;
class CQuorelApp;
class CQuorelDoc;

class CProgramDocTemplate : public QObject, public IDocumentTemplate {
    Q_OBJECT
public:
    explicit CProgramDocTemplate(CQuorelApp& app);
    ~CProgramDocTemplate() override;

    // The printers and print dialogs the documents use (tests print to files).
    void SetPrintSeams(editor::print::IPrinterSource* printers, editor::print::IPrintDialogs* dialogs)
    {
        m_printers = printers;
        m_printDialogs = dialogs;
    }

    // The save dialog the documents use (tests answer it).
    void SetSavePathChooser(std::function<QString(const QString& folder)> chooser) { m_chooseSavePath = std::move(chooser); }

    // The tool list dialog the documents' tool-list command runs.
    void SetToolListDialog(std::function<void(CQuorelDoc&)> dialog) { m_runToolListDialog = std::move(dialog); }

    // The part operations dialog the documents' part commands run (on a part that holds
    // triangles).
    void SetPartOperationDialog(std::function<void(CQuorelDoc&)> dialog) { m_runPartOperationDialog = std::move(dialog); }

    // The part import dialog (made for each document) and the save-part dialog that the
    // documents' part commands run.
    void SetPartImportDialog(std::function<PartImportDialog(CQuorelDoc&)> dialog) { m_partImportDialog = std::move(dialog); }
    void SetPartExportDialog(PartExportDialog dialog) { m_partExportDialog = std::move(dialog); }

    IQuorelDocument* OpenDocumentFile(const QString& path) override;
    bool ActivateDocumentOf(const QString& path) override;
    std::vector<IQuorelDocument*> Documents() const override;
    IQuorelDocument* DocumentOfFrame(QMdiSubWindow* frame) const override;
    bool CloseAllDocuments() override;
    CommandRoute CommandRouteOf(QMdiSubWindow* frame) const override;

    // The command groups and simulation view makers every program frame made from now
    // on applies.
    ProgramCommandGroups& CommandGroups() { return m_commandGroups; }

    CChildFrame* FrameOf(const IQuorelDocument* document) const;
    CChildFrame* ActiveFrame() const;

private:
    // The command groups of the editor view that the template itself brings.
    void BindCommands();
    DocumentServices ServicesFromApp() const;
    void FollowActivation();

    CQuorelApp& m_app;
    std::function<QString(const QString&)> m_chooseSavePath;
    std::function<void(CQuorelDoc&)> m_runToolListDialog;
    std::function<void(CQuorelDoc&)> m_runPartOperationDialog;
    std::function<PartImportDialog(CQuorelDoc&)> m_partImportDialog;
    PartExportDialog m_partExportDialog;
    std::map<QMdiSubWindow*, std::unique_ptr<CQuorelDoc>> m_documents;
    ProgramCommandGroups m_commandGroups;
    bool m_followsActivation = false;
    // The frame last activated: the MDI area activates it again when the main window comes
    // back from another window (a dialog, another program), which is no change of frame.
    QPointer<QMdiSubWindow> m_lastActivated;
    // The system's printers and dialogs, and the page set-up of the whole program.
    std::unique_ptr<editor::print::IPrinterSource> m_systemPrinters;
    std::unique_ptr<editor::print::IPrintDialogs> m_systemPrintDialogs;
    std::unique_ptr<editor::print::CPageSetupStore> m_pageSetup;
    editor::print::IPrinterSource* m_printers = nullptr;
    editor::print::IPrintDialogs* m_printDialogs = nullptr;
};

// Installs the template on the application (before InitInstance); returns the template
// once the application made it, through made.
void InstallProgramDocTemplate(CQuorelApp& app, std::function<void(CProgramDocTemplate&)> made = {});

}  // namespace quorel
