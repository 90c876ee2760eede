/*
 * Shows and lets the user pick the controller definition file the program uses. The constructor
 * tries the stored path first and then the factory path. It fills the read-only summary (machine,
 * kind, description) from the file's leading fields through ShowFileInfo and ShowTextInfo. Import
 * picks another file and refreshes the summary; New and Edit run a CControllerEditorDlg and write
 * its text atomically; Save As copies the current file's bytes to a new path. m_path is the file
 * that the summary, Edit and Save As act on until OK replaces it with the path field's text and
 * accepts only a file that opens. Chooser and editor hooks, when set, replace the real dialogs.
 */
#include "nc/ui/controller/controller_setup_dlg.h"

#include "controls/widgets/file_dialogs.h"
#include "controls/widgets/icon_button.h"
#include "controls/widgets/number_edits.h"
#include "nc/controller_startup.h"
#include "nc/ctl_format.h"
#include "nc/ui/controller/controller_editor_dlg.h"
#include "nc/ui/controller/section_page.h"
#include "platform/app_paths.h"
#include "platform/file_io.h"
#include "platform/ui/message_box.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <fstream>

namespace nc::ui {
namespace {

// Paths are measured in local 8-bit bytes and must be 1 to this many; a 255-byte path is refused.
constexpr std::size_t kMaxPathBytes = 254;
constexpr int kBrowseIcon = 304;
constexpr QSize kBrowseSize(28, 24);
constexpr int kDialogWidth = 420;
// Machine and kind codes in a summary must lie in 0..10; only kind codes below kKindNames have a
// name.
constexpr long long kMaxSummaryCode = 10;
constexpr int kKindNames = 6;
// Indexed by kind code; the same list and order appear on the machine page.
const char* const kKinds[kKindNames] = {"3轴", "4轴摆头", "4轴转台", "5轴双摆头", "5轴-摆头-转台", "5轴双转台"};
const char* const kFilter = "ctl 文件(*.ctl)";

// Both an empty path (0 bytes) and one over kMaxPathBytes fail; the count uses the local 8-bit
// encoding, so a non-ASCII character can take more than one byte.
bool validLength(const QString& path)
{
    const auto bytes = static_cast<std::size_t>(path.toLocal8Bit().size());
    return bytes >= 1 && bytes <= kMaxPathBytes;
}

// QString::toStdString yields UTF-8 bytes, which become the narrow path string.
std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(path.toStdString()); }

// A heading between two etched lines.
QWidget* heading(const QString& text, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The first pass adds only the left line; the second adds the label and then the right line,
    // giving line, label, line with both lines sharing the spare width.
    for (int side = 0; side < 2; ++side) {
        auto* line = new QFrame(row);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        if (side == 1) {
            layout->addWidget(new QLabel(text, row));
        }
        layout->addWidget(line, 1);
    }
    return row;
}

// The critical box is owned by the given widget; the warning box below has no owner.
void error(const QString& text, QWidget* owner)
{
    platform::ui::showMessage(text, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, owner);
}

void warn(const QString& text) { platform::ui::showMessage(text, QMessageBox::Warning); }

}  // namespace

CControllerSetupDlg::CControllerSetupDlg(const QString& storedPath, const std::filesystem::path& appFolder,
                                         QWidget* parent)
    : QDialog(parent),
      m_appFolder(appFolder),
      m_storedPath(storedPath),
      m_pathField(new QLineEdit(this)),
      m_browse(new controls::CIconButton(this)),
      m_new(new QPushButton(QStringLiteral("新建..."), this)),
      m_edit(new QPushButton(QStringLiteral("编辑..."), this)),
      m_saveAs(new QPushButton(QStringLiteral("另存为..."), this)),
      m_machine(new controls::CLockableEdit(this)),
      m_kind(new controls::CLockableEdit(this)),
      m_description(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("机床及控制系统设置"));
    m_pathField->setObjectName(QStringLiteral("path"));
    m_browse->setObjectName(QStringLiteral("browse"));
    m_new->setObjectName(QStringLiteral("new"));
    m_edit->setObjectName(QStringLiteral("edit"));
    m_saveAs->setObjectName(QStringLiteral("saveAs"));
    m_machine->setObjectName(QStringLiteral("machine"));
    m_kind->setObjectName(QStringLiteral("kind"));
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setReadOnly(true);
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    setMinimumWidth(kDialogWidth);
    m_browse->setMinimumSize(kBrowseSize);
    m_browse->SetIcon(kBrowseIcon);
    m_browse->setToolTip(QStringLiteral("打开机床及控制系统文件"));
    m_new->setToolTip(QStringLiteral("新建机床及控制系统"));
    m_edit->setToolTip(QStringLiteral("编辑当前机床及控制系统"));
    m_saveAs->setToolTip(QStringLiteral("当前机床及控制系统另存为"));

    auto* import = new QGroupBox(QStringLiteral("从文件导入"), this);
    auto* importRow = new QHBoxLayout(import);
    importRow->addWidget(m_pathField, 1);
    importRow->addWidget(m_browse);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(m_new);
    fileButtons->addWidget(m_edit);
    fileButtons->addWidget(m_saveAs);
    auto* info = new QFormLayout;
    info->addRow(QStringLiteral("机床:"), m_machine);
    info->addRow(QStringLiteral("类型:"), m_kind);
    info->addRow(QStringLiteral("描述:"), m_description);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading(QStringLiteral("机床及控制系统"), this));
    layout->addWidget(import);
    layout->addLayout(fileButtons);
    layout->addWidget(heading(QStringLiteral("信息"), this));
    layout->addLayout(info);
    layout->addWidget(buttons);

    connect(m_browse, &QPushButton::clicked, this, &CControllerSetupDlg::OnImport);
    connect(m_new, &QPushButton::clicked, this, &CControllerSetupDlg::OnNew);
    connect(m_edit, &QPushButton::clicked, this, &CControllerSetupDlg::OnEdit);
    connect(m_saveAs, &QPushButton::clicked, this, &CControllerSetupDlg::OnSaveAs);
    connect(ok, &QPushButton::clicked, this, &CControllerSetupDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The stored file, else the factory file without a word, else the message.
    m_path = m_storedPath.isEmpty() ? defaultPath() : m_storedPath;
    m_pathField->setText(m_path);
    // If the stored file fails, m_path stays the factory path even when that also fails; in that
    // case Edit and Save As are disabled.
    if (!ShowFileInfo(m_path)) {
        m_path = defaultPath();
        m_pathField->setText(m_path);
        if (!ShowFileInfo(m_path)) {
            error(QStringLiteral("机床及控制系统文件不存在或损坏"), this);
            enableFileButtons(false);
        }
    }
}

CControllerSetupDlg::~CControllerSetupDlg() = default;

QString CControllerSetupDlg::defaultPath() const
{
    // FactoryControllerPath decides which file under m_appFolder is the factory one.
    return QString::fromStdString(FactoryControllerPath(m_appFolder).string());
}

QString CControllerSetupDlg::controllerFolder() const
{
    // The folder the open and save choosers start in.
    return QString::fromStdString((m_appFolder / "Controller").string());
}

void CControllerSetupDlg::enableFileButtons(bool enabled)
{
    // Import and New stay enabled; only Edit and Save As depend on a readable current file.
    m_edit->setEnabled(enabled);
    m_saveAs->setEnabled(enabled);
}

bool CControllerSetupDlg::FileExists(const QString& path)
{
    // A file counts as existing when its path has a valid length and it opens for binary reading;
    // nothing is read.
    return validLength(path) && std::ifstream(path.toStdString(), std::ios::binary).is_open();
}

bool CControllerSetupDlg::ShowFileInfo(const QString& path)
{
    std::string text;
    // A true result from platform::readFile is taken as failure, as with writeFileAtomically
    // below; a failure or a rejected path leaves the summary widgets as they were.
    if (!validLength(path) || platform::readFile(fsPath(path), text)) {
        return false;
    }
    return ShowTextInfo(text);
}

bool CControllerSetupDlg::ShowTextInfo(std::string_view text)
{
    // Only the field separator is looked for, so the three fields are the machine's.
    std::string_view rest = text.substr(0, text.find('\0'));
    // Each call returns the text up to the next separator and drops it together with the
    // separator; after the last field rest is empty, so further calls return empty fields.
    const auto nextField = [&rest] {
        const std::size_t end = rest.find(kFieldSeparator);
        const std::string_view field = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        return field;
    };
    const std::string_view machine = nextField();
    const std::string_view kind = nextField();
    const std::string_view description = nextField();
    // A field is usable only when it is non-empty and reads as a number in 0..kMaxSummaryCode.
    const auto usable = [](std::string_view field) {
        const long long value = ReadFieldInt(field);
        return !field.empty() && value >= 0 && value <= kMaxSummaryCode;
    };
    // A bad machine or kind refuses the whole text before any widget changes; the description
    // field is not checked.
    if (!usable(machine) || !usable(kind)) {
        return false;
    }
    // Only code 0 has a name; codes 1..10 pass the check but show an empty machine.
    m_machine->setText(ReadFieldInt(machine) == 0 ? QStringLiteral("铣床") : QString());
    const long long kindCode = ReadFieldInt(kind);
    // Example: kind code 4 shows 5轴-摆头-转台; codes 6..10 are accepted but show an empty kind.
    m_kind->setText(kindCode < kKindNames ? QString::fromUtf8(kKinds[kindCode]) : QString());
    m_description->setPlainText(textOf(description));
    return true;
}

int CControllerSetupDlg::runEditor(CControllerEditorDlg& editor)
{
    // The runner hook lets tests answer for the editor; without it the editor runs modally.
    return m_runEditor ? m_runEditor(editor) : editor.exec();
}

void CControllerSetupDlg::OnImport()
{
    // The current directory is set to the app folder before the chooser and again after it.
    platform::SetCurrentDirToAppFolder();
    const QString title = QStringLiteral("导入机床及控制系统");
    const QString filter = QString::fromUtf8(kFilter);
    const QString chosen = m_chooseOpen ? m_chooseOpen(controllerFolder(), title, filter)
                                        : controls::chooseOpenFile(this, title, controllerFolder(), filter);
    // Cancelling the chooser leaves the path, summary and buttons unchanged.
    if (chosen.isEmpty()) {
        return;
    }
    m_path = chosen;
    platform::SetCurrentDirToAppFolder();
    if (!validLength(m_path)) {
        warn(QStringLiteral("无效文件名"));
        return;
    }
    m_pathField->setText(m_path);
    // A failed read keeps the old summary on screen, reports the error and disables Edit and Save
    // As; success enables them again.
    const bool shown = ShowFileInfo(m_path);
    if (!shown) {
        error(QStringLiteral("机床及控制系统文件不存在或损坏"), this);
    }
    enableFileButtons(shown);
}

void CControllerSetupDlg::OnNew()
{
    // An empty path starts the editor blank with the new-definition title; the save chooser hook
    // is passed on so the editor can ask where to save.
    CControllerEditorDlg editor(QString(), QString::fromUtf8(CControllerEditorDlg::kNewTitle), this);
    editor.SetSavePathChooser(m_chooseSave);
    if (runEditor(editor) != QDialog::Accepted) {
        return;
    }
    if (!validLength(editor.SavePath())) {
        warn(QStringLiteral("无效文件名"));
        return;
    }
    // The new file goes where the editor was told to save; m_path, the path field and the summary
    // stay on the current definition.
    if (platform::writeFileAtomically(fsPath(editor.SavePath()), editor.FileText())) {
        warn(QStringLiteral("保存机床及控制系统文件失败"));
    }
}

void CControllerSetupDlg::OnEdit()
{
    // The editor opens the current m_path file.
    CControllerEditorDlg editor(m_path, QString::fromUtf8(CControllerEditorDlg::kEditTitle), this);
    if (runEditor(editor) != QDialog::Accepted) {
        return;
    }
    if (!validLength(m_path)) {
        warn(QStringLiteral("无效文件名"));
        return;
    }
    // The editor's text replaces m_path whole; on success the summary is refreshed from that text
    // rather than by rereading the file, and ShowTextInfo's result is not used.
    if (platform::writeFileAtomically(fsPath(m_path), editor.FileText())) {
        warn(QStringLiteral("保存机床及控制系统文件失败"));
        return;
    }
    ShowTextInfo(editor.FileText());
}

void CControllerSetupDlg::OnSaveAs()
{
    // Save As needs a current file that opens; an empty or missing m_path stops before any chooser
    // appears.
    if (m_path.isEmpty() || !FileExists(m_path)) {
        warn(QStringLiteral("当前机床及控制系统无效"));
        return;
    }
    platform::SetCurrentDirToAppFolder();
    const QString title = QStringLiteral("保存机床及控制系统文件");
    const QString filter = QString::fromUtf8(kFilter);
    QString chosen = m_chooseSave ? m_chooseSave(controllerFolder(), title, filter)
                                  : controls::chooseSaveFile(this, title, controllerFolder(), filter);
    if (chosen.isEmpty()) {
        return;
    }
    if (!validLength(chosen)) {
        warn(QStringLiteral("无效文件名"));
        return;
    }
    platform::SetCurrentDirToAppFolder();
    std::string bytes;
    // Bytes are copied unchanged; if reading fails, the || skips the write, and either failure
    // gives the same warning.
    if (platform::readFile(fsPath(m_path), bytes) || platform::writeFileAtomically(fsPath(chosen), bytes)) {
        warn(QStringLiteral("当前机床及控制系统另存为失败"));
    }
}

void CControllerSetupDlg::OnOK()
{
    // The path field's text takes over from m_path, so a path typed by hand is what OK checks and
    // what Path() returns.
    m_path = m_pathField->text();
    // Exact: on this system two spellings of a path are two files.
    m_changed = m_path != m_storedPath;
    // Changed is set before the checks, so it already reflects the typed path when OK is refused.
    // A bad length only reports the error; a missing file also selects the field's text so it can
    // be retyped.
    if (!validLength(m_path)) {
        error(QStringLiteral("机床及控制系统文件无效，或不存在"), this);
        return;
    }
    if (!FileExists(m_path)) {
        error(QStringLiteral("机床及控制系统文件无效，或不存在"), this);
        m_pathField->setFocus();
        m_pathField->selectAll();
        return;
    }
    accept();
}

}  // namespace nc::ui
