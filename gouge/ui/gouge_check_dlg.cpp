/*
 * A tool window that runs the gouge and collision check through an IGougeCheckHost and lists the
 * hits it reports. The panel edits an OverCutSetting through check boxes and two number fields.
 * ApplySettings hands that setting to the host before a start, a return to the start, a hide or a
 * visit to the settings dialog. m_hits holds the hits and m_list shows them in the same order, one
 * row each; m_nSelected is the chosen row index or -1, and ClearHits, SetHits and DeleteHit keep
 * all three in step. A right click on the list opens a menu whose row actions need a host that is
 * not running and a selected row with a positive line number. Every control is registered by id in
 * m_controls, which lets EnableControls and Control(id) reach it.
 */
#include "gouge/ui/gouge_check_dlg.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/icon_button.h"
#include "controls/widgets/mark_icon_list.h"
#include "controls/widgets/number_edits.h"
#include "docview/command_ids.h"
#include "gouge/gouge_check_model.h"
#include "gouge/ui/check_info_dlg.h"
#include "gouge/ui/close_button.h"
#include "gouge/ui/gouge_check_host.h"
#include "gouge/ui/gouge_settings_dlg.h"
#include "gouge/ui/overcut_checks.h"
#include "numtext/read_out.h"
#include "numtext/typed_number.h"
#include "platform/number_scan.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace gouge::ui {

namespace {

using namespace gougepanel;

constexpr int kFontPixels = 13;
constexpr int kRowHeight = 18;
constexpr int kMarkSide = 16;
constexpr int kStartIcon = 165;
constexpr int kStopIcon = 325;
constexpr int kBackIcon = 326;
constexpr const char* kHas = "有";
constexpr std::array<const char*, 4> kHeadings{"程序行", "刀具", "刀柄", "夹头"};
// Bit i of a row's marks is set when the hit carries kMarkBits[i]; ShowCheckInfo reads that bit as
// column i + 1 under kHeadings.
constexpr std::array<std::uint8_t, 3> kMarkBits{kGougeHit, kShankHit, kHolderHit};
// Loaded from the resource folder in the constructor; a file that does not load leaves its icon
// empty.
constexpr std::array<const char*, 3> kMarkFiles{"IconOvercut.ico", "IconShank.ico", "IconHolder.ico"};
constexpr int kPercent = 100;
constexpr int kGougeDecimals = 4;

// Not auto-default, so no run button becomes the default when it takes focus; Enter is also
// swallowed in keyPressEvent.
controls::CIconButton* iconButton(int icon, const char* tip, QWidget* parent)
{
    auto* button = new controls::CIconButton(parent);
    button->SetIcon(icon);
    button->setToolTip(QString::fromUtf8(tip));
    button->setAutoDefault(false);
    return button;
}

std::string fieldText(const QLineEdit& field) { return field.text().toStdString(); }

}  // namespace

// Controls are built before the icons are loaded because m_list must exist to take them, and the
// progress row stays hidden until BeginProgress.
CGougeCheckDlg::CGougeCheckDlg(const std::filesystem::path& resourceFolder, QWidget* parent)
    : QDialog(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("过切碰撞检查"));
    BuildControls();
    std::array<QIcon, 3> marks;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const QPixmap picture(QString::fromStdString((resourceFolder / kMarkFiles[i]).string()));
        if (!picture.isNull()) {
            marks[i] = QIcon(picture.scaled(kMarkSide, kMarkSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    }
    m_list->SetIcons(marks[0], marks[1], marks[2]);
    ShowProgress(false);
}

CGougeCheckDlg::~CGougeCheckDlg() = default;

void CGougeCheckDlg::BuildControls()
{
    auto* back = iconButton(kBackIcon, "回到程序开头", this);
    auto* stop = iconButton(kStopIcon, "停止", this);
    auto* start = iconButton(kStartIcon, "开始检查", this);
    m_speed = new QSlider(Qt::Horizontal, this);
    // The slider starts at kSpeedRange, the 快 end of the row; OnStart hands its value to the host.
    m_speed->setRange(0, kSpeedRange);
    m_speed->setValue(kSpeedRange);
    m_speed->setToolTip(QStringLiteral("刀具进给"));
    m_fast = new QCheckBox(QStringLiteral("快速模式"), this);
    m_hide = new QCheckBox(QStringLiteral("不显示刀具及刀轨"), this);
    m_gouge = new QCheckBox(QStringLiteral("过切检查"), this);
    m_shank = new QCheckBox(QStringLiteral("刀柄碰撞检查"), this);
    m_holder = new QCheckBox(QStringLiteral("夹头碰撞检查"), this);
    // Their text is rewritten on leaving by safetyTextOnLeaving and toleranceTextOnLeaving, and
    // ApplySettings parses it and checks its range.
    m_safety = new controls::CUnsignedNumberEdit(this);
    m_tolerance = new controls::CUnsignedNumberEdit(this);
    auto* more = new QPushButton(QStringLiteral("更多>>"), this);
    more->setAutoDefault(false);
    m_list = new controls::CMarkIconListCtrl(this);
    m_maxGouge = new QLineEdit(this);
    m_maxGouge->setReadOnly(true);
    m_detail = new QLabel(this);
    m_percent = new controls::CBufferedStatic(this);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    auto* close = makeCloseButton(this);
    close->setToolTip(QStringLiteral("关闭"));

    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(kFontPixels);
    font.setWeight(QFont::Normal);
    m_list->setFont(font);
    m_list->SetRowHeight(kRowHeight);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList headings;
    for (const char* heading : kHeadings) {
        headings << QString::fromUtf8(heading);
    }
    m_list->SetHeadings(headings);
    m_list->header()->setDefaultAlignment(Qt::AlignCenter);
    // The viewport's resizes drive LayoutColumns, and its mouse presses drive the context menu and
    // deselection (see eventFilter).
    m_list->viewport()->installEventFilter(this);

    const std::pair<int, QWidget*> controls[] = {
        {BackToStart, back},       {Stop, stop},           {Start, start},
        {Speed, m_speed},          {FastMode, m_fast},     {HideToolAndPath, m_hide},
        {CheckGouge, m_gouge},     {CheckShank, m_shank},  {CheckHolder, m_holder},
        {SafetyDistance, m_safety}, {Tolerance, m_tolerance}, {More, more},
        {gougepanel::HitList, m_list}, {MaxGouge, m_maxGouge}, {DetailText, m_detail},
        {Percent, m_percent},      {Progress, m_progress}, {Close, close}};
    // Each id also becomes its widget's object name, in decimal, so a widget can be found by its
    // id.
    m_controls.insert(std::begin(controls), std::end(controls));
    for (const auto& [id, widget] : m_controls) {
        widget->setObjectName(QString::number(id));
    }

    auto* run = new QHBoxLayout;
    run->addWidget(back);
    run->addWidget(stop);
    run->addWidget(start);
    run->addWidget(new QLabel(QStringLiteral("慢"), this));
    run->addWidget(m_speed, 1);
    run->addWidget(new QLabel(QStringLiteral("快"), this));
    auto* options = new QGridLayout;
    options->addWidget(m_fast, 0, 0);
    options->addWidget(m_hide, 0, 1, 1, 2);
    options->addWidget(m_gouge, 1, 0);
    options->addWidget(m_shank, 1, 1);
    options->addWidget(m_holder, 1, 2);
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(new QLabel(QStringLiteral("安全距离:"), this));
    numbers->addWidget(m_safety);
    numbers->addWidget(new QLabel(QStringLiteral("公差:"), this));
    numbers->addWidget(m_tolerance);
    numbers->addWidget(more);
    auto* deepest = new QHBoxLayout;
    deepest->addWidget(new QLabel(QStringLiteral("最大过切量:"), this));
    deepest->addWidget(m_maxGouge, 1);
    auto* status = new QHBoxLayout;
    status->addWidget(m_detail);
    status->addWidget(m_percent);
    status->addWidget(m_progress, 1);
    status->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(run);
    layout->addLayout(options);
    layout->addLayout(numbers);
    layout->addWidget(m_list, 1);
    layout->addLayout(deepest);
    layout->addLayout(status);

    m_menu = new QMenu(this);
    // The actions are connected by position below, so this order must match those connections;
    // each action's data holds its command id, which ContextMenu uses to tell 清除所有 from the row
    // actions.
    const std::array<std::pair<int, const char*>, 4> entries{{{cmd::GougePathInfo, "刀轨信息"},
                                                              {cmd::GougeCheckInfo, "检查信息"},
                                                              {cmd::GougeDeleteHit, "删除项"},
                                                              {cmd::GougeClearHits, "清除所有"}}};
    for (const auto& [id, text] : entries) {
        m_menu->addAction(QString::fromUtf8(text))->setData(id);
    }
    const QList<QAction*> actions = m_menu->actions();
    connect(actions[0], &QAction::triggered, this, &CGougeCheckDlg::ShowPathInfo);
    connect(actions[1], &QAction::triggered, this, &CGougeCheckDlg::ShowCheckInfo);
    connect(actions[2], &QAction::triggered, this, &CGougeCheckDlg::DeleteHit);
    connect(actions[3], &QAction::triggered, this, &CGougeCheckDlg::ClearAllHits);

    connect(start, &QPushButton::clicked, this, &CGougeCheckDlg::OnStart);
    // Stop only clears the host's run flag; the run itself ends on the host's side.
    connect(stop, &QPushButton::clicked, this, [this] {
        if (m_pView != nullptr) {
            m_pView->SetRunFlag(false);
        }
    });
    // Settings are applied first so the host starts over with the panel's current options.
    connect(back, &QPushButton::clicked, this, [this] {
        ApplySettings();
        if (m_pView != nullptr) {
            m_pView->GoToStart();
        }
    });
    connect(more, &QPushButton::clicked, this, &CGougeCheckDlg::OnMore);
    connect(close, &QPushButton::clicked, this, &CGougeCheckDlg::ApplyAndHide);
    connect(m_fast, &QCheckBox::clicked, this, &CGougeCheckDlg::OnFastMode);
    connect(m_safety, &QLineEdit::editingFinished, this,
            [this] { m_safety->setText(QString::fromStdString(safetyTextOnLeaving(fieldText(*m_safety)))); });
    connect(m_tolerance, &QLineEdit::editingFinished, this,
            [this] { m_tolerance->setText(QString::fromStdString(toleranceTextOnLeaving(fieldText(*m_tolerance)))); });
    // Only user selection reaches here; rows changed by code are set under a QSignalBlocker and
    // locate nothing.
    connect(m_list, &controls::CMarkIconListCtrl::selectedRowChanged, this,
            [this] { OnRowChosen(m_list->SelectedRow()); });
}

void CGougeCheckDlg::Attach(IGougeCheckHost* host)
{
    m_pView = host;
    // The listed hits belong to the previous host's program, so they go. The host may be null, and
    // every caller of m_pView checks for that.
    ClearHits();
}

// The stop and report flags have no check box here and are kept only in m_Setting. In fast mode
// the rule is applied to that copy and the hide box is forced on after being loaded from the
// record; hide and speed stay disabled while fast mode is set.
void CGougeCheckDlg::SetSettings(const OverCutSetting& setting)
{
    m_Setting = setting;
    m_gouge->setChecked(m_Setting.bCheckGouge != 0);
    m_shank->setChecked(m_Setting.bCheckShank != 0);
    m_holder->setChecked(m_Setting.bCheckHolder != 0);
    m_fast->setChecked(m_Setting.bFastMode != 0);
    m_hide->setChecked(m_Setting.bHideToolAndPath != 0);
    m_safety->setText(QString::fromStdString(numberText(m_Setting.dSafetyDistance)));
    m_tolerance->setText(QString::fromStdString(numberText(m_Setting.dTolerance)));
    if (m_Setting.bFastMode != 0) {
        applyFastModeRule(m_Setting);
        m_hide->setChecked(true);
    }
    m_hide->setEnabled(m_Setting.bFastMode == 0);
    m_speed->setEnabled(m_Setting.bFastMode == 0);
}

// Each number field is read by its leading number. A value outside its range keeps the previous
// one, e.g. a safety distance of 12000 or a tolerance of 0 leaves the earlier value in place. The
// whole record then goes to the host.
void CGougeCheckDlg::ApplySettings()
{
    if (m_pView == nullptr) {
        return;
    }
    m_Setting.bCheckGouge = m_gouge->isChecked() ? 1 : 0;
    m_Setting.bCheckShank = m_shank->isChecked() ? 1 : 0;
    m_Setting.bCheckHolder = m_holder->isChecked() ? 1 : 0;
    m_Setting.bHideToolAndPath = m_hide->isChecked() ? 1 : 0;
    m_Setting.bFastMode = m_fast->isChecked() ? 1 : 0;
    const double safety = platform::leadingNumber(fieldText(*m_safety));
    if (safety >= 0.0 && safety < kSafetyDistanceLimit) {
        m_Setting.dSafetyDistance = safety;
    }
    const double tolerance = platform::leadingNumber(fieldText(*m_tolerance));
    if (tolerance > 0.0 && tolerance < kToleranceLimit) {
        m_Setting.dTolerance = tolerance;
    }
    m_pView->SetCheckOptions(m_Setting);
}

// Fires only on a user click. Unchecking restores only the hide flag: the stop and report flags
// stay as the rule left them until SetSettings loads another record.
void CGougeCheckDlg::OnFastMode(bool checked)
{
    if (checked) {
        applyFastModeRule(m_Setting);
        m_Setting.bHideToolAndPath = 1;
        m_hide->setChecked(true);
    } else {
        m_Setting.bHideToolAndPath = 0;
        m_hide->setChecked(false);
    }
    m_hide->setEnabled(!checked);
    m_speed->setEnabled(!checked);
}

// Old hits are cleared after the settings are applied and before the speed is set and the check
// starts.
void CGougeCheckDlg::OnStart()
{
    if (m_pView == nullptr) {
        return;
    }
    ApplySettings();
    ClearHits();
    m_pView->SetCheckSpeed(m_speed->value());
    m_pView->StartCheck();
}

// Applying first opens the dialog on the panel's current edits. An accepted record goes through
// SetSettings, so the fast-mode rule and the enabling are redone; a rejected dialog leaves
// m_Setting as applied.
void CGougeCheckDlg::OnMore()
{
    ApplySettings();
    CGougeSettingsDlg dialog(m_Setting, this);
    if (dialog.exec() == QDialog::Accepted) {
        SetSettings(dialog.Setting());
    }
}

void CGougeCheckDlg::ApplyAndHide()
{
    ApplySettings();
    hide();
}

// Esc applies and hides rather than rejecting, so the panel keeps its state and its hits.
void CGougeCheckDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();  // Enter does nothing
        return;
    case Qt::Key_Escape:
        event->accept();
        ApplyAndHide();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CGougeCheckDlg::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window alive; it is only hidden.
    event->ignore();
    ApplyAndHide();
}

void CGougeCheckDlg::SetMaxGougeText(const QString& text)
{
    m_maxGouge->setText(text);
}

// The full range is kept for the percentage, while the bar's int range is capped at INT32_MAX.
void CGougeCheckDlg::BeginProgress(std::uint32_t range)
{
    m_nProgressRange = range;
    m_progress->setRange(0, static_cast<int>(std::min<std::uint32_t>(range, INT32_MAX)));
    m_progress->show();
    m_percent->show();
    m_detail->show();
}

// E.g. position 50 in a range of 200 shows 25%, and position 300 is capped to 100%.
void CGougeCheckDlg::SetProgress(std::uint32_t position)
{
    m_progress->setValue(static_cast<int>(std::min<std::uint32_t>(position, INT32_MAX)));
    // 64-bit so that no position overflows, never above 100, and 0 without a range.
    const std::uint64_t percent =
        m_nProgressRange == 0 ? 0
                              : std::min<std::uint64_t>(std::uint64_t{position} * kPercent / m_nProgressRange, kPercent);
    m_percent->SetText(QStringLiteral("%1%").arg(percent));
}

void CGougeCheckDlg::SetDetailText(const QString& text)
{
    m_detail->setText(text);
}

void CGougeCheckDlg::ShowProgress(bool show)
{
    // The texts are cleared whether the row is shown or hidden.
    m_detail->clear();
    m_percent->clear();
    m_progress->setVisible(show);
    m_percent->setVisible(show);
    m_detail->setVisible(show);
}

void CGougeCheckDlg::ClearHits()
{
    // The blocker keeps the emptied list from firing selectedRowChanged and so OnRowChosen.
    m_nSelected = -1;
    m_hits.clear();
    m_hits.shrink_to_fit();
    const QSignalBlocker quiet(m_list);
    m_list->SetRows({});
}

void CGougeCheckDlg::SetHits(std::vector<GougeHit> hits)
{
    m_hits = std::move(hits);
    // Old row indexes refer to the previous list, so the selection is reset.
    m_nSelected = -1;
    ShowHitRows();
}

void CGougeCheckDlg::ShowHitRows()
{
    std::vector<controls::MarkIconRow> rows;
    rows.reserve(m_hits.size());
    for (const GougeHit& hit : m_hits) {
        // E.g. a hit carrying kGougeHit and kHolderHit gets marks 0b101 = 5: icons under 刀具 and
        // 夹头, beside its line number.
        controls::MarkIconRow row{hit.nLine, 0};
        for (std::size_t mark = 0; mark < kMarkBits.size(); ++mark) {
            if ((hit.nHitBits & kMarkBits[mark]) != 0) {
                row.marks |= static_cast<std::uint8_t>(1U << mark);
            }
        }
        rows.push_back(row);
    }
    const QSignalBlocker quiet(m_list);
    m_list->SetRows(std::move(rows));
}

// Counts the list's rows, which DeleteHit and ClearHits keep equal to m_hits.
int CGougeCheckDlg::GetHitCount() const
{
    return m_list->RowCount();
}

void CGougeCheckDlg::EnableControls(bool enable)
{
    m_enabled = enable;
    // While a check runs with the panel disabled, Stop and the hit list stay usable, so the run
    // can be stopped and hits can be seen.
    const bool checking = !enable && m_pView != nullptr && m_pView->IsChecking();
    for (const auto& [id, widget] : m_controls) {
        switch (id) {
        case MaxGouge:
        case DetailText:
        case Percent:
        case Progress:
        case Close:
            continue;  // read-outs, and 关闭 that only hides
        case gougepanel::HitList:
        case Stop:
            widget->setEnabled(enable || checking);
            break;
        case HideToolAndPath:
        case Speed:
            // These two also stay off in fast mode when the panel is enabled.
            widget->setEnabled(enable && !m_fast->isChecked());
            break;
        default:
            widget->setEnabled(enable);
        }
    }
}

void CGougeCheckDlg::OnRowChosen(int row)
{
    // A row below 0 leaves m_nSelected as it is.
    if (row < 0) {
        return;
    }
    m_nSelected = row;
    LocateHit(row);
}

void CGougeCheckDlg::LocateHit(int row)
{
    // Does nothing during a run. Shown line numbers are 1-based and the host takes 0-based ones; a
    // row whose number is 0 locates nothing.
    if (m_pView == nullptr || m_pView->IsRunActive()) {
        return;
    }
    const int line = LineOfRow(row);
    if (line > 0) {
        // The scene is captured before the host moves to the line.
        m_pView->CaptureScene();
        m_pView->LocateProgramLine(line - 1);
    }
}

// Gives 0 for a row the list does not have, which callers treat as no line.
int CGougeCheckDlg::LineOfRow(int row) const
{
    const std::optional<controls::MarkIconRow> shown = m_list->Row(row);
    return shown ? static_cast<int>(shown->number) : 0;
}

bool CGougeCheckDlg::RowActionsAllowed() const
{
    return m_nSelected >= 0 && m_pView != nullptr && !m_pView->IsRunActive() && LineOfRow(m_nSelected) > 0;
}

// Called only after RowActionsAllowed has checked the host; nullopt when no item belongs to the
// line.
std::optional<std::size_t> CGougeCheckDlg::ItemOfRow(int row) const
{
    const nc::PathRecordsView records = m_pView->PathRecords();
    return FindItemOfLine(records.items, LineOfRow(row) - 1);
}

void CGougeCheckDlg::ShowPathInfo()
{
    if (!RowActionsAllowed()) {
        return;
    }
    const std::optional<std::size_t> item = ItemOfRow(m_nSelected);
    if (!item) {
        return;
    }
    if (const std::optional<PathInfoTexts> texts = MakePathInfoTexts(m_pView->PathRecords(), *item)) {
        m_pView->ShowToolPathInfo(*texts, this);
    }
}

void CGougeCheckDlg::ShowCheckInfo()
{
    if (!RowActionsAllowed()) {
        return;
    }
    const std::optional<std::size_t> item = ItemOfRow(m_nSelected);
    if (!item) {
        return;
    }
    // A negative depth from the host means there is no value to show.
    const double depth = m_pView->GetMoveGouge(*item);
    if (depth < 0.0) {
        return;
    }
    const std::string gouge = app::ReadOut(depth, kGougeDecimals);
    // A row the list lacks gives marks 0, so both collisions read 无. Column 2 tests bit 1 (shank)
    // and column 3 tests bit 2 (holder).
    const std::uint8_t marks = m_list->Row(m_nSelected).value_or(controls::MarkIconRow{}).marks;
    const auto mark = [marks](int column) {
        return QString::fromUtf8((marks & (1U << (column - 1))) != 0 ? kHas : "无");
    };
    CCheckInfoDlg dialog(QString::fromStdString(gouge), mark(2), mark(3), this);
    dialog.exec();
}

void CGougeCheckDlg::DeleteHit()
{
    if (m_nSelected < 0 || GetHitCount() == 0) {
        return;
    }
    // The count is checked again after the modal box, since the list may have changed while it was
    // open.
    if (platform::ui::showMessage(QStringLiteral("你确定要删除此纪录项吗?"), QMessageBox::Question,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, this)
            == QMessageBox::No
        || m_nSelected >= GetHitCount()) {
        return;
    }
    // The last row goes through ClearHits, which also frees m_hits' storage.
    if (GetHitCount() == 1) {
        ClearHits();
        return;
    }
    const QSignalBlocker quiet(m_list);
    // The same index is removed from both, as ShowHitRows builds the rows in m_hits' order.
    m_hits.erase(m_hits.begin() + m_nSelected);
    m_list->RemoveRow(m_nSelected);
    m_list->clearSelection();
    m_nSelected = -1;
}

void CGougeCheckDlg::ClearAllHits()
{
    // Any answer but No clears the list.
    if (platform::ui::showMessage(QStringLiteral("你确定要删除全部纪录项吗?"), QMessageBox::Question,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, this)
        != QMessageBox::No) {
        ClearHits();
    }
}

QMenu* CGougeCheckDlg::ContextMenu()
{
    // Every action is disabled without a host, during a run, or when the path has no items; 清除所有
    // also needs a row, and the other actions need a selection.
    const bool idle = m_pView != nullptr && !m_pView->IsRunActive() && !m_pView->PathRecords().items.empty();
    for (QAction* action : m_menu->actions()) {
        const bool clear = action->data().toInt() == cmd::GougeClearHits;
        action->setEnabled(idle && (clear ? GetHitCount() > 0 : m_nSelected >= 0));
    }
    return m_menu;
}

void CGougeCheckDlg::MarkSelected()
{
    const QSignalBlocker quiet(m_list);
    // Reselects m_nSelected without signals, so nothing is located again.
    m_list->SelectRow(m_nSelected);
}

void CGougeCheckDlg::LayoutColumns()
{
    const QFontMetrics metrics = m_list->fontMetrics();
    // E.g. a viewport 400 px wide gives 380; three headings 26 px wide get 39 px each, and column
    // 0 takes 380 - 1.5 * 78 = 263.
    const int width = m_list->viewport()->width() * 19 / 20;
    double marks = 0.0;
    for (int column = 1; column < static_cast<int>(kHeadings.size()); ++column) {
        const int heading = metrics.horizontalAdvance(QString::fromUtf8(kHeadings[column]));
        marks += heading;
        m_list->setColumnWidth(column, static_cast<int>(1.5 * heading));
    }
    m_list->setColumnWidth(0, static_cast<int>(width - 1.5 * marks));
}

bool CGougeCheckDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Resize) {
        LayoutColumns();
    } else if (watched == m_list->viewport()
               && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton && event->type() == QEvent::MouseButtonDblClick) {
            MarkSelected();  // a right double click only marks the selected row again
            return true;
        }
        if (mouse->button() == Qt::RightButton) {
            // The main window is activated before the menu opens; after the menu closes the
            // selection is marked again.
            if (QWidget* main = parentWidget()) {
                main->window()->activateWindow();
            }
            ContextMenu()->exec(mouse->globalPosition().toPoint());
            MarkSelected();
            return true;
        }
        if (m_list->RowAt(mouse->position().toPoint()) < 0) {
            // A left click on empty space drops the selection, and the event still goes on to the
            // list.
            m_nSelected = -1;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QWidget* CGougeCheckDlg::Control(int id) const
{
    const auto found = m_controls.find(id);
    // nullptr for an id with no registered control.
    return found != m_controls.end() ? found->second : nullptr;
}

}  // namespace gouge::ui
