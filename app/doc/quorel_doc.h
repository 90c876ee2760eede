#pragma once

// The document of one open NC program. It owns the program (the text model with its
// caret and selection, and the file's path), which its editor view shows and edits by
// reference and the document saves; and what the program's views share besides: the part model with its file, tolerance, colour and
// visibility, the Modelgate importer and exporter, and the program's numbered tool list.

#include "app/doc/document_services.h"
#include "app/document_template.h"

#include "docview/command_set.h"
#include "docview/find_view.h"

#include "editor/view/editor_host.h"
#include "modelgate/triangles_handle.h"
#include "platform/file_stamp.h"
#include "tools/tool_record.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace editor {
class CQuorelView;
}

namespace quorel {

enum class PartIoKind : std::int32_t { Import = 0, Export = 1 };

class CQuorelDoc : public QObject, public IQuorelDocument, public editor::IEditorHost {
    Q_OBJECT
public:
    // A document with its part container and Modelgate object; null (after "初始化失败")
    // when Modelgate cannot make them, and the program should end.
    static std::unique_ptr<CQuorelDoc> Create(DocumentServices services);
    ~CQuorelDoc() override;

    // The views of the document's child frame, in column order (editor first).
    void AddView(QWidget* view);
    const std::vector<QPointer<QWidget>>& ViewList() const { return m_views; }
    editor::CQuorelView* EditorView() const;
    // The first view of the kind, or null.
    template <class View>
    View* FindView() const
    {
        return FindViewOfClass<View>(m_views);
    }
    // The document's stop on the command route (save, save as, tool list, and the groups
    // registered for documents).
    CommandSet& DocumentCommands() { return m_commands; }

    const QString& Title() const { return m_title; }
    // The program's name for the caption and the window list: the title, else the file's
    // name, else the default name of a new program.
    QString DisplayName() const;
    const editor::CProgramText& ProgramText() const { return m_program.Text(); }

    // IQuorelDocument
    std::vector<QWidget*> Views() const override;
    // Has the editor view load the pending open path. A file that cannot be read (after
    // its message) closes this document only: loadFailed is emitted.
    void LoadProgramText() override;
    bool LoadProgramBytes(std::string_view bytes) override;
    // Saves the editor's lines; an untitled program asks for a name first. False when
    // nothing was written (cancelled, nothing to save, or a write that failed: reported,
    // the old file kept).
    bool OnFileSave() override;
    bool OnFileSaveAs();
    // Asks (when ConfirmWhenCloseDoc is on) whether to close, then, for a program edited
    // since it was loaded or saved, whether to save it (Yes saves, No drops the edits,
    // Cancel keeps the document): true lets the close go on, after a running print job
    // was cancelled and has ended.
    bool OnCloseDocument();
    // When the program's file changed on disk since it was loaded or saved, reads it
    // again: at once when the window holds no edits, after asking when it does. True
    // when the text was reloaded.
    bool ReloadIfChangedOnDisk();
    // The program differs from what was last loaded or saved.
    bool IsModified() const;
    // The program as it is now counts as saved.
    void MarkSaved();

    void OnToolList();
    // The tool list dialog that OnToolList runs (the tools subsystem sets it).
    void SetToolListDialog(std::function<void(CQuorelDoc&)> dialog) { m_services.runToolListDialog = std::move(dialog); }
    void OnPartOperation();
    // The part import and save-part commands, with the dialogs the template set.
    void OnImportPart();
    void OnSavePart();
    void RefreshPartViews();

    QLTriangles* GetPartTriangles() const { return m_part.get(); }
    QLModelgate* ModelExchange() const { return m_modelExchange.get(); }
    std::vector<tools::ToolRecord>& ToolList() { return m_toolList; }

    // Part members, set by the part import and export.
    QString m_strPartPath;
    QString m_strPrevPartPath;
    std::string m_strPartTolerance;
    QString m_strExportPath;
    bool m_bBinaryStl = false;
    PartIoKind m_nPartIoKind = PartIoKind::Import;
    bool m_bShowPart = false;
    QColor m_crPart;
    bool m_bCuttingMode = false;
    std::atomic<bool> m_bBusy{false};

    // IEditorHost
    editor::CTextEditor& Program() override { return m_program; }
    const QString& ProgramPath() const override { return m_programPath; }
    void SetProgramPath(const QString& path) override { m_programPath = path; }
    QString PendingOpenPath() const override;
    std::unique_ptr<editor::ProgramFileRead> TakeProgramFileRead() override;
    const settings::EditorSettings& EditorSettings() const override;
    bool DisplayTotalPath() const override;
    QString DefaultFileName() const override;
    void SetDocumentTitle(const QString& title) override;
    void SetCaretStatusText(const QString& text) override;
    std::filesystem::path ConfigFolder() const override { return m_services.configFolder; }
    bool CommandEnabled(int id) const override;
    void ExecuteCommand(int id) override;
    editor::print::PrintServices PrintServices() const override { return m_services.printing; }

signals:
    void titleChanged(const QString& title);
    void loadFailed();

private:
    CQuorelDoc(DocumentServices services, modelgate::TrianglesHandle part, modelgate::ModelgateHandle exchange);
    // Asks for a path in folder and checks its length; empty when there is none to use.
    QString ChooseSavePath(const QString& folder);
    bool WriteLines(const QString& path);
    // Asks whether to save an edited program; false on Cancel or a save that failed.
    bool SaveModified();
    // After the program's file was read: the text counts as saved, the file's stamp is
    // kept, and a file with bytes after a NUL (which the load leaves out) is reported.
    void AfterFileRead();

    // What the program was when last loaded or saved.
    std::uint64_t m_savedFingerprint = 0;
    // The loaded file had bytes after a NUL, which the load leaves out.
    QString m_cutAtNulPath;
    // The program's file as last loaded or saved, to see whether it changed since.
    std::optional<platform::FileStamp> m_diskStamp;

    DocumentServices m_services;
    editor::CTextEditor m_program;
    QString m_programPath;
    CommandSet m_commands;
    std::vector<QPointer<QWidget>> m_views;
    QString m_title;
    std::vector<tools::ToolRecord> m_toolList;
    modelgate::TrianglesHandle m_part;
    modelgate::ModelgateHandle m_modelExchange;
};

}  // namespace quorel
