/*
 * Runs the communication monitor window: a list of machines read from the communication settings
 * file, stop, details and close buttons, and a detail panel with an echo edit showing the selected
 * transfer's program text. Window size, view mode and column widths come from CommMonitor.ini at
 * construction. MakeTransferMonitor stores a fresh tag on a machine's row. Calls that carry that
 * tag look the row up each time, so rows can be renamed or removed in between, and forgetTransfer
 * detaches the row. Echo bytes arrive as GBK and wait in m_pendingEcho. Queued flushes insert them
 * into the edit in slices of whole characters, so the UI thread handles other events between
 * slices.
 */
#include "transfer/ui/comm_monitor_dlg.h"

#include "transfer/ui/comm_param_sheet.h"

#include "controls/widgets/icon_button.h"
#include "controls/widgets/resource_icon.h"
#include "docview/command_ids.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/ui/message_box.h"
#include "transfer/comm_settings.h"
#include "transfer/transfer_monitor.h"
#include "transfer/ui/defined_edit.h"
#include "transfer/ui/machine_list_ctrl.h"
#include "transfer/ui/monitor_layout.h"

#include <algorithm>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTextBlock>
#include <QTextCursor>

#include <string_view>

namespace transfer::ui {

namespace {

constexpr const char* kCaption = "通信监控";
constexpr const char* kConfirmStop = "你确定要停止此机床的通信吗?";
// Item data role on column 0 holding the tag of the transfer that writes the row; kNoTag marks a
// row with no transfer.
constexpr int kTransferTagRole = Qt::UserRole + 1;
constexpr int kNoTag = 0;
constexpr int kRowPictureSide = 26;
constexpr int kDialogFontPoints = 10;
constexpr int kGripSide = 15;
// One ini key per list column, read into m_storedWidths in this order.
constexpr std::string_view kColumnKeys[] = {"NO1Col", "NO2Col", "NO3Col", "NO4Col", "NO5Col", "NO6Col"};
constexpr int kNoStoredSize = -1;
// Each flush inserts at most this many GBK bytes into the edit.
constexpr std::size_t kEchoSliceBytes = 4 * 1024;
constexpr qsizetype kEchoSliceCharacters = 16 * 1024;

bool isGbkLead(char c)
{
    const auto b = static_cast<unsigned char>(c);
    // Bytes 0x81 to 0xFE lead two-byte GBK characters; each one is read together with the byte
    // after it.
    return b >= 0x81 && b <= 0xFE;
}

// The longest run of whole GBK characters at the start of bytes, at most limit bytes long.
std::size_t gbkPrefix(std::string_view bytes, std::size_t limit)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t next = i + (isGbkLead(bytes[i]) ? 2 : 1);
        // Stops before a lead byte whose trail has not arrived or a character that would pass
        // limit: "AB" followed by a two-byte character with limit 3 gives 2.
        if (next > bytes.size() || next > limit) {
            break;
        }
        i = next;
    }
    return i;
}

// A byte below 0x40 is never part of a two-byte GBK character, so a character starts
// right after it.
constexpr unsigned char kBelowEveryGbkTrail = 0x40;

struct CharacterTail {
    std::size_t start;  // where the last characters begin
    std::size_t count;  // how many whole characters that is (fewer than asked: all of them)
};

// The start of the last `wanted` whole characters of bytes, found from a character start
// near the end so that a long text is not walked from its beginning.
CharacterTail lastCharacters(std::string_view bytes, std::size_t wanted)
{
    std::size_t from = 0;
    // Each character is at most two bytes, so the last `wanted` characters lie within the final
    // 2*wanted+1 bytes; the scan starts there and goes back.
    if (bytes.size() > 2 * wanted + 1) {
        for (std::size_t i = bytes.size() - 2 * wanted - 1; i > 0; --i) {
            // A byte below 0x40 cannot be a trail byte, so the byte after it surely starts a
            // character; when none is found, from stays 0 and the whole text is walked.
            if (static_cast<unsigned char>(bytes[i - 1]) < kBelowEveryGbkTrail) {
                from = i;
                break;
            }
        }
    }
    std::vector<std::size_t> starts;
    for (std::size_t i = from; i < bytes.size();) {
        const std::size_t next = i + (isGbkLead(bytes[i]) ? 2 : 1);
        // A trailing lead byte without its trail is left out of the count.
        if (next > bytes.size()) {
            break;
        }
        starts.push_back(i);
        i = next;
    }
    if (starts.size() < wanted) {
        return {0, starts.size()};  // from is 0 here: past it lie at least `wanted` characters
    }
    // Example: wanted 2 with character starts {0, 1, 3} gives start 1 and count 2.
    return {starts[starts.size() - wanted], wanted};
}

}  // namespace

CCommMonitorDlg::CCommMonitorDlg(QWidget* parent, quorel::ICommMonitorHost& host, std::filesystem::path configFolder,
                                 std::filesystem::path resourceFolder)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint),
      m_host(host), m_configFolder(std::move(configFolder)), m_resourceFolder(std::move(resourceFolder))
{
    setModal(false);
    setWindowTitle(QString::fromUtf8(kCaption));
    QFont dialogFont(QStringLiteral("SimSun"));
    dialogFont.setPointSize(kDialogFontPoints);
    setFont(dialogFont);
    setMinimumSize(kMinimumSize);
    buildControls();
    // The post box is built after buildControls because it needs the echo edit's in-use flag; it
    // takes this dialog as its row sink.
    m_postBox = std::make_shared<TransferPostBox>(this, static_cast<ITransferRowSink*>(this), m_echo->InUseFlag());

    // Stop and details stay disabled until SelectMachine gets a row.
    m_details->setChecked(false);
    m_stop->setEnabled(false);
    m_details->setEnabled(false);
    setWindowIcon(controls::ResourceIcon(kWindowIcon));
    loadLayout();
    LoadMachineList();
    m_close->SetIconHandles(controls::ResourceIcon(kCloseIcon));
}

// Every PostedTransferMonitor shares the post box through its shared_ptr and can outlive the
// dialog, so the destructor closes the box here.
CCommMonitorDlg::~CCommMonitorDlg() { m_postBox->close(); }

void CCommMonitorDlg::buildControls()
{
    m_list = new CMachineListCtrl([this] { return m_host.IsTransferRunning(); }, this);
    QFont listFont(QStringLiteral("SimSun"));
    listFont.setPixelSize(kListFontPixels);
    m_list->setFont(listFont);
    m_list->SetRowHeight(kRowHeight);
    m_list->setHeaderLabels({QStringLiteral("机床"), QString(), QStringLiteral("状态"), QStringLiteral("程序"),
                             QStringLiteral("进度"), QStringLiteral("开始时间")});
    QPalette listPalette = m_list->palette();
    listPalette.setColor(QPalette::Window, listPalette.color(QPalette::Base));
    m_list->setPalette(listPalette);
    QPixmap picture(QString::fromStdString((m_resourceFolder / "bitmap1.bmp").string()));
    if (!picture.isNull()) {
        // Only the top-left 26-pixel square of the bitmap is used; a missing file leaves a null
        // pixmap, which is passed on as it is.
        picture = picture.copy(0, 0, kRowPictureSide, kRowPictureSide);
    }
    m_list->SetPictures(QIcon(QString::fromStdString((m_resourceFolder / "MachineIcon.ico").string())), picture);

    m_echo = new CDefinedEdit(this);
    m_stop = new QPushButton(QStringLiteral("停止"), this);
    m_details = new QPushButton(QStringLiteral("显示详细"), this);
    m_details->setCheckable(true);
    m_close = new controls::CIconButton(QStringLiteral("关闭"), this);
    m_separator = new QFrame(this);
    m_separator->setFrameShape(QFrame::HLine);
    m_separator->setStyleSheet(QStringLiteral("background: black; border: none;"));
    m_machineLabel = new QLabel(QStringLiteral("当前机床"), this);
    m_programLabel = new QLabel(QStringLiteral("当前程序"), this);
    m_machineText = new QLineEdit(this);
    m_machineText->setReadOnly(true);
    m_programText = new QLineEdit(this);
    m_programText->setReadOnly(true);
    m_grip = new QSizeGrip(this);
    m_grip->resize(kGripSide, kGripSide);
    // With autoDefault off, Enter presses no button; keyPressEvent also swallows Enter.
    for (QPushButton* button : {static_cast<QPushButton*>(m_stop), m_details, static_cast<QPushButton*>(m_close)}) {
        button->setAutoDefault(false);
    }

    connect(m_stop, &QPushButton::clicked, this, &CCommMonitorDlg::OnStop);
    connect(m_details, &QPushButton::clicked, this, &CCommMonitorDlg::OnDetailsClicked);
    connect(m_close, &QPushButton::clicked, this, &CCommMonitorDlg::OnCancel);
    connect(m_list, &CMachineListCtrl::machineSelected, this, &CCommMonitorDlg::OnMachineSelChange);
    connect(m_list, &CMachineListCtrl::clicked, this, &CCommMonitorDlg::bringToFront);
    connect(m_list, &CMachineListCtrl::contextMenuAsked, this, [this](QPoint at) { MakeContextMenu()->exec(at); });
}

void CCommMonitorDlg::loadLayout()
{
    const auto ini = platform::IniFile::load(m_configFolder / "CommMonitor.ini");
    m_viewMode = openingViewMode(ini.readInt("Panel", "nModelOfView", kDetailView));
    const int width = ini.readInt("Panel", "Width", kNoStoredSize);
    const int height = ini.readInt("Panel", "Height", kNoStoredSize);
    const QRect workArea = screen()->availableGeometry();
    // A stored -1, or a missing key, becomes nullopt, so openingWindowSize gets no stored size for
    // that side.
    const QSize opening = openingWindowSize(width == kNoStoredSize ? std::nullopt : std::optional(width),
                                            height == kNoStoredSize ? std::nullopt : std::optional(height),
                                            workArea.size());
    move(workArea.topLeft());
    resize(opening);
    layOut();
    for (std::size_t i = 0; i < m_storedWidths.size(); ++i) {
        // -1 marks a column with no stored width.
        m_storedWidths[i] = ini.readInt("List", kColumnKeys[i], -1);
    }
    applyColumnWidths();
}

void CCommMonitorDlg::applyColumnWidths()
{
    const auto layout = layoutMonitor(size(), m_viewMode);
    // The computed layout's list width is preferred over the widget's current width; the list's
    // frame is subtracted on both sides.
    const int listWidth = (layout ? layout->list.width() : m_list->width()) - 2 * m_list->frameWidth();
    m_list->SetColumnWidths(openingColumnWidths(m_storedWidths, listWidth, width()));
}

void CCommMonitorDlg::LoadMachineList()
{
    const auto ini = platform::IniFile::load(m_configFolder / transfer::kCommConfigFileName);
    const std::vector<std::string> rows = transfer::buildMachineList(ini);
    for (const std::string& name : rows) {
        new QTreeWidgetItem(m_list, {platform::fromGbk(name)});
    }
    m_host.UpdateMachineSlots(static_cast<int>(rows.size()), false);
}

std::array<int, 6> CCommMonitorDlg::ColumnWidths() const
{
    std::array<int, 6> widths{};
    for (int column = 0; column < kMachineColumnCount; ++column) {
        widths[static_cast<std::size_t>(column)] = m_list->header()->sectionSize(column);
    }
    return widths;
}

std::vector<std::string> CCommMonitorDlg::MachineRows() const
{
    std::vector<std::string> rows;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        // Names are turned back into GBK so they compare equal to the GBK names that RenameMachine
        // and RemoveMachine receive.
        rows.push_back(platform::toGbk(m_list->topLevelItem(row)->text(0)));
    }
    return rows;
}

bool CCommMonitorDlg::DetailsShown() const { return m_details->isChecked(); }

void CCommMonitorDlg::layOut()
{
    const auto layout = layoutMonitor(size(), m_viewMode);
    // Without a computed layout the controls keep the geometry they had.
    if (!layout) {
        return;
    }
    const bool detail = m_viewMode == kDetailView;
    m_list->setGeometry(layout->list);
    m_stop->setGeometry(layout->stop);
    m_details->setGeometry(layout->details);
    m_close->setGeometry(layout->close);
    for (QWidget* part : std::initializer_list<QWidget*>{m_echo, m_separator, m_machineLabel, m_programLabel,
                                                         m_machineText, m_programText}) {
        part->setVisible(detail);
    }
    if (detail) {
        m_echo->setGeometry(layout->echo);
        m_separator->setGeometry(layout->separator);
        m_machineLabel->setGeometry(layout->machineLabel);
        m_programLabel->setGeometry(layout->programLabel);
        m_machineText->setGeometry(layout->machineText);
        m_programText->setGeometry(layout->programText);
    }
    m_grip->move(width() - kGripSide, height() - kGripSide);
    // The grip sits in the bottom-right corner and is hidden while the window is maximized.
    m_grip->setVisible(!isMaximized());
    m_grip->raise();
}

void CCommMonitorDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void CCommMonitorDlg::bringToFront()
{
    raise();
    activateWindow();
}

void CCommMonitorDlg::BringToFront()
{
    show();
    if (isMinimized()) {
        showNormal();
    }
    bringToFront();
}

QRect CCommMonitorDlg::MachineListScreenRect() const
{
    return QRect(m_list->mapToGlobal(QPoint(0, 0)), m_list->size());
}

void CCommMonitorDlg::mousePressEvent(QMouseEvent* event)
{
    bringToFront();
    QDialog::mousePressEvent(event);
}

void CCommMonitorDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter and Return are swallowed so that QDialog does not accept and close the window.
        return;  // no default button
    }
    QDialog::keyPressEvent(event);
}

void CCommMonitorDlg::closeEvent(QCloseEvent* event)
{
    // Closing only hides the window through OnCancel; the dialog object stays, since transfers
    // still post to it.
    event->ignore();
    OnCancel();
}

// Escape reaches reject in QDialog and ends up in the same hide path.
void CCommMonitorDlg::reject() { OnCancel(); }

void CCommMonitorDlg::clearTexts()
{
    m_machineText->clear();
    m_programText->clear();
}

void CCommMonitorDlg::echoOf(int row, bool on)
{
    // A machine with no transfer yields nothing, so echo calls reach only running transfers.
    if (const auto transfer = m_host.TransferAt(row)) {
        transfer->DisplayTransmittingData(on);
    }
}

void CCommMonitorDlg::OnDetailsClicked()
{
    bringToFront();
    clearEcho();
    clearTexts();
    m_alwaysShowDetails = m_host.AlwaysShowDetails();
    const bool checked = m_details->isChecked();
    // With m_alwaysShowDetails set, the detail view stays even while the button is unchecked, but
    // the echo still follows the button.
    m_viewMode = checked || m_alwaysShowDetails ? kDetailView : kListOnlyView;
    layOut();
    if (m_selectedRow < 0 || m_selectedRow >= m_list->topLevelItemCount()) {
        return;
    }
    QTreeWidgetItem* item = m_list->topLevelItem(m_selectedRow);
    m_list->scrollToItem(item);
    echoOf(m_selectedRow, checked);
    if (checked) {
        m_machineText->setText(item->text(0));
        m_programText->setText(item->text(3));
    }
}

void CCommMonitorDlg::ToggleDetails()
{
    m_details->toggle();
    OnDetailsClicked();
}

void CCommMonitorDlg::OnMachineSelChange(int row) { SelectMachine(m_selectedRow, row); }

void CCommMonitorDlg::SelectMachine(int oldRow, int newRow)
{
    m_selectedRow = newRow;
    m_stop->setEnabled(newRow >= 0);
    m_details->setEnabled(newRow >= 0);
    // Moving to another row switches off the old row's echo and empties the panel, and details
    // must be pressed again.
    if (oldRow >= 0 && oldRow != newRow) {
        m_details->setChecked(false);
        echoOf(oldRow, false);
        clearTexts();
        clearEcho();
    }
}

void CCommMonitorDlg::Stop() { OnStop(); }

void CCommMonitorDlg::OnStop()
{
    bringToFront();
    const auto transfer = m_host.TransferAt(m_selectedRow);
    if (transfer == nullptr) {
        return;  // an idle machine is not asked about
    }
    // The question box blocks until answered; only Yes stops the transfer.
    if (platform::ui::showMessage(QString::fromUtf8(kConfirmStop), QMessageBox::Question,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, this)
        == QMessageBox::Yes) {
        transfer->StopSendOrReceive();
    }
}

void CCommMonitorDlg::ShowMachineInfo()
{
    // Without m_machineDialogs no sheet can be built, which is also why the menu item is disabled
    // then.
    if (m_selectedRow < 0 || m_selectedRow >= m_list->topLevelItemCount() || !m_machineDialogs) {
        return;
    }
    CCommParamSheet sheet(*m_machineDialogs, platform::toGbk(m_list->topLevelItem(m_selectedRow)->text(0)), this);
    sheet.exec();
}

void CCommMonitorDlg::AppendMachine(const std::string& name)
{
    new QTreeWidgetItem(m_list, {platform::fromGbk(name)});
}

void CCommMonitorDlg::RenameMachine(const std::string& oldName, const std::string& newName)
{
    const std::vector<std::string> rows = MachineRows();
    // Names are compared as GBK bytes; when names repeat, only the first match is renamed.
    const auto found = std::find(rows.begin(), rows.end(), oldName);
    if (found != rows.end()) {
        m_list->topLevelItem(static_cast<int>(found - rows.begin()))->setText(0, platform::fromGbk(newName));
    }
}

void CCommMonitorDlg::RemoveMachine(const std::string& name)
{
    const std::vector<std::string> rows = MachineRows();
    const auto found = std::find(rows.begin(), rows.end(), name);
    if (found == rows.end()) {
        return;
    }
    const int row = static_cast<int>(found - rows.begin());
    // takeTopLevelItem hands the item over and delete frees it; the host then learns which row
    // index is gone.
    delete m_list->takeTopLevelItem(row);
    m_host.UpdateMachineSlots(row, true);
}

bool CCommMonitorDlg::ToggleLockColumnWidths()
{
    m_list->SetColumnWidthsLocked(!m_list->ColumnWidthsLocked());
    return m_list->ColumnWidthsLocked();
}

bool CCommMonitorDlg::ToggleLockRows()
{
    m_list->SetRowsLocked(!m_list->RowsLocked());
    return m_list->RowsLocked();
}

std::unique_ptr<QMenu> CCommMonitorDlg::MakeContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    const bool selected = m_selectedRow >= 0;
    // A nullopt check state makes a plain action, a value makes a checkable one.
    const auto add = [&menu](int id, const char* text, bool enabled, std::optional<bool> checked, auto run) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setData(id);
        action->setEnabled(enabled);
        if (checked) {
            action->setCheckable(true);
            action->setChecked(*checked);
        }
        // The menu is the connection context, so the connections end with the menu that the
        // context-menu lambda destroys after exec returns.
        QObject::connect(action, &QAction::triggered, menu.get(), run);
        return action;
    };
    add(cmd::MonitorStop, "停止", selected, std::nullopt, [this] { Stop(); });
    add(cmd::MonitorToggleDetails, "显示详细", selected, DetailsShown(), [this] { ToggleDetails(); });
    add(cmd::MonitorMachineInfo, "机床信息", selected && m_machineDialogs.has_value(), std::nullopt,
        [this] { ShowMachineInfo(); });
    add(cmd::MonitorLockRows, "锁定行", true, m_list->RowsLocked(), [this] { ToggleLockRows(); });
    add(cmd::MonitorLockColumnWidths, "锁定列宽度", true, m_list->ColumnWidthsLocked(),
        [this] { ToggleLockColumnWidths(); });
    return menu;
}

void CCommMonitorDlg::OnMachineRemoved(int row)
{
    const int count = m_list->topLevelItemCount();
    if (count == 0) {
        m_stop->setEnabled(false);
        m_details->setEnabled(false);
        m_list->clearSelection();
        m_selectedRow = -1;
    }
    if (row < 0 || row > count || m_selectedRow < 0) {
        return;
    }
    // Example: with row 3 selected, removing row 1 moves the selection to 2; a selection now at or
    // past count steps back one.
    if (row < m_selectedRow || m_selectedRow >= count) {
        --m_selectedRow;
    }
    m_list->SetHighlighted(m_selectedRow);
    m_list->setFocus();
    m_list->viewport()->update();
}

void CCommMonitorDlg::OnCancel()
{
    bringToFront();
    m_list->SetHighlighted(-1);
    m_list->viewport()->update();
    m_stop->setEnabled(false);
    m_details->setEnabled(false);
    m_details->setChecked(false);
    clearTexts();
    hide();
    echoOf(m_selectedRow, false);
    m_selectedRow = -1;
}

std::unique_ptr<transfer::ITransferMonitor> CCommMonitorDlg::MakeTransferMonitor(int row)
{
    // Each transfer gets a new tag, so late calls from an earlier transfer on this row no longer
    // match it.
    const int tag = ++m_nextTag;
    if (row >= 0 && row < m_list->topLevelItemCount()) {
        m_list->topLevelItem(row)->setData(0, kTransferTagRole, tag);
    }
    return std::make_unique<PostedTransferMonitor>(m_postBox, tag);
}

int CCommMonitorDlg::rowOfTransfer(int tag) const
{
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        // Rows are scanned in order; -1 means no row carries the tag, because it was removed or
        // forgotten.
        if (m_list->topLevelItem(row)->data(0, kTransferTagRole).toInt() == tag) {
            return row;
        }
    }
    return -1;
}

void CCommMonitorDlg::setTransferCell(int tag, int column, const std::string& text)
{
    const int row = rowOfTransfer(tag);
    if (row < 0 || column < 0 || column >= kMachineColumnCount) {
        return;
    }
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    const QString shown = QString::fromUtf8(text);
    if (column == transfer::StatusColumn) {
        // Empty to non-empty status text means a start; non-empty to empty means an end.
        const bool starts = item->text(column).isEmpty() && !shown.isEmpty();
        const bool ends = !item->text(column).isEmpty() && shown.isEmpty();
        // A transfer that starts or ends shows the monitor, even after the user closed it.
        if (starts || ends) {
            show();
        }
        if (ends) {
            bringToFront();
        }
    }
    item->setText(column, shown);
}

void CCommMonitorDlg::repaintTransferRow(int tag)
{
    const int row = rowOfTransfer(tag);
    if (row >= 0) {
        m_list->viewport()->update();
    }
}

void CCommMonitorDlg::clearEcho()
{
    m_echo->clear();
    m_pendingEcho.clear();
    m_pendingStart = 0;
}

void CCommMonitorDlg::queueEchoFlush()
{
    // At most one flush is queued at a time; appends made before it runs are handled by that
    // flush.
    if (!m_echoFlushQueued) {
        m_echoFlushQueued = true;
        QMetaObject::invokeMethod(this, &CCommMonitorDlg::flushEcho, Qt::QueuedConnection);
    }
}

void CCommMonitorDlg::appendEcho(const std::string& programBytes)
{
    m_pendingEcho += programBytes;
    queueEchoFlush();
}

void CCommMonitorDlg::flushEcho()
{
    // The flag is cleared first so that the call at the end can queue the next slice.
    m_echoFlushQueued = false;
    const std::string_view pending = std::string_view(m_pendingEcho).substr(m_pendingStart);
    const std::size_t slice = gbkPrefix(pending, kEchoSliceBytes);
    if (slice == 0) {
        return;  // nothing, or a lead byte whose trail is still to come
    }
    QTextCursor end(m_echo->document());
    end.movePosition(QTextCursor::End);
    end.insertText(platform::fromGbk(pending.substr(0, slice)));
    // Scrolls to the bottom so the newest text stays in view.
    m_echo->verticalScrollBar()->setValue(m_echo->verticalScrollBar()->maximum());
    m_pendingStart += slice;
    // The buffer resets once drained; otherwise the next slice is queued so UI events run between
    // slices.
    if (m_pendingStart == m_pendingEcho.size()) {
        m_pendingEcho.clear();
        m_pendingStart = 0;
    } else {
        queueEchoFlush();
    }
}

void CCommMonitorDlg::keepLastOfEcho(std::size_t characters)
{
    const std::string_view pending = std::string_view(m_pendingEcho).substr(m_pendingStart);
    const CharacterTail tail = lastCharacters(pending, characters);
    if (tail.count == characters) {
        // What waits covers all that is kept: the edit's text goes.
        m_pendingStart += tail.start;
        m_echo->clear();
        return;
    }
    // The waiting bytes hold fewer characters than asked, so the rest comes from the edit's end:
    // keeping 100 with 30 waiting takes the last 70 from the edit.
    const auto fromEdit = static_cast<int>(characters - tail.count);
    QTextDocument* document = m_echo->document();
    // characterCount includes the document's final paragraph separator, hence the -1.
    const int length = document->characterCount() - 1;
    if (length <= fromEdit) {
        // The edit is no longer than what must stay from it, so nothing is cut.
        return;
    }
    QTextCursor last(document);
    last.setPosition(length - fromEdit);
    last.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    // Replacing the whole text costs less than cutting a long head off it.
    const QString kept = last.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // The kept edit text goes ahead of the waiting bytes, and the whole text is flushed into the
    // emptied edit again.
    m_pendingEcho = platform::toGbk(kept) + std::string(pending);
    m_pendingStart = 0;
    m_echo->clear();
    queueEchoFlush();
}

void CCommMonitorDlg::forgetTransfer(int tag)
{
    const int row = rowOfTransfer(tag);
    if (row >= 0) {
        // The row loses its tag, so later calls for this transfer find no row and change nothing.
        m_list->topLevelItem(row)->setData(0, kTransferTagRole, kNoTag);
    }
}

}  // namespace transfer::ui
