/*
 * Shows the tool library file as a filterable list, with the selected entry's tool and holder on
 * two read-only tabs. fillList reads the file and adds one row per entry whose kind passes the
 * combo filter. select() keeps m_selectedName, both tabs and the buttons in step with the current
 * row. In management mode, add, modify and delete run the editor or ask first, then write the
 * file, and change the list only after the write succeeded. In selection mode only OK or a double
 * click on a row accepts, and libraryChooser wraps the dialog as the chooser for the
 * tool-and-holder dialog.
 */
#include "tools/ui/tool_library_dlg.h"

#include "controls/widgets/flat_tab_ctrl.h"
#include "controls/widgets/report_lists.h"
#include "numtext/normalize_number_text.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/ui/message_box.h"
#include "tools/library_sections.h"
#include "tools/tool_data.h"
#include "tools/tool_library.h"
#include "tools/ui/holder_def_dlg.h"
#include "tools/ui/tool_def_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tools::ui {

namespace {

constexpr int kAllTypes = 0;
constexpr int kRowHeight = 18;
constexpr int kFontPixels = 14;
constexpr int kColumns = 4;
constexpr std::string_view kToolIcon = "Tool.ico";
// The name handed to the editor in mode 0 for a new entry.
constexpr const char* kNewEntryName = "TOOL";

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The text is taken by value, so normalizing it leaves the caller's summary unchanged.
QString normalized(std::string text)
{
    app::NormalizeNumberText(text);
    return QString::fromStdString(text);
}

QPushButton* button(const char* text, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

CToolLibraryDlg::CToolLibraryDlg(Mode mode, ToolPageServices services, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_services(std::move(services))
{
    setWindowTitle(QStringLiteral("刀具库"));
    // The default editor opens the tool-and-holder dialog as a non-numbered library editor and
    // returns its tool only when accepted. SetToolEditor replaces it.
    m_editor = [this](const std::string& libraryName, std::uint8_t editMode) -> std::optional<ToolRecord> {
        auto dialog = CToolHolderDlg::ForLibrary(libraryName, editMode, false, m_services);
        if (dialog->exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog->Tool();
    };

    m_filter = new QComboBox(this);
    m_filter->addItem(QStringLiteral("全部类型"));
    // Index 0 is "全部类型", followed by one item per kind from Cylinder through Chamfer in order.
    // fillList maps the index back to a kind by that order.
    for (int k = kind::Cylinder; k <= kind::Chamfer; ++k) {
        m_filter->addItem(fromUtf8(simulatorKindName(k)));
    }
    m_filter->setCurrentIndex(kAllTypes);

    m_list = new controls::CIconListCtrl(this);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(kFontPixels);
    font.setWeight(QFont::Normal);
    m_list->setFont(font);
    m_list->SetRowHeight(kRowHeight);
    m_list->SetIcon(QIcon(QString::fromStdString(resourceFile(m_services, kToolIcon).string())));
    m_list->setColumnCount(kColumns);
    m_list->setHeaderLabels({QStringLiteral("刀具名称"), QStringLiteral("类型"), QStringLiteral("直径"),
                             QStringLiteral("长度")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->FitColumnsToTexts();
    m_list->header()->setDefaultAlignment(Qt::AlignCenter);
    // The viewport filter lets eventFilter see clicks that land on empty space below or between
    // rows.
    m_list->viewport()->installEventFilter(this);

    m_tabs = new controls::CFlatTabCtrl(this);
    m_toolTab = new CToolDefPage(m_services);
    m_holderTab = new CHolderDefDlg(m_services);
    m_tabs->addTab(m_toolTab, QStringLiteral("刀具"));
    m_tabs->addTab(m_holderTab, QStringLiteral("夹头"));

    m_add = button("添加...", this);
    m_modify = button("修改...", this);
    m_delete = button("删除", this);
    m_ok = button("确定", this);
    m_cancel = button("取消", this);
    // In selection mode OK stays disabled until select() finds a row. Management mode has no OK,
    // turns Cancel into "关闭", and keeps Modify and Delete disabled until a row is selected.
    if (m_mode == Selection) {
        m_add->hide();
        m_modify->hide();
        m_delete->hide();
        m_ok->setEnabled(false);
    } else {
        m_ok->hide();
        m_cancel->setText(QStringLiteral("关闭"));
        m_modify->setEnabled(false);
        m_delete->setEnabled(false);
    }

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("过滤："), this));
    filterRow->addWidget(m_filter, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(filterRow);
    left->addWidget(m_list, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("刀具参数："), this));
    right->addWidget(m_tabs, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {m_add, m_modify, m_delete, m_ok, m_cancel}) {
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(m_filter, &QComboBox::activated, this, &CToolLibraryDlg::OnFilterChange);
    // A null item is ignored here. The code that removes rows calls select(-1) itself.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item != nullptr) {
            m_currentRow = m_list->indexOfTopLevelItem(item);
            select(m_currentRow);
        }
    });
    // A double click accepts only in selection mode and only with a selected name; in management
    // mode it does nothing.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_mode == Selection && !m_selectedName.empty()) {
            accept();
        }
    });
    connect(m_add, &QPushButton::clicked, this, &CToolLibraryDlg::OnAdd);
    connect(m_modify, &QPushButton::clicked, this, &CToolLibraryDlg::OnModify);
    connect(m_delete, &QPushButton::clicked, this, &CToolLibraryDlg::OnDelete);
    // OK checks the name before accepting, so the dialog never closes as accepted with an empty
    // SelectedName through this button.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (!m_selectedName.empty()) {
            accept();
        }
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(720, 420);
    // The list is filled last, because fillList reads the filter's current index.
    fillList();
}

CToolLibraryDlg::~CToolLibraryDlg() = default;

void CToolLibraryDlg::reportFileError()
{
    platform::ui::showMessage(fromUtf8(kToolLibraryFileError), QMessageBox::NoIcon, QMessageBox::Ok,
                              QMessageBox::NoButton, this);
}

// Section names are GBK bytes and are shown converted; select() converts the shown text back with
// toGbk to recover the section name.
void CToolLibraryDlg::setRow(QTreeWidgetItem* item, const std::string& name, const ToolSummary& summary)
{
    item->setText(0, platform::fromGbk(name));
    item->setText(1, fromUtf8(libraryKindName(summary.kind)));
    item->setText(2, normalized(summary.diameter));
    item->setText(3, normalized(summary.length));
    for (int c = 0; c < kColumns; ++c) {
        item->setTextAlignment(c, Qt::AlignCenter);
    }
}

void CToolLibraryDlg::fillList()
{
    std::string bytes;
    // readFile yields a value that tests true on failure. The error is then reported and no rows
    // are added.
    if (platform::readFile(libraryFile(m_services), bytes)) {
        reportFileError();
        return;
    }
    const int filter = m_filter->currentIndex();
    QList<QTreeWidgetItem*> items;
    for (const LibraryRow& row : listLibrary(bytes)) {
        // Index 0 keeps every row. Otherwise a row stays only when its kind plus one equals the
        // index; for example, index 3 keeps rows of kind 2.
        if (filter != kAllTypes && filter != row.summary.kind + 1) {
            continue;
        }
        auto* item = new QTreeWidgetItem;
        setRow(item, row.name, row.summary);
        items.push_back(item);
    }
    m_list->addTopLevelItems(items);
}

void CToolLibraryDlg::select(int row)
{
    // A row of -1, or one past the end, gives no item. Then the name becomes empty, both tabs are
    // shown the empty name, and OK, Modify and Delete are disabled.
    QTreeWidgetItem* item = row >= 0 ? m_list->topLevelItem(row) : nullptr;
    m_selectedName = item != nullptr ? platform::toGbk(item->text(0)) : std::string();
    m_toolTab->ShowTool(m_selectedName);
    m_holderTab->ShowTool(m_selectedName);
    const bool selected = item != nullptr;
    m_ok->setEnabled(selected);
    m_modify->setEnabled(selected);
    m_delete->setEnabled(selected);
    if (!selected) {
        m_list->clearSelection();
    }
}

// setCurrentItem may already reach select() through currentItemChanged. The explicit call covers
// an item that was already current, so the name, tabs and buttons always match.
void CToolLibraryDlg::markCurrent(QTreeWidgetItem* item)
{
    m_currentRow = m_list->indexOfTopLevelItem(item);
    m_list->setCurrentItem(item);
    item->setSelected(true);
    select(m_currentRow);
    m_list->setFocus();
}

// Clicks on no row clear the selection; a double click there also returns nothing.
bool CToolLibraryDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only presses and double clicks on empty space are consumed. Returning true keeps the
        // tree from acting on them.
        if (m_list->itemAt(mouse->position().toPoint()) == nullptr) {
            select(-1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CToolLibraryDlg::OnAdd()
{
    // The file is written before the row is added, so a failed write leaves the list unchanged.
    // The new row is appended whatever the current filter is.
    std::optional<ToolRecord> tool = m_editor(kNewEntryName, 0);
    if (!tool) {
        m_list->setFocus();
        return;
    }
    CToolData data;
    if (data.SaveToIni(*tool, libraryFile(m_services))) {
        reportFileError();
        return;
    }
    auto* item = new QTreeWidgetItem;
    setRow(item, tool->name, {tool->kind, tool->toolDims[dim::Diameter], tool->toolDims[dim::Length]});
    m_list->addTopLevelItem(item);
    markCurrent(item);
}

void CToolLibraryDlg::OnModify()
{
    // m_currentRow indexes the shown rows. A value of -1, or one that no longer names a row,
    // yields no item and nothing happens.
    QTreeWidgetItem* item = m_list->topLevelItem(m_currentRow);
    if (item == nullptr) {
        return;
    }
    const std::string oldName = platform::toGbk(item->text(0));
    m_selectedName = oldName;
    std::optional<ToolRecord> tool = m_editor(oldName, 1);
    if (!tool) {
        m_list->setFocus();
        return;
    }
    const auto file = libraryFile(m_services);
    // A changed name first renames the section in the file, and only then is the tool saved.
    // Either failure is reported and leaves the row text as it was.
    if (tool->name != oldName && renameLibrarySection(file, oldName, tool->name)) {
        reportFileError();
        return;
    }
    CToolData data;
    if (data.SaveToIni(*tool, file)) {
        reportFileError();
        return;
    }
    setRow(item, tool->name, {tool->kind, tool->toolDims[dim::Diameter], tool->toolDims[dim::Length]});
    markCurrent(item);
}

void CToolLibraryDlg::OnDelete()
{
    QTreeWidgetItem* item = m_list->topLevelItem(m_currentRow);
    if (item == nullptr) {
        return;
    }
    m_selectedName = platform::toGbk(item->text(0));
    if (platform::ui::showMessage(QStringLiteral("你确定要从刀库中删除此刀具吗?"), QMessageBox::Question,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, this) != QMessageBox::Yes) {
        m_list->setFocus();
        return;
    }
    const auto file = libraryFile(m_services);
    std::error_code ec;
    // Load and save share one error code. A failed load skips both the removal and the save, and
    // any failure keeps the row in the list.
    platform::IniFile ini = platform::IniFile::load(file, &ec);
    if (!ec) {
        ini.removeSection(m_selectedName);
        ec = ini.save(file);
    }
    if (ec) {
        reportFileError();
        return;
    }
    // The row goes only after the file was written. The selection is then reset to none, disabling
    // the row buttons.
    delete item;
    m_currentRow = -1;
    select(-1);
}

// Connected to activated, so only a user's choice rebuilds the list. The selection is dropped
// before clearing so no stale row index survives, and the file is read again.
void CToolLibraryDlg::OnFilterChange()
{
    m_currentRow = -1;
    select(-1);
    m_list->clear();
    fillList();
}

// Each call runs a new modal selection dialog with the captured services. It returns the selected
// section name, or none when the dialog was not accepted.
LibraryChooser libraryChooser(ToolPageServices services)
{
    return [services]() -> std::optional<std::string> {
        CToolLibraryDlg dialog(CToolLibraryDlg::Selection, services);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.SelectedName();
    };
}

}  // namespace tools::ui
