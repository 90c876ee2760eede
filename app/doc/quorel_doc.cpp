/*
 * Implements the program document: the NC text it edits, its file path and disk stamp, its save,
 * close and reload questions, and the part commands it hands to part_commands. The outside world
 * reaches it only through DocumentServices callbacks, and each missing callback falls back to a
 * default or to doing nothing. The saved state is a fingerprint of the text taken by MarkSaved,
 * and IsModified compares against it. The disk stamp recorded after each read or write is what
 * ReloadIfChangedOnDisk compares, and m_cutAtNulPath remembers a file whose load stopped at a NUL
 * byte so that overwriting it asks first.
 */
#include "app/doc/quorel_doc.h"

#include "app/doc/document_commands.h"
#include "app/doc/document_messages.h"
#include "app/doc/part_commands.h"
#include "app/doc/save_failure_text.h"
#include "docview/part_view_roles.h"
#include "docview/simulation_messages.h"

#include "editor/model/program_file.h"
#include "editor/view/quorel_view.h"
#include "platform/gbk.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace quorel {
namespace {

// The longest path the save commands accept.
constexpr qsizetype kMaxPathLength = 254;

// canonicalFilePath is empty for a file that does not exist, so two paths that do not exist never
// count as the same.
bool samePath(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

std::optional<platform::FileStamp> diskStamp(const QString& path)
{
    return platform::fileStamp(QFile::encodeName(path).toStdString());
}

bool hasFocusWithin(const QWidget* widget)
{
    const QWidget* focus = QApplication::focusWidget();
    // The widget counts as focused when the focus is on it or on any widget inside it.
    return focus != nullptr && (focus == widget || widget->isAncestorOf(focus));
}

}  // namespace

std::unique_ptr<CQuorelDoc> CQuorelDoc::Create(DocumentServices services)
{
    modelgate::TrianglesHandle part = modelgate::makeTriangles();
    modelgate::ModelgateHandle exchange = modelgate::makeModelgate();
    // A document is never built without its part container and model library handle; the caller
    // gets null after the message.
    if (!part || !exchange) {
        platform::ui::showMessage(QString::fromUtf8(docmsg::kInitFailed), QMessageBox::Critical);
        return nullptr;
    }
    return std::unique_ptr<CQuorelDoc>(new CQuorelDoc(std::move(services), std::move(part), std::move(exchange)));
}

CQuorelDoc::CQuorelDoc(DocumentServices services, modelgate::TrianglesHandle part, modelgate::ModelgateHandle exchange)
    : m_strPartTolerance(services.partTolerance), m_bCuttingMode(services.cuttingMode),
      m_services(std::move(services)), m_part(std::move(part)), m_modelExchange(std::move(exchange))
{
    addDocumentCommands(m_commands, *this);
    // Taking the fingerprint right away makes a new document start out unmodified.
    MarkSaved();
}

CQuorelDoc::~CQuorelDoc() = default;

void CQuorelDoc::AddView(QWidget* view) { m_views.emplace_back(view); }

editor::CQuorelView* CQuorelDoc::EditorView() const { return FindView<editor::CQuorelView>(); }

std::unique_ptr<editor::ProgramFileRead> CQuorelDoc::TakeProgramFileRead()
{
    return m_services.takeProgramFileRead ? m_services.takeProgramFileRead() : nullptr;
}

QString CQuorelDoc::PendingOpenPath() const
{
    return m_services.pendingOpenPath ? m_services.pendingOpenPath() : QString();
}

const settings::EditorSettings& CQuorelDoc::EditorSettings() const
{
    static const settings::EditorSettings kNone;
    // With no editor settings supplied, a static default-constructed set is returned, so callers
    // always get a valid reference.
    return m_services.editor != nullptr ? *m_services.editor : kNone;
}

bool CQuorelDoc::DisplayTotalPath() const { return m_services.general != nullptr && m_services.general->displayTotalPath; }

QString CQuorelDoc::DefaultFileName() const
{
    return m_services.general != nullptr ? platform::fromGbk(m_services.general->defaultFileName) : QString();
}

QString CQuorelDoc::DisplayName() const
{
    // The name comes from the first one present: the set title, the program's file name, the
    // configured default name, then "NC".
    if (!m_title.isEmpty()) {
        return m_title;
    }
    if (!m_programPath.isEmpty()) {
        return QFileInfo(m_programPath).fileName();
    }
    const QString name = DefaultFileName();
    return name.isEmpty() ? QStringLiteral("NC") : name;
}

void CQuorelDoc::SetDocumentTitle(const QString& title)
{
    m_title = title;
    emit titleChanged(title);
}

void CQuorelDoc::SetCaretStatusText(const QString& text)
{
    if (m_services.setCaretStatusText) {
        m_services.setCaretStatusText(text);
    }
}

bool CQuorelDoc::CommandEnabled(int id) const
{
    return m_services.commandEnabled && m_services.commandEnabled(id);
}

void CQuorelDoc::ExecuteCommand(int id)
{
    if (m_services.executeCommand) {
        m_services.executeCommand(id);
    }
}

std::vector<QWidget*> CQuorelDoc::Views() const
{
    std::vector<QWidget*> views;
    for (const QPointer<QWidget>& view : m_views) {
        if (view != nullptr) {
            views.push_back(view.data());
        }
    }
    return views;
}

void CQuorelDoc::LoadProgramText()
{
    editor::CQuorelView* view = EditorView();
    // With no editor view there is nothing to load, and the after-read steps still run.
    if (view != nullptr && !view->LoadFile()) {
        emit loadFailed();
        return;
    }
    AfterFileRead();
}

bool CQuorelDoc::LoadProgramBytes(std::string_view bytes)
{
    // The text stays an unsaved edit: closing the document asks to save it.
    editor::CQuorelView* view = EditorView();
    return view != nullptr && view->LoadBytes(bytes);
}

void CQuorelDoc::AfterFileRead()
{
    MarkSaved();
    // An untitled document records no stamp, so ReloadIfChangedOnDisk never fires for it.
    m_diskStamp = m_programPath.isEmpty() ? std::nullopt : diskStamp(m_programPath);
    m_cutAtNulPath.clear();
    // The load saw what it left out: the file is not read a second time to find out.
    const editor::CQuorelView* view = EditorView();
    if (!m_programPath.isEmpty() && view != nullptr && view->LoadedBytesAfterNul()) {
        m_cutAtNulPath = m_programPath;
        platform::ui::showMessage(QString::fromUtf8(docmsg::kCutAtNul) + QStringLiteral("\n") + m_programPath,
                                  QMessageBox::Warning);
    }
}

bool CQuorelDoc::ReloadIfChangedOnDisk()
{
    editor::CQuorelView* view = EditorView();
    // A reload happens only when a stamp was recorded and the file's stamp now differs from it.
    if (view == nullptr || m_programPath.isEmpty() || !m_diskStamp || diskStamp(m_programPath) == m_diskStamp) {
        return false;
    }
    if (IsModified()) {
        const auto answer = platform::ui::showMessage(QString::fromUtf8(docmsg::kReloadChangedFile) +
                                                          QStringLiteral("\n") + m_programPath,
                                                      QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            return false;
        }
    }
    // A failed reload keeps the old stamp, so the change is noticed again on the next check.
    if (!view->ReloadFile()) {
        return false;
    }
    AfterFileRead();
    return true;
}

void CQuorelDoc::MarkSaved() { m_savedFingerprint = m_program.Text().Fingerprint(); }

bool CQuorelDoc::IsModified() const { return m_program.Text().Fingerprint() != m_savedFingerprint; }

QString CQuorelDoc::ChooseSavePath(const QString& folder)
{
    const QString path = m_services.chooseSavePath ? m_services.chooseSavePath(folder) : chooseSavePathWithDialog(folder);
    // A null path means the dialog was cancelled, and no message is shown; an empty but non-null
    // path gets the invalid-name message.
    if (path.isNull()) {
        return {};
    }
    if (path.isEmpty() || path.size() > kMaxPathLength) {
        platform::ui::showMessage(QString::fromUtf8(docmsg::kInvalidFileName), QMessageBox::Warning);
        return {};
    }
    return path;
}

bool CQuorelDoc::WriteLines(const QString& path)
{
    // Writing over the file that was loaded short would lose the part that was cut off, so the
    // user must agree first.
    if (!m_cutAtNulPath.isEmpty() && samePath(path, m_cutAtNulPath)) {
        const auto answer = platform::ui::showMessage(QString::fromUtf8(docmsg::kOverwriteCutFile) +
                                                          QStringLiteral("\n") + path,
                                                      QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            return false;
        }
    }
    if (const std::error_code error = editor::SaveProgramFile(QFile::encodeName(path).toStdString(), m_program.Text())) {
        platform::ui::showMessage(saveFailureText(docmsg::kSaveFailed, path, error), QMessageBox::Critical);
        return false;
    }
    if (samePath(path, m_cutAtNulPath)) {
        m_cutAtNulPath.clear();
    }
    MarkSaved();
    // The stamp of the file just written is recorded, so the document's own save is not taken for
    // a change made outside.
    m_diskStamp = diskStamp(path);
    return true;
}

bool CQuorelDoc::OnFileSave()
{
    if (EditorView() == nullptr) {
        return false;
    }
    QString path = m_programPath;
    // An untitled document with no lines has nothing to save, and no dialog is shown for it.
    if (path.isEmpty() && m_program.GetLineCount() == 0) {
        return false;
    }
    if (path.isEmpty()) {
        path = ChooseSavePath(QString());
        if (path.isEmpty()) {
            return false;
        }
        // The new path is stored before the write, so it stays the document's path even if the
        // write then fails.
        m_programPath = path;
        SetDocumentTitle(DisplayTotalPath() ? path : QString());
    }
    return WriteLines(path);
}

bool CQuorelDoc::OnFileSaveAs()
{
    if (EditorView() == nullptr || m_program.GetLineCount() <= 0) {
        return false;
    }
    const QString folder = m_services.paths != nullptr ? platform::fromGbk(m_services.paths->saveAsPath) : QString();
    const QString path = ChooseSavePath(folder);
    if (path.isEmpty()) {
        return false;
    }
    if (m_services.paths != nullptr) {
        // The folder up to and including the last slash is remembered, so "/work/p1.nc" stores
        // "/work/". This happens before the write, so a failed write still remembers it.
        m_services.paths->saveAsPath = platform::toGbk(path.left(path.lastIndexOf(QLatin1Char('/')) + 1));
    }
    if (!WriteLines(path)) {
        return false;
    }
    // Title and path change only after a successful write.
    SetDocumentTitle(DisplayTotalPath() ? path : QString());
    m_programPath = path;
    return true;
}

bool CQuorelDoc::OnCloseDocument()
{
    if (m_services.general != nullptr && m_services.general->confirmWhenCloseDoc) {
        // The question names the program, as the save question does: during 关闭所有 the
        // user answers one window after another.
        const QString name = m_programPath.isEmpty() ? DisplayName() : m_programPath;
        const auto answer = platform::ui::showMessage(QString::fromUtf8(docmsg::kConfirmClose) + QStringLiteral("\n") + name,
                                                      QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            return false;
        }
    }
    // Printing is stopped only once the close is certain, after both questions.
    if (!SaveModified()) {
        return false;
    }
    if (editor::CQuorelView* view = EditorView()) {
        view->StopPrinting();
    }
    return true;
}

bool CQuorelDoc::SaveModified()
{
    if (!IsModified()) {
        return true;
    }
    QString text = QString::fromUtf8(docmsg::kSaveChanges);
    if (!m_programPath.isEmpty()) {
        text += QStringLiteral("\n") + m_programPath;
    }
    const auto answer = platform::ui::showMessage(text, QMessageBox::Question,
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // No drops the changes and lets the close go on; Cancel, or a failed save after Yes, stops it.
    if (answer == QMessageBox::No) {
        return true;
    }
    return answer == QMessageBox::Yes && OnFileSave();
}

void CQuorelDoc::OnToolList()
{
    auto* cutting = FindView<ICuttingPartView>();
    bool resetAfter = false;
    // The reset question is asked only when the cutting view has the focus and already holds a cut
    // result.
    if (cutting != nullptr && hasFocusWithin(dynamic_cast<QWidget*>(cutting)) && cutting->HasCutResult()) {
        const auto answer = platform::ui::showMessage(QString::fromUtf8(msg::kResetCutQuestion),
                                                      QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            return;
        }
        resetAfter = true;
    }
    if (m_services.runToolListDialog) {
        m_services.runToolListDialog(*this);
    }
    if (resetAfter) {
        // The cut is reset after the tool list dialog, so the next cut uses the changed tools.
        cutting->ResetCut();
    }
}

void CQuorelDoc::OnPartOperation()
{
    // Part operations need a loaded mesh with at least one triangle.
    if (m_part == nullptr || m_part->GetTriangleCount() == 0) {
        platform::ui::showMessage(QString::fromUtf8(msg::kImportPartFirst), QMessageBox::Critical);
        return;
    }
    if (m_services.runPartOperationDialog) {
        m_services.runPartOperationDialog(*this);
    }
}

void CQuorelDoc::OnImportPart()
{
    const PartIoStatus status = m_services.partIoStatus ? m_services.partIoStatus() : PartIoStatus{};
    // With no dialog service an empty callback is passed, and ImportPart then returns as if
    // cancelled.
    ImportPart(*this, status, m_services.partImportDialog ? m_services.partImportDialog(*this) : PartImportDialog{});
}

void CQuorelDoc::OnSavePart()
{
    const PartIoStatus status = m_services.partIoStatus ? m_services.partIoStatus() : PartIoStatus{};
    SavePart(*this, status, m_services.partExportDialog);
}

void CQuorelDoc::RefreshPartViews()
{
    auto* toolpath = FindView<IToolpathPartView>();
    if (toolpath == nullptr) {
        return;
    }
    toolpath->SetPartColor(m_crPart);
    toolpath->ShowPart(m_bShowPart);
    toolpath->UpdatePart();
    // The cutting view takes the part model only when it already has a simulation loaded.
    if (auto* cutting = FindView<ICuttingPartView>(); cutting != nullptr && cutting->HasLoadedSimulation()) {
        cutting->ApplyPartModel();
    }
}

}  // namespace quorel
