/*
 * Implements the program manager dialog: a list of program rows (path, line count, tool, and a
 * status cell holding the row's key) beside Add, Delete, OK and Cancel and two totals. It edits
 * its own copy of the entries, and rows are matched back to entries by FindEntryForRow through
 * path, tool text and key, so the order of rows and the order of m_Entries can differ. An add runs
 * on ProgramAddJob: AddProgramFile locks the list and starts it, OnProgramRead inserts a row with
 * a bar and a cancel button, and OnProgramAdded or OnAddFailed remove them before endAdd unlocks.
 * While m_Adding is set, adding, deleting, tool edits, OK and Cancel are refused; accept reorders
 * the entries by row and reject drops them.
 */
#include "cutting/dialogs/program_manager_dlg.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/file_dialogs.h"
#include "controls/widgets/own_ok_button.h"
#include "controls/widgets/report_lists.h"
#include "docview/simulation_messages.h"
#include "platform/gbk.h"
#include "platform/ui/message_box.h"
#include "tools/ui/tool_holder_dlg.h"
#include "zmap/tool_shape.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTreeWidgetItem>

#include <algorithm>

namespace cutting::dialogs {

namespace {

// Client size and places, in pixels, of the dialog as it opens.
constexpr QSize kDialogSize{640, 360};
constexpr int kMargin = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 6;
constexpr int kLabelHeight = 20;
constexpr int kCountLabelWidth = 60;
constexpr int kLinesLabelWidth = 84;

constexpr int kRowHeight = 18;
constexpr int kListFontPixels = 14;
constexpr int kRowButtonFontPixels = 12;
constexpr const char* kListFontFamily = "宋体";
constexpr QRgb kBarColour = qRgb(0, 200, 0);
// Between the row's progress bar and its 取消.
constexpr int kRowControlGap = 5;

// Without a saved layout the first three columns take 5/16, 5/32 and 5/32 of the list.
constexpr int kPathColumnSixteenths = 5;
constexpr int kNarrowColumnThirtySeconds = 5;

// Column indices both for the tree's columns and for reading item texts back.
enum Column { kPathColumn = 0, kLinesColumn = 1, kToolColumn = 2, kStatusColumn = 3, kColumnCount = 4 };

constexpr const char* kProgramIcon = "Procedure.ico";
constexpr const char* kToolIcon = "Tool.ico";
constexpr const char* kDoneIcon = "Ok.ico";

constexpr const char* kOpenFilter = "nc 文件(*.nc);;txt 文件(*.txt);;All Files(*)";
// The longest path an add accepts, in characters.
constexpr qsizetype kMaxPathLength = 254;

constexpr const char* kInvalidFileName = "无效文件名";
constexpr const char* kDeleteQuestion = "你确定要删除此程序吗?";
constexpr const char* kStillAdding = "必须先取消添加程序操作";

// Every Chinese text here is stored as UTF-8 and converted through this.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// Joins section and entry with a slash, which QSettings reads as a group path.
QString settingsKey(const char* entry)
{
    return text(CProgramManagerDlg::kSettingsSection) + QLatin1Char('/') + text(entry);
}

// The row's identity: the address of the entry's item array, which no two programs
// share unless one entry was copied from the other. A program that cuts nothing offers no
// item array; its records' owner tells it apart instead.
QString statusKey(const zmap::ProgramEntry& entry)
{
    const void* records = entry.m_Records.items.data();
    if (records == nullptr) {
        records = entry.m_RecordsOwner.get();
    }
    // The address printed with %p is the text the status column holds and FindEntryForRow
    // compares.
    return QString::asprintf("%p", records);
}

// Entries keep their paths in GBK, as the cutting view keeps the editor's.
QString pathText(const zmap::ProgramEntry& entry) { return platform::fromGbk(entry.m_Path); }
QString toolText(const tools::ToolRecord& tool) { return platform::fromGbk(tool.name); }

QString chooseProgramFile(QWidget* parent)
{
    return controls::chooseOpenFile(parent, QString(), QString(), text(kOpenFilter));
}

// No tool unless the dialog is accepted; the tool it returns is not checked here, which
// EditProgramTool does.
std::optional<tools::ToolRecord> editWithToolDialog(const tools::ToolRecord& tool,
                                                    const tools::ui::ToolPageServices& services)
{
    const auto dialog = tools::ui::CToolHolderDlg::ForRecord(tool, services);
    if (dialog->exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog->Tool();
}

QIcon resourceIcon(const tools::ui::ToolPageServices& services, const char* name)
{
    // Without an application folder the icon is empty.
    if (!services.appFolder) {
        return {};
    }
    return QIcon(QString::fromStdString(tools::ui::resourceFile(services, name).string()));
}

// "a,b,c": the three widths, or none.
std::optional<std::array<int, 3>> parseWidths(const QString& value)
{
    const QStringList parts = value.split(QLatin1Char(','));
    // Fewer than three parts gives no widths; parts past the third are ignored. For example "120,
    // 60,60" gives 120, 60 and 60, since each part is trimmed, while "120,x,60" gives none.
    if (parts.size() < 3) {
        return std::nullopt;
    }
    std::array<int, 3> widths{};
    for (std::size_t i = 0; i < widths.size(); ++i) {
        bool ok = false;
        widths[i] = parts[static_cast<qsizetype>(i)].trimmed().toInt(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    return widths;
}

}  // namespace

CProgramManagerDlg::CProgramManagerDlg(std::vector<zmap::ProgramEntry> entries, ProgramManagerSetup setup,
                                       QWidget* parent)
    : CAnchorDialog(parent), m_Entries(std::move(entries)), m_setup(std::move(setup)),
      m_chooseFile(chooseProgramFile),
      m_editTool([services = m_setup.toolServices](const tools::ToolRecord& tool) {
          return editWithToolDialog(tool, services);
      })
{
    setWindowTitle(QStringLiteral("程序管理器"));
    layOut();

    QFont listFont(text(kListFontFamily));
    listFont.setPixelSize(kListFontPixels);
    listFont.setWeight(QFont::Normal);
    m_List->setFont(listFont);
    m_List->SetRowHeight(kRowHeight);
    m_List->SetProgramIcon(resourceIcon(m_setup.toolServices, kProgramIcon));
    m_List->SetToolIcon(resourceIcon(m_setup.toolServices, kToolIcon));
    m_List->SetDoneIcon(resourceIcon(m_setup.toolServices, kDoneIcon));
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setColumnCount(kColumnCount);
    m_List->setHeaderLabels({QStringLiteral("程序"), QStringLiteral("程序行数"), QStringLiteral("刀具"),
                             QStringLiteral("状态")});
    // The default widths derive from the list's width, so this needs the geometry layOut set; it
    // runs before the rows are filled.
    LoadListLayout();
    FillList();

    connect(m_List, &controls::CDragCheckListCtrl::currentRowReported, this, &CProgramManagerDlg::OnRowSelected);
    // The viewport gets the filter because it receives the list's mouse events, including the
    // double-clicks used for tool editing.
    m_List->viewport()->installEventFilter(this);
    connect(m_addButton, &QPushButton::clicked, this, &CProgramManagerDlg::AddProgram);
    connect(m_deleteButton, &QPushButton::clicked, this, &CProgramManagerDlg::OnDelete);
    connect(m_cancelButton, &QPushButton::clicked, this, &CProgramManagerDlg::reject);
    controls::UseOwnOkButton(*this, *m_okButton);

    // No row is selected at start, so Delete starts disabled.
    m_SelectedRow = -1;
    m_deleteButton->setEnabled(false);
    EnableSaveRestore(text(kSettingsSection), text(kPlacementEntry));
}

CProgramManagerDlg::~CProgramManagerDlg() = default;

controls::CCaptionProgressCtrl* CProgramManagerDlg::RowProgress() const { return m_Progress; }
QPushButton* CProgramManagerDlg::RowCancelButton() const { return m_CancelButton; }

// Places everything for the opening size; the anchors then move it on resize. With 640 by 360:
// buttons at x 558, the list's right limit 551, labels at y 333, OK at y 299 and Cancel at y 329.
void CProgramManagerDlg::layOut()
{
    resize(kDialogSize);
    const int w = kDialogSize.width();
    const int h = kDialogSize.height();
    const int buttonLeft = w - kMargin - kButtonWidth;
    const int listRight = buttonLeft - kMargin;
    const int labelTop = h - kMargin - kLabelHeight;

    m_List = new controls::CDragCheckListCtrl(this);
    // A QRect from two points includes both corners, hence the -1: the list spans x 7 to 550 and y
    // 7 to 325.
    m_List->setGeometry(QRect(QPoint(kMargin, kMargin), QPoint(listRight - 1, labelTop - kMargin - 1)));

    const auto button = [this, buttonLeft](const char* label, int top) {
        auto* b = new QPushButton(text(label), this);
        b->setGeometry(buttonLeft, top, kButtonWidth, kButtonHeight);
        return b;
    };
    m_addButton = button("添加...", kMargin);
    m_deleteButton = button("删除", kMargin + kButtonHeight + kButtonGap);
    m_cancelButton = button("取消", h - kMargin - kButtonHeight);
    m_okButton = button("确定", h - kMargin - 2 * kButtonHeight - kButtonGap);

    const auto label = [this, labelTop](const QString& shown, int left, int width) {
        auto* l = new QLabel(shown, this);
        l->setGeometry(left, labelTop, width, kLabelHeight);
        return l;
    };
    // The totals split the list's width at its middle: with 551 the count text gets 201 pixels at
    // x 67 and the lines text 192 pixels at x 359.
    const int middle = listRight / 2;
    QLabel* countLabel = label(QStringLiteral("程序数："), kMargin, kCountLabelWidth);
    m_countText = label(QString(), kMargin + kCountLabelWidth, middle - kMargin - kCountLabelWidth - kMargin);
    QLabel* linesLabel = label(QStringLiteral("程序总行数："), middle, kLinesLabelWidth);
    m_linesText = label(QString(), middle + kLinesLabelWidth, listRight - middle - kLinesLabelWidth);

    using namespace controls;
    // The list stretches with the dialog, the buttons keep to the right edge and the two totals
    // split at the bottom center.
    AddAnchor(m_List, kAnchorTopLeft, kAnchorBottomRight);
    AddAnchor(m_addButton, kAnchorTopRight);
    AddAnchor(m_deleteButton, kAnchorTopRight);
    AddAnchor(m_okButton, kAnchorBottomRight);
    AddAnchor(m_cancelButton, kAnchorBottomRight);
    AddAnchor(countLabel, kAnchorBottomLeft);
    AddAnchor(m_countText, kAnchorBottomLeft, kAnchorBottomCenter);
    AddAnchor(linesLabel, kAnchorBottomCenter);
    AddAnchor(m_linesText, kAnchorBottomCenter, kAnchorBottomRight);
}

void CProgramManagerDlg::LoadListLayout()
{
    // Polishing applies the style first, so the width and frame are those the list will have.
    m_List->ensurePolished();
    const int client = m_List->width() - 2 * m_List->frameWidth();
    // With a client width of 400 the defaults are 125, 62 and 62 pixels, which leaves 151 for the
    // status column.
    std::array<int, 3> widths{client * kPathColumnSixteenths / 16, client * kNarrowColumnThirtySeconds / 32,
                              client * kNarrowColumnThirtySeconds / 32};
    // A saved layout replaces all three defaults; only the first three widths are ever saved.
    if (const auto saved = parseWidths(QSettings().value(settingsKey(kListLayoutEntry)).toString())) {
        widths = *saved;
    }
    int used = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        m_List->setColumnWidth(static_cast<int>(i), widths[i]);
        used += widths[i];
    }
    // The status column takes what is left, and 0 when saved widths already exceed the client
    // width.
    m_List->setColumnWidth(kStatusColumn, std::max(0, client - used));
}

void CProgramManagerDlg::SaveListLayout() const
{
    QSettings().setValue(settingsKey(kListLayoutEntry), QStringLiteral("%1,%2,%3")
                                                            .arg(m_List->columnWidth(kPathColumn))
                                                            .arg(m_List->columnWidth(kLinesColumn))
                                                            .arg(m_List->columnWidth(kToolColumn)));
}

void CProgramManagerDlg::hideEvent(QHideEvent* event)
{
    // Hides the window system makes on its own do not save; closing through accept or reject hides
    // the dialog non-spontaneously and saves.
    if (!event->spontaneous()) {
        SaveListLayout();
    }
    CAnchorDialog::hideEvent(event);
}

void CProgramManagerDlg::setRowTexts(QTreeWidgetItem& item, const zmap::ProgramEntry& entry) const
{
    item.setText(kPathColumn, pathText(entry));
    item.setText(kLinesColumn, QString::number(entry.m_LineCount));
    item.setText(kToolColumn, toolText(entry.m_Tool));
    // The status column holds the key, not a status text, so FindEntryForRow can tell apart rows
    // with the same path and tool.
    item.setText(kStatusColumn, statusKey(entry));
}

// Rows follow m_Entries' order, and the line total is counted again from zero.
void CProgramManagerDlg::FillList()
{
    m_List->clear();
    m_TotalLines = 0;
    for (const zmap::ProgramEntry& entry : m_Entries) {
        setRowTexts(*new QTreeWidgetItem(m_List), entry);
        m_TotalLines += entry.m_LineCount;
    }
    updateTotals();
}

void CProgramManagerDlg::updateTotals()
{
    m_countText->setText(QString::number(m_List->topLevelItemCount()));
    m_linesText->setText(QString::number(m_TotalLines));
}

// Gives the index of the first entry whose path, tool and key texts all match the row, or -1 for a
// missing item or no match, as for the row being added, which has only its path text.
int CProgramManagerDlg::FindEntryForRow(int row) const
{
    const QTreeWidgetItem* item = m_List->topLevelItem(row);
    if (item == nullptr) {
        return -1;
    }
    const QString path = item->text(kPathColumn);
    const QString tool = item->text(kToolColumn);
    const QString key = item->text(kStatusColumn);
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        const zmap::ProgramEntry& entry = m_Entries[i];
        if (pathText(entry) == path && toolText(entry.m_Tool) == tool && statusKey(entry) == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CProgramManagerDlg::OnRowSelected(int row)
{
    // A negative row means no current row and disables Delete.
    m_SelectedRow = row;
    m_deleteButton->setEnabled(row >= 0);
}

void CProgramManagerDlg::AddProgram()
{
    if (m_Adding) {
        return;
    }
    // A cancelled file dialog gives an empty path and adds nothing.
    const QString path = m_chooseFile(this);
    if (!path.isEmpty()) {
        AddProgramFile(path);
    }
}

void CProgramManagerDlg::AddProgramFile(const QString& path)
{
    if (m_Adding) {
        return;
    }
    // For example a 255-character path is refused with a message and no add starts.
    if (path.isEmpty() || path.size() > kMaxPathLength) {
        platform::ui::showMessage(text(kInvalidFileName), QMessageBox::Critical);
        return;
    }
    // m_Adding is set before the job starts, so every other action is refused until endAdd clears
    // it; m_NewPath gives the row its text once the file is read.
    m_Adding = true;
    m_NewPath = path;
    m_List->SetLocked(true);
    // The file is opened through the local 8-bit encoding of the path, while the entry keeps the
    // path in GBK.
    ProgramAddRequest request{std::filesystem::path(QFile::encodeName(path).toStdString()), platform::toGbk(path),
                              m_setup.tool};
    ProgramAddEvents events;
    events.read = [this](unsigned lineCount) { OnProgramRead(lineCount); };
    events.range = [this](std::int64_t total) {
        if (m_Progress) {
            // The bar takes int, so larger totals are clamped to INT_MAX; the null check covers
            // reports with no bar in place.
            m_Progress->SetRange(0, static_cast<int>(std::min<std::int64_t>(total, INT_MAX)));
        }
    };
    events.position = [this](std::int64_t position) {
        if (m_Progress) {
            m_Progress->SetPos(static_cast<int>(std::min<std::int64_t>(position, INT_MAX)));
        }
    };
    events.finished = [this](zmap::ProgramEntry entry) { OnProgramAdded(std::move(entry)); };
    events.failed = [this](bool rowShown) { OnAddFailed(rowShown); };
    m_job.Start(std::move(request), m_setup.run, std::move(events));
}

void CProgramManagerDlg::OnProgramRead(unsigned)
{
    const int rows = m_List->topLevelItemCount();
    // With 5 rows and row 2 selected the new row goes in at 3; with no row selected it goes at the
    // end, index 5.
    m_selectNewRow = m_SelectedRow >= 0 && m_SelectedRow < rows;
    const int at = m_selectNewRow ? m_SelectedRow + 1 : rows;
    m_newRow = new QTreeWidgetItem(QStringList{m_NewPath});
    m_List->insertTopLevelItem(at, m_newRow);

    // The bar and 取消 cover the status cell while the program is interpreted.
    auto* cell = new QWidget;
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kRowControlGap);
    m_Progress = new controls::CCaptionProgressCtrl(cell);
    m_Progress->SetBarColor(QColor(kBarColour));
    // The bar's background follows the list's alternating rows: even rows take the base colour,
    // odd rows the alternate fill, so a row at 3 gets the alternate fill.
    m_Progress->SetBkColor(at % 2 == 0 ? m_List->palette().color(QPalette::Base) : QColor(controls::kAlternateFill));
    m_CancelButton = new QPushButton(QStringLiteral("取消"), cell);
    QFont buttonFont(text(kListFontFamily));
    buttonFont.setPixelSize(kRowButtonFontPixels);
    buttonFont.setWeight(QFont::Normal);
    m_CancelButton->setFont(buttonFont);
    // Without auto-default the button never becomes the dialog's default, so Enter does not stop
    // the run.
    m_CancelButton->setAutoDefault(false);
    // Twice the row height, 36 pixels.
    m_CancelButton->setFixedWidth(2 * kRowHeight);
    row->addWidget(m_Progress, 1);
    row->addWidget(m_CancelButton);
    connect(m_CancelButton, &QPushButton::clicked, this, &CProgramManagerDlg::StopInterpretation);
    m_List->setItemWidget(m_newRow, kStatusColumn, cell);
}

void CProgramManagerDlg::removeRowControls()
{
    if (m_newRow != nullptr) {
        // Taking the widget off the cell also deletes it, with the bar and the cancel button
        // inside it.
        m_List->removeItemWidget(m_newRow, kStatusColumn);
    }
}

void CProgramManagerDlg::OnProgramAdded(zmap::ProgramEntry entry)
{
    // The run ended before it saw the row's 取消, which was pressed while the row still
    // offered it: the program is not added, and its records go with the entry here.
    if (m_job.StopAsked()) {
        OnAddFailed(true);
        return;
    }
    removeRowControls();
    // The entry is stored first, and the row texts come from the stored copy, so the row's key is
    // that of the entry in m_Entries.
    m_TotalLines += entry.m_LineCount;
    m_Entries.push_back(std::move(entry));
    setRowTexts(*m_newRow, m_Entries.back());
    updateTotals();
    // With a row selected, the new row becomes current and selected, which also keeps Delete
    // enabled.
    if (m_SelectedRow >= 0 && m_SelectedRow < m_List->topLevelItemCount()) {
        m_List->setCurrentItem(m_newRow);
        m_List->setFocus();
        OnRowSelected(m_List->indexOfTopLevelItem(m_newRow));
    }
    endAdd();
}

void CProgramManagerDlg::OnAddFailed(bool rowShown)
{
    // Without rowShown no row was inserted, so there is only the add state to end; deleting the
    // item takes it out of the tree.
    if (rowShown) {
        removeRowControls();
        delete m_newRow;
    }
    endAdd();
}

// Clears the add state: the row pointer, the list's lock and m_Adding, which let the other actions
// run again.
void CProgramManagerDlg::endAdd()
{
    m_newRow = nullptr;
    m_List->SetLocked(false);
    m_Adding = false;
}

// Only asks; the job still ends through finished or failed.
void CProgramManagerDlg::StopInterpretation() { m_job.Stop(); }

void CProgramManagerDlg::OnDelete()
{
    if (m_Adding) {
        return;
    }
    const int rows = m_List->topLevelItemCount();
    // Besides the row, the index must lie within m_Entries, which rules out a row with no entry
    // yet.
    if (m_SelectedRow < 0 || m_SelectedRow >= rows || m_SelectedRow >= static_cast<int>(m_Entries.size())) {
        return;
    }
    if (platform::ui::showMessage(text(kDeleteQuestion), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::NoButton, this) != QMessageBox::Yes) {
        return;
    }
    QTreeWidgetItem* item = m_List->topLevelItem(m_SelectedRow);
    // A row that is current but no longer selected is kept.
    if (!item->isSelected()) {
        return;
    }
    const int i = FindEntryForRow(m_SelectedRow);
    if (i < 0) {
        return;
    }
    const unsigned lines = m_Entries[static_cast<std::size_t>(i)].m_LineCount;
    // The total is unsigned, so the subtraction is clamped at 0.
    m_TotalLines = lines < m_TotalLines ? m_TotalLines - lines : 0;
    // The working copy's share goes: a program added here is freed now, one of the given
    // list when the caller gives its list up for the result.
    m_Entries.erase(m_Entries.begin() + i);
    delete item;

    const int left = m_List->topLevelItemCount();
    // The selection stays at the same index, or moves to the new last row: deleting row 3 of 4
    // leaves 3 rows and selects row 2.
    m_SelectedRow = left == 0 ? -1 : std::min(m_SelectedRow, left - 1);
    if (m_SelectedRow >= 0) {
        m_List->setCurrentItem(m_List->topLevelItem(m_SelectedRow));
        m_List->setFocus();
    }
    m_deleteButton->setEnabled(m_SelectedRow >= 0);
    updateTotals();
}

bool CProgramManagerDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_List->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            OnListDblClk(mouse->position().toPoint());
        }
    }
    // The event always passes on, so the list still handles the double-click itself.
    return CAnchorDialog::eventFilter(watched, event);
}

void CProgramManagerDlg::OnListDblClk(QPoint position)
{
    const QModelIndex hit = m_List->indexAt(position);
    if (!hit.isValid() || hit.column() != kToolColumn || m_Adding) {
        return;
    }
    // Only a double-click on the tool cell of the row already selected edits the tool.
    if (hit.row() == m_SelectedRow) {
        EditProgramTool(hit.row());
    }
}

void CProgramManagerDlg::EditProgramTool(int row)
{
    if (m_Adding || row < 0 || row >= m_List->topLevelItemCount() || row >= static_cast<int>(m_Entries.size())) {
        return;
    }
    const int i = FindEntryForRow(row);
    if (i < 0) {
        return;
    }
    const std::optional<tools::ToolRecord> edited = m_editTool(m_Entries[static_cast<std::size_t>(i)].m_Tool);
    if (!edited) {
        return;
    }
    // A tool whose shape fails the check is refused with its message, and the entry keeps its
    // former tool.
    if (const auto error = zmap::toolShapeError(zmap::toolShapeFromRecord(*edited))) {
        platform::ui::showMessage(QString::fromUtf8(error->data(), static_cast<qsizetype>(error->size())),
                                  QMessageBox::Critical);
        return;
    }
    m_Entries[static_cast<std::size_t>(i)].m_Tool = *edited;
    m_List->topLevelItem(row)->setText(kToolColumn, toolText(*edited));
}

void CProgramManagerDlg::refuseWhileAdding()
{
    platform::ui::showMessage(text(kStillAdding), QMessageBox::Warning, QMessageBox::Ok, QMessageBox::NoButton, this);
}

void CProgramManagerDlg::accept()
{
    if (m_Adding) {
        refuseWhileAdding();
        return;
    }
    // With a cut already made, answering anything but Yes keeps the dialog open with nothing
    // changed.
    if (m_setup.hasCut && platform::ui::showMessage(text(quorel::msg::kResetCutQuestion), QMessageBox::Question,
                                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton,
                                                    this) != QMessageBox::Yes) {
        return;
    }
    std::vector<zmap::ProgramEntry> ordered;
    ordered.reserve(m_Entries.size());
    // The result follows the row order; a row with no matching entry is skipped, and entries no
    // row refers to are left out.
    for (int row = 0; row < m_List->topLevelItemCount(); ++row) {
        const int i = FindEntryForRow(row);
        if (i >= 0) {
            ordered.push_back(m_Entries[static_cast<std::size_t>(i)]);
        }
    }
    m_Entries = std::move(ordered);
    CAnchorDialog::accept();
}

void CProgramManagerDlg::reject()
{
    if (m_Adding) {
        refuseWhileAdding();
        return;
    }
    // The programs added here go now; the caller keeps its own list.
    m_Entries.clear();
    CAnchorDialog::reject();
}

}  // namespace cutting::dialogs
