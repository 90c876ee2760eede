/*
 * Edits a numbered tool list held in the caller's vector, changing it in place and keeping it
 * index-aligned with the rows of the list control. New and Edit run the editor callback, store the
 * normalized tool, redraw its row, then warn about a repeated number. Delete, Clear, Up and Down
 * change the vector and the rows together. Import replaces the vector with the importable tools of
 * a chosen .lst file and rebuilds the rows, and Export writes the vector to a chosen file.
 * m_selectedRow tracks the current row and controls Edit and Delete; -1 means no row.
 */
#include "tools/ui/tool_list_dlg.h"

#include "controls/widgets/file_dialogs.h"
#include "controls/widgets/icon_button.h"
#include "controls/widgets/report_lists.h"
#include "controls/widgets/resource_icon.h"
#include "numtext/normalize_number_text.h"
#include "platform/gbk.h"
#include "platform/ui/message_box.h"
#include "tools/import_check.h"
#include "tools/tool_data.h"
#include "tools/ui/tool_holder_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace tools::ui {

namespace {

constexpr int kRowHeight = 18;
constexpr int kFontPixels = 14;
constexpr int kColumns = 5;
constexpr int kUpIcon = 308;
constexpr int kDownIcon = 309;
constexpr int kImportIcon = 317;
constexpr int kExportIcon = 320;
constexpr int kCloseIcon = 307;
// The amount passed to OffsetColor for the active background of the Up and Down buttons.
constexpr int kHoverLighten = 30;
constexpr std::string_view kToolIcon = "Tool.ico";
constexpr const char* kToolListFolder = "ToolList";
// The library name given to the editor for a new numbered tool.
constexpr const char* kNewToolName = "TOOL";
constexpr const char* kFilter = "lst 文件(*.lst)";
constexpr const char* kEmptyList = "刀具列表中没有任何刀具";
constexpr const char* kInvalidFileName = "无效文件名";

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void inform(const char* text, QWidget* owner)
{
    platform::ui::showMessage(QString::fromUtf8(text), QMessageBox::Information, QMessageBox::Ok,
                              QMessageBox::NoButton, owner);
}

bool ask(const char* text, QWidget* owner)
{
    return platform::ui::showMessage(QString::fromUtf8(text), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::NoButton, owner) == QMessageBox::Yes;
}

// The number, diameter and length as the rows show them.
void normalizeShownTexts(ToolRecord& tool)
{
    // Changes the record in place. setRow passes a copy, while OnNew and OnEdit store the
    // normalized texts, so reportDuplicate compares like with like.
    app::NormalizeIntegerText(tool.number);
    app::NormalizeNumberText(tool.toolDims[dim::Diameter]);
    app::NormalizeNumberText(tool.toolDims[dim::Length]);
}

// Every icon button built here has autoDefault off. The text may be empty, as for Up and Down,
// which leaves only the icon and the tooltip.
controls::CIconButton* iconButton(int icon, const char* tip, const char* text, QWidget* parent)
{
    auto* b = new controls::CIconButton(QString::fromUtf8(text), parent);
    b->SetIcon(icon);
    b->setToolTip(QString::fromUtf8(tip));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// m_tools is a reference, so edits made before Close stay in the caller's vector even though Close
// only rejects.
CToolListDlg::CToolListDlg(std::vector<ToolRecord>& tools, ToolPageServices services, ToolListFiles files,
                           QWidget* parent)
    : QDialog(parent), m_tools(tools), m_services(std::move(services)), m_files(std::move(files))
{
    setWindowTitle(QStringLiteral("刀具列表"));
    // The default editor opens an existing tool as a record and a new one as a numbered library
    // tool under "TOOL". Only an accepted dialog yields a tool.
    m_editor = [this](const std::optional<ToolRecord>& tool) -> std::optional<ToolRecord> {
        auto dialog = tool ? CToolHolderDlg::ForRecord(*tool, m_services)
                           : CToolHolderDlg::ForLibrary(kNewToolName, 0, true, m_services);
        if (dialog->exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog->Tool();
    };

    m_list = new controls::CIconListCtrl(this);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(kFontPixels);
    font.setWeight(QFont::Normal);
    m_list->setFont(font);
    m_list->SetRowHeight(kRowHeight);
    m_list->SetIcon(QIcon(QString::fromStdString(resourceFile(m_services, kToolIcon).string())));
    m_list->setColumnCount(kColumns);
    m_list->setHeaderLabels({QStringLiteral("刀具编号"), QStringLiteral("名称"), QStringLiteral("类型"),
                             QStringLiteral("直径"), QStringLiteral("长度")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->FitColumnsToTexts();
    m_list->header()->setDefaultAlignment(Qt::AlignCenter);
    m_list->viewport()->installEventFilter(this);

    // Plain buttons have autoDefault off, so Enter triggers none of them.
    auto plain = [this](const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setAutoDefault(false);
        return b;
    };
    m_new = plain("新建...");
    m_edit = plain("编辑...");
    m_delete = plain("删除");
    m_clear = plain("清除所有");
    m_up = iconButton(kUpIcon, "上移", "", this);
    m_down = iconButton(kDownIcon, "下移", "", this);
    for (controls::CIconButton* b : {m_up, m_down}) {
        b->DrawBorder(true);
        b->OffsetColor(controls::CIconButton::BackActive, kHoverLighten);
    }
    m_import = iconButton(kImportIcon, "从文件导入到列表", "导入", this);
    m_export = iconButton(kExportIcon, "从列表导出到文件", "导出", this);
    m_import->SetFlat(false);
    m_export->SetFlat(false);
    m_close = plain("关闭");
    m_close->setIcon(controls::ResourceIcon(kCloseIcon));
    m_close->setToolTip(QStringLiteral("关闭"));

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {m_new, m_edit, m_delete, m_clear}) {
        side->addWidget(b);
    }
    auto* moves = new QHBoxLayout;
    moves->addWidget(m_up);
    moves->addWidget(m_down);
    side->addLayout(moves);
    side->addStretch();
    side->addWidget(m_import);
    side->addWidget(m_export);
    side->addWidget(m_close);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(side);

    // A null current item is ignored. The code that removes rows resets m_selectedRow and the
    // buttons itself.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item != nullptr) {
            m_selectedRow = m_list->indexOfTopLevelItem(item);
            EnableRowButtons(m_selectedRow);
        }
    });
    connect(m_new, &QPushButton::clicked, this, &CToolListDlg::OnNew);
    connect(m_edit, &QPushButton::clicked, this, &CToolListDlg::OnEdit);
    connect(m_delete, &QPushButton::clicked, this, &CToolListDlg::OnDelete);
    connect(m_clear, &QPushButton::clicked, this, &CToolListDlg::OnClearAll);
    connect(m_up, &QPushButton::clicked, this, &CToolListDlg::OnMoveUp);
    connect(m_down, &QPushButton::clicked, this, &CToolListDlg::OnMoveDown);
    connect(m_import, &QPushButton::clicked, this, &CToolListDlg::OnImport);
    connect(m_export, &QPushButton::clicked, this, &CToolListDlg::OnExport);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    resize(640, 360);
    // Edit and Delete start disabled until a row becomes current.
    EnableRowButtons(-1);
    FillList();
}

CToolListDlg::~CToolListDlg() = default;

QPushButton* CToolListDlg::UpButton() const { return m_up; }
QPushButton* CToolListDlg::DownButton() const { return m_down; }
QPushButton* CToolListDlg::ImportButton() const { return m_import; }
QPushButton* CToolListDlg::ExportButton() const { return m_export; }

// Only Edit and Delete depend on a row here; Up and Down check the row bounds when clicked.
void CToolListDlg::EnableRowButtons(int row)
{
    m_edit->setEnabled(row >= 0);
    m_delete->setEnabled(row >= 0);
}

// Works on a copy so the stored record keeps its own texts. Column 0 holds the number that
// reportDuplicate compares.
void CToolListDlg::setRow(QTreeWidgetItem* item, const ToolRecord& tool)
{
    ToolRecord shown = tool;
    normalizeShownTexts(shown);
    item->setText(0, platform::fromGbk(shown.number));
    item->setText(1, platform::fromGbk(shown.name));
    item->setText(2, fromUtf8(libraryKindName(shown.kind)));
    item->setText(3, QString::fromStdString(shown.toolDims[dim::Diameter]));
    item->setText(4, QString::fromStdString(shown.toolDims[dim::Length]));
    for (int c = 0; c < kColumns; ++c) {
        item->setTextAlignment(c, Qt::AlignCenter);
    }
}

void CToolListDlg::FillList()
{
    // Rebuilds from scratch with one row per tool in vector order, so row i shows m_tools[i].
    m_list->clear();
    for (const ToolRecord& tool : m_tools) {
        auto* item = new QTreeWidgetItem(m_list);
        setRow(item, tool);
    }
}

// A number is shown once per list; a second one is reported, not refused.
void CToolListDlg::reportDuplicate(const std::string& number, int skippedRow)
{
    const QString text = platform::fromGbk(number);
    // Compares shown texts, so both sides are normalized and converted. skippedRow excludes the
    // tool's own row; for example, with three rows before OnNew it is 3, the new last row.
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        if (row != skippedRow && m_list->topLevelItem(row)->text(0) == text) {
            inform("相同刀具编号的刀具重复定义", this);
            return;
        }
    }
}

void CToolListDlg::OnNew()
{
    std::optional<ToolRecord> tool = m_editor(std::nullopt);
    if (!tool) {
        return;
    }
    normalizeShownTexts(*tool);
    // The count before the append is the index the new row receives, and it is passed as the row
    // to skip.
    const int before = m_list->topLevelItemCount();
    m_tools.push_back(*tool);
    auto* item = new QTreeWidgetItem(m_list);
    setRow(item, *tool);
    reportDuplicate(tool->number, before);
}

void CToolListDlg::OnEdit()
{
    // Guards against no selection and against a row index outside the vector.
    if (m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_tools.size())) {
        return;
    }
    const auto at = static_cast<std::size_t>(m_selectedRow);
    std::optional<ToolRecord> tool = m_editor(m_tools[at]);
    if (!tool) {
        return;
    }
    normalizeShownTexts(*tool);
    m_tools[at] = *tool;
    // The row at m_selectedRow belongs to m_tools[at], because both are kept in the same order.
    setRow(m_list->topLevelItem(m_selectedRow), *tool);
    reportDuplicate(tool->number, m_selectedRow);
}

void CToolListDlg::OnDelete()
{
    if (!ask("你确实要删除此刀具吗?", this)) {
        return;
    }
    if (m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_tools.size())) {
        return;
    }
    // The tool and its row are removed at the same index, keeping them aligned. Afterwards no row
    // is selected.
    m_tools.erase(m_tools.begin() + m_selectedRow);
    delete m_list->takeTopLevelItem(m_selectedRow);
    m_selectedRow = -1;
    m_list->clearSelection();
    EnableRowButtons(-1);
}

void CToolListDlg::OnClearAll()
{
    // An empty list only shows a message; no question is asked.
    if (m_list->topLevelItemCount() == 0) {
        inform(kEmptyList, this);
        return;
    }
    if (!ask("你确实要清除刀具列表中所有刀具吗?", this)) {
        return;
    }
    m_list->clear();
    m_tools.clear();
    m_selectedRow = -1;
    EnableRowButtons(-1);
}

// Swaps the tools in the vector and redraws both rows from it; the tree items themselves stay
// where they are.
void CToolListDlg::swapRows(int first, int second)
{
    std::swap(m_tools[static_cast<std::size_t>(first)], m_tools[static_cast<std::size_t>(second)]);
    setRow(m_list->topLevelItem(first), m_tools[static_cast<std::size_t>(first)]);
    setRow(m_list->topLevelItem(second), m_tools[static_cast<std::size_t>(second)]);
}

// row must name an existing row, because the item is used without a null check. Both callers pass
// an index they have already bounded.
void CToolListDlg::selectRow(int row)
{
    m_list->clearSelection();
    m_selectedRow = row;
    m_list->setFocus();
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    m_list->setCurrentItem(item);
    item->setSelected(true);
}

void CToolListDlg::OnMoveUp()
{
    const int rows = m_list->topLevelItemCount();
    const int s = m_selectedRow;
    // Needs a row with one above it. With 3 rows, s = 2 swaps rows 1 and 2 and selects row 1; s =
    // 0 or -1 does nothing.
    if (rows < 2 || s < 1 || s > rows - 1) {
        return;
    }
    swapRows(s - 1, s);
    selectRow(s - 1);
}

void CToolListDlg::OnMoveDown()
{
    const int rows = m_list->topLevelItemCount();
    const int s = m_selectedRow;
    // Needs a row with one below it. With 3 rows, s = 1 swaps rows 1 and 2 and selects row 2; s =
    // 2 is the last row and does nothing.
    if (rows < 2 || s < 0 || s > rows - 2) {
        return;
    }
    swapRows(s, s + 1);
    selectRow(s + 1);
}

// The folder both file choosers start in, under the application folder.
QString CToolListDlg::toolListFolder() const
{
    return QString::fromStdString((m_services.appFolder() / kToolListFolder).string());
}

void CToolListDlg::OnImport()
{
    // An empty path means the chooser was cancelled.
    const QString path = m_files.chooseImport(toolListFolder());
    if (path.isEmpty()) {
        return;
    }
    if (!m_files.validFileName(path)) {
        platform::ui::showMessage(QString::fromUtf8(kInvalidFileName), QMessageBox::NoIcon, QMessageBox::Ok,
                                  QMessageBox::NoButton, this);
        return;
    }
    platform::ui::MessageBoxPrompt prompt;
    std::vector<ToolRecord> read;
    // LoadToolList reports its problems through prompt. A failed read, or a file with no tools,
    // leaves the current list untouched.
    if (!CToolData().LoadToolList(path.toStdString(), read, prompt) || read.empty()) {
        return;
    }
    // The old tools are dropped before filtering, so an import can keep fewer tools than the file
    // holds, or none at all.
    m_tools.clear();
    for (ToolRecord& tool : read) {
        if (IsImportableTool(tool)) {
            m_tools.push_back(std::move(tool));
        }
    }
    FillList();
}

void CToolListDlg::OnExport()
{
    // An empty list is reported before any file dialog opens.
    if (m_tools.empty()) {
        inform(kEmptyList, this);
        return;
    }
    const QString path = m_files.chooseExport(toolListFolder());
    if (path.isEmpty()) {
        return;
    }
    if (!m_files.validFileName(path)) {
        platform::ui::showMessage(QString::fromUtf8(kInvalidFileName), QMessageBox::NoIcon, QMessageBox::Ok,
                                  QMessageBox::NoButton, this);
        return;
    }
    // The writer reports a file it cannot write itself and leaves an old one in place.
    platform::ui::MessageBoxPrompt prompt;
    CToolData().SaveToolList(path.toStdString(), m_tools, prompt);
}

// Clicks on no row clear the selection.
bool CToolListDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_list->itemAt(mouse->position().toPoint()) == nullptr) {
            // clearSelection does not change the current item, so m_selectedRow and the buttons
            // are reset here directly.
            m_selectedRow = -1;
            m_list->clearSelection();
            EnableRowButtons(-1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Builds the file hooks used by the dialog. Both choosers open parentless file dialogs in the
// given folder, filtered to .lst, and validFileName is the caller's own check.
ToolListFiles toolListFileDialogs(std::function<bool(const QString& path)> validFileName)
{
    ToolListFiles files;
    files.chooseImport = [](const QString& folder) {
        return controls::chooseOpenFile(nullptr, QStringLiteral("导入刀具列表"), folder, QString::fromUtf8(kFilter));
    };
    files.chooseExport = [](const QString& folder) {
        // The overwrite question is the dialog's own.
        return controls::chooseSaveFile(nullptr, QStringLiteral("导出刀具列表"), folder, QString::fromUtf8(kFilter),
                                        QStringLiteral("lst"));
    };
    files.validFileName = std::move(validFileName);
    return files;
}

}  // namespace tools::ui
