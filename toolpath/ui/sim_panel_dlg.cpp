/*
 * Floating tool window over a SimuView that drives its simulation. It holds run buttons, step and
 * layer intervals, pick buttons, a speed slider, layer display, tool kind, look and colour, part
 * display and colour, the editor-sync and envelope checks, and a move list. The view pushes its
 * state in through the Set methods, which write the controls with signals blocked. The handlers
 * call the view, and most are refused while it runs; PutBackControls then restores the controls
 * from the fields that mirror what is in force. While the panel is shown, a timer re-reads the
 * pick state, and an event filter on the children repeats the last run button on Enter or Space
 * and turns swatch clicks into colour dialogs.
 */
#include "toolpath/ui/sim_panel_dlg.h"

#include "toolpath/ui/colour_rows.h"
#include "toolpath/ui/simu_view.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/icon_button.h"
#include "controls/widgets/resource_icon.h"
#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <array>
#include <charconv>
#include <string>

namespace toolpath::ui {
namespace {

constexpr int kFontPoints = 10;
constexpr int kButtonSide = 24;
constexpr int kIconSide = 16;
constexpr int kIntervalEditWidth = 30;
constexpr int kComboWidth = 110;
constexpr QSize kSwatchSize{28, 18};
constexpr int kPanelWidth = 250;
// The range allowed for both intervals, inclusive, as the tip says.
constexpr int kFewest = 1;
constexpr int kMost = 10;
// Indices of the layer combo's two items.
constexpr int kLayerCurrent = 0;
constexpr int kLayerAll = 1;
constexpr int kLineType = tools::kind::Line;
// Tool kinds from this value up are solids: only they take shading, wireframe and transparency.
constexpr int kFirstSolidType = tools::kind::Line + 1;

const char* const kIntervalTip = "输入1～10之间数字";

// Ties a panel button id to its icon, tip and the view command it runs.
struct RunButton {
    int id;
    int icon;
    const char* tip;
    int command;
};

// In the order they stand, left to right.
constexpr std::array<RunButton, 9> kRunButtons = {{
    {panel::ToStart, 180, "向后跳至开头", cmd::BackToStart},
    {panel::LayerBackward, 179, "向后模拟设定层数", cmd::BackByLayer},
    {panel::StepBackward, 178, "向后模拟设定步数", cmd::StepBack},
    {panel::RunBackward, 177, "向后模拟", cmd::RunBackward},
    {panel::Pause, 173, "暂停", cmd::Pause},
    {panel::RunForward, 172, "向前模拟", cmd::RunForward},
    {panel::StepForward, 174, "向前模拟设定步数", cmd::StepForward},
    {panel::LayerForward, 175, "向前模拟设定层数", cmd::ForwardByLayer},
    {panel::ToEnd, 176, "向前跳至最后", cmd::ForwardToEnd},
}};

constexpr int kPickPathIcon = 182;
constexpr int kPickProgramIcon = 251;
constexpr int kCloseIcon = 307;

// tools::Colour keeps red in the low byte, green in the next and blue in the third. For example,
// 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
QColor toQColor(tools::Colour colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

tools::Colour toColour(const QColor& colour)
{
    return tools::rgb(static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                      static_cast<std::uint8_t>(colour.blue()));
}

// The edit's whole text as an integer; nothing for anything else.
std::optional<int> integerOf(const QString& text)
{
    // The text is trimmed, so surrounding spaces are accepted. Examples: " 7 " gives 7; "7x" stops
    // before the end and gives nothing; "" gives nothing; a number too large for int is out of
    // range and gives nothing.
    const std::string bytes = text.trimmed().toStdString();
    int value = 0;
    const char* end = bytes.data() + bytes.size();
    const auto [stop, error] = std::from_chars(bytes.data(), end, value);
    if (bytes.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

QLabel* label(const char* text, QWidget* parent) { return new QLabel(QString::fromUtf8(text), parent); }

// Blocks the button's signals, such as toggled, while the state is set, so values pushed from the
// view do not echo back into it.
void setCheckedQuietly(QAbstractButton* button, bool checked)
{
    const QSignalBlocker quiet(button);
    button->setChecked(checked);
}

}  // namespace

// The view is the Qt parent, so it outlives the panel and m_view stays valid. Qt::Tool keeps the
// panel floating above the view.
CSimPanelDlg::CSimPanelDlg(SimuView& view) : QDialog(&view, Qt::Tool), m_view(view)
{
    setWindowTitle(QStringLiteral("程序模拟"));
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(kFontPoints);
    setFont(font);
    setFixedWidth(kPanelWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(MakeRunControls());
    layout->addWidget(MakeLayerControls());
    layout->addWidget(MakeToolControls());
    layout->addWidget(MakePartControls());

    auto* checks = new QHBoxLayout;
    m_syncCheck = withId(new QCheckBox(QStringLiteral("同步到编辑器"), this), panel::EditorSync);
    m_envelopeCheck = withId(new QCheckBox(QStringLiteral("显示包络框"), this), panel::Envelope);
    checks->addWidget(m_syncCheck);
    checks->addWidget(m_envelopeCheck);
    layout->addLayout(checks);
    connect(m_syncCheck, &QCheckBox::clicked, this, [this] { OnEditorSync(); });
    connect(m_envelopeCheck, &QCheckBox::clicked, this, [this] { OnEnvelope(); });

    m_moveList = withId(new CMoveInfoList(this), panel::MoveList);
    // The minimum height is kRows lines at one and a half line heights each; multiplying before
    // dividing keeps the half line. With a 14-pixel line and 6 rows, 14 * 6 * 3 / 2 = 126.
    m_moveList->setMinimumHeight(m_moveList->fontMetrics().height() * CMoveInfoList::kRows * 3 / 2);
    layout->addWidget(m_moveList, 1);

    auto* close = withId(new controls::CIconButton(QStringLiteral("关闭"), this), panel::Close);
    close->SetIconHandles(controls::ResourceIcon(kCloseIcon, kIconSide));
    close->setToolTip(QStringLiteral("关闭"));
    close->setAutoDefault(false);
    // reject only hides, so closing keeps the panel and its state.
    connect(close, &QPushButton::clicked, this, &CSimPanelDlg::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // The states the view overwrites with its own when it fills the panel.
    WriteIntervals();
    // These calls run after every Make call because they write the edits, radios, combo and
    // swatches created there.
    SetShaded(true);
    SetShowPart(true);
    m_syncCheck->setChecked(m_editorSync);
    m_envelopeCheck->setChecked(m_envelope);
    m_transparentCheck->setChecked(m_transparent);

    // Enter and Space repeat the last run button wherever the focus is in the panel.
    installEventFilter(this);
    // Only the children that exist now are watched; a widget added later does not repeat run
    // buttons.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    // A load shows the panel without taking the keyboard from the view it activated.
    setAttribute(Qt::WA_ShowWithoutActivating);
}

CSimPanelDlg::~CSimPanelDlg() = default;

QWidget* CSimPanelDlg::MakeRunControls()
{
    auto* box = new QGroupBox(this);
    auto* grid = new QVBoxLayout(box);
    grid->setSpacing(2);
    grid->setContentsMargins(3, 3, 3, 3);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    for (const RunButton& run : kRunButtons) {
        auto* button = withId(new controls::CIconButton(box), run.id);
        button->SetIconHandles(controls::ResourceIcon(run.icon, kIconSide));
        button->setFixedSize(kButtonSide, kButtonSide);
        button->setToolTip(QString::fromUtf8(run.tip));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, id = run.id] { OnRunButton(id); });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    grid->addLayout(buttons);

    auto* intervals = new QHBoxLayout;
    const auto intervalEdit = [this, box](int id) {
        auto* edit = withId(new QLineEdit(box), id);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedWidth(kIntervalEditWidth);
        edit->setToolTip(QString::fromUtf8(kIntervalTip));
        // textEdited fires only on typing, not on the setText calls in WriteIntervals, so
        // rewriting the edits does not call the handler again.
        connect(edit, &QLineEdit::textEdited, this, [this, id] { OnIntervalEdited(id); });
        return edit;
    };
    m_stepEdit = intervalEdit(panel::StepInterval);
    m_layerEdit = intervalEdit(panel::LayerInterval);
    intervals->addWidget(label("间隔步", box));
    intervals->addWidget(m_stepEdit);
    intervals->addStretch(1);
    intervals->addWidget(label("间隔层", box));
    intervals->addWidget(m_layerEdit);
    grid->addLayout(intervals);

    auto* picking = new QHBoxLayout;
    picking->setSpacing(0);
    const auto pickButton = [this, box](int id, int icon, const char* tip, int command) {
        auto* button = withId(new controls::CIconButton(box), id);
        button->SetIconHandles(controls::ResourceIcon(icon, kIconSide));
        button->setCheckable(true);
        button->setFixedSize(kButtonSide, kButtonSide);
        button->setToolTip(QString::fromUtf8(tip));
        button->setAutoDefault(false);
        // The click toggles the check at once, but OnPickButton then overwrites it from the view's
        // pick state.
        connect(button, &QPushButton::clicked, this, [this, command] { OnPickButton(command); });
        return button;
    };
    m_pickPath = pickButton(panel::PickPath, kPickPathIcon, "选取刀轨定位程序", cmd::PickPath);
    m_pickProgram = pickButton(panel::PickProgram, kPickProgramIcon, "选取程序定位刀轨", cmd::PickProgram);
    picking->addWidget(m_pickPath);
    picking->addWidget(m_pickProgram);
    m_speed = withId(new QSlider(Qt::Horizontal, box), panel::Speed);
    m_speed->setTickPosition(QSlider::NoTicks);
    m_speed->setRange(0, kPanelSpeedMaximum);
    m_speed->setValue(kPanelSpeedMaximum);
    m_speed->setToolTip(QStringLiteral("模拟速度"));
    // valueChanged reports every step of a drag or key press. sliderReleased sends the final value
    // once more. SetSpeedPosition blocks these, so values from the view are not sent back.
    connect(m_speed, &QSlider::valueChanged, this, [this](int value) { m_view.SetSpeedFromPanel(value); });
    connect(m_speed, &QSlider::sliderReleased, this, [this] { m_view.SetSpeedFromPanel(m_speed->value()); });
    picking->addSpacing(4);
    picking->addWidget(m_speed, 1);
    grid->addLayout(picking);
    return box;
}

QWidget* CSimPanelDlg::MakeLayerControls()
{
    auto* box = new QGroupBox(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(3, 3, 3, 3);
    row->addWidget(label("刀轨", box));
    row->addStretch(1);
    m_layerCombo = withId(new QComboBox(box), panel::LayerMode);
    m_layerCombo->addItems({QStringLiteral("显示当前层"), QStringLiteral("显示所有层")});
    m_layerCombo->setCurrentIndex(kLayerAll);
    m_layerCombo->setFixedWidth(kComboWidth);
    // activated fires only on a user's choice, not on setCurrentIndex, so PutBackControls can
    // reset the combo without re-entering OnLayerMode.
    connect(m_layerCombo, &QComboBox::activated, this, [this](int index) { OnLayerMode(index); });
    row->addWidget(m_layerCombo);
    return box;
}

QWidget* CSimPanelDlg::MakeToolControls()
{
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->addWidget(label("刀具", box), 0, 0);
    m_toolTypeCombo = withId(new QComboBox(box), panel::ToolType);
    // The item index is used directly as the tool kind, both here and in UpdateToolControls, so
    // these items must stay in the kinds' order.
    m_toolTypeCombo->addItems({QStringLiteral("无"), QStringLiteral("点"), QStringLiteral("直线"),
                               QStringLiteral("圆柱刀"), QStringLiteral("球形刀"), QStringLiteral("鼻形刀"),
                               QStringLiteral("锥度刀"), QStringLiteral("倒角刀")});
    m_toolTypeCombo->setFixedWidth(kComboWidth);
    connect(m_toolTypeCombo, &QComboBox::activated, this, [this](int index) { OnToolType(index); });
    grid->addWidget(m_toolTypeCombo, 0, 1, 1, 3, Qt::AlignRight);

    auto* display = new QGroupBox(box);
    auto* radios = new QVBoxLayout(display);
    radios->setContentsMargins(3, 3, 3, 3);
    m_shading = withId(new QRadioButton(QStringLiteral("Shading"), display), panel::Shading);
    m_wireframe = withId(new QRadioButton(QStringLiteral("Wireframe"), display), panel::Wireframe);
    radios->addWidget(m_shading);
    radios->addWidget(m_wireframe);
    connect(m_shading, &QRadioButton::clicked, this, [this] { OnShadedClicked(true); });
    connect(m_wireframe, &QRadioButton::clicked, this, [this] { OnShadedClicked(false); });
    grid->addWidget(display, 1, 0, 2, 2);

    grid->addWidget(label("颜色", box), 1, 2);
    m_toolSwatch = withId(new controls::CColorSwatch(box), panel::ToolColour);
    m_toolSwatch->setFixedSize(kSwatchSize);
    // The swatch's clicks go through eventFilter, which opens the colour dialog on a mouse
    // release.
    m_toolSwatch->installEventFilter(this);
    grid->addWidget(m_toolSwatch, 1, 3);
    m_transparentCheck = withId(new QCheckBox(QStringLiteral("   透明"), box), panel::Transparent);
    connect(m_transparentCheck, &QCheckBox::clicked, this, [this] { OnTransparent(); });
    grid->addWidget(m_transparentCheck, 2, 2, 1, 2);
    return box;
}

QWidget* CSimPanelDlg::MakePartControls()
{
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->addWidget(label("零件", box), 0, 0);
    m_showPart = withId(new QCheckBox(QStringLiteral(" 显示零件"), box), panel::ShowPart);
    connect(m_showPart, &QCheckBox::clicked, this, [this] { OnShowPart(); });
    grid->addWidget(m_showPart, 1, 0);
    grid->addWidget(label("颜色", box), 1, 1, Qt::AlignRight);
    m_partSwatch = withId(new controls::CColorSwatch(box), panel::PartColour);
    m_partSwatch->setFixedSize(kSwatchSize);
    m_partSwatch->installEventFilter(this);
    grid->addWidget(m_partSwatch, 1, 2);
    return box;
}

// --- the view's state into the panel ---------------------------------------------------

void CSimPanelDlg::SetStepInterval(int moves)
{
    m_stepInterval = moves;
    WriteIntervals();
}

void CSimPanelDlg::SetLayerInterval(int layers)
{
    m_layerInterval = layers;
    WriteIntervals();
}

void CSimPanelDlg::WriteIntervals()
{
    m_stepEdit->setText(QString::number(m_stepInterval));
    m_layerEdit->setText(QString::number(m_layerInterval));
}

void CSimPanelDlg::SetToolColor(tools::Colour colour)
{
    m_toolColour = colour;
    UpdateToolControls();
}

void CSimPanelDlg::SetPartColor(const QColor& colour)
{
    m_partColour = colour;
    // A disabled swatch shows kDisabledSwatch, but the real colour is kept in m_partColour for
    // when it is enabled again.
    m_partSwatch->SetColor(m_partSwatch->isEnabled() ? colour : kDisabledSwatch);
}

void CSimPanelDlg::SetToolType(int type)
{
    // setCurrentIndex does not emit activated, so OnToolType is not run. UpdateToolControls reads
    // the combo's index, not m_toolType.
    m_toolTypeCombo->setCurrentIndex(type);
    UpdateToolControls();
    m_toolType = type;
}

void CSimPanelDlg::SetShowPart(bool show) { setCheckedQuietly(m_showPart, show); }

void CSimPanelDlg::SetShaded(bool shaded)
{
    m_shaded = shaded;
    // Only one radio is checked here; auto-exclusivity unchecks the other even with signals
    // blocked.
    setCheckedQuietly(m_shaded ? m_shading : m_wireframe, true);
    UpdateToolControls();
}

void CSimPanelDlg::SetTransparent(bool transparent)
{
    m_transparent = transparent;
    setCheckedQuietly(m_transparentCheck, transparent);
}

void CSimPanelDlg::SetEditorSync(bool sync)
{
    m_editorSync = sync;
    setCheckedQuietly(m_syncCheck, sync);
}

void CSimPanelDlg::SetEnvelope(bool shown)
{
    m_envelope = shown;
    setCheckedQuietly(m_envelopeCheck, shown);
}

void CSimPanelDlg::SetSpeedPosition(int speed)
{
    const QSignalBlocker quiet(m_speed);
    m_speed->setValue(speed);
}

void CSimPanelDlg::AllowEditorSync(bool allow)
{
    // Kept so that EnableControls does not enable the sync check again while the view disallows
    // it.
    m_syncAllowed = allow;
    m_syncCheck->setEnabled(allow);
}

bool CSimPanelDlg::IsSyncChecked() const { return m_syncCheck->isChecked(); }

void CSimPanelDlg::ShowSwatch(controls::CColorSwatch& swatch, const QColor& colour, bool enabled)
{
    swatch.setEnabled(enabled);
    swatch.SetColor(colour);
}

// Example: a Line tool is not solid, so shading, wireframe and transparency are disabled while the
// swatch shows the tool colour. A solid kind with Wireframe checked keeps transparency disabled.
// None shows a disabled swatch.
void CSimPanelDlg::UpdateToolControls()
{
    const int type = m_toolTypeCombo->currentIndex();
    const bool solid = type >= kFirstSolidType;
    m_shading->setEnabled(solid);
    m_wireframe->setEnabled(solid);
    m_transparentCheck->setEnabled(solid && m_shading->isChecked());
    if (type == tools::kind::None) {
        ShowSwatch(*m_toolSwatch, kDisabledSwatch, false);
    } else {
        ShowSwatch(*m_toolSwatch, toQColor(m_toolColour), true);
    }
}

// Disabling paints both swatches with kDisabledSwatch but keeps m_toolColour and m_partColour, so
// enabling repaints the real colours.
void CSimPanelDlg::EnableControls(bool enable)
{
    const int type = m_toolTypeCombo->currentIndex();
    for (QWidget* control : std::initializer_list<QWidget*>{m_envelopeCheck, m_layerCombo, m_toolTypeCombo, m_pickPath,
                                                            m_pickProgram, m_partSwatch, m_showPart}) {
        control->setEnabled(enable);
    }
    if (m_syncAllowed) {
        m_syncCheck->setEnabled(enable);
    }
    // The tool swatch is enabled only when a tool kind is chosen.
    m_toolSwatch->setEnabled(enable && type != tools::kind::None);
    if (!enable) {
        m_transparentCheck->setEnabled(false);
        m_wireframe->setEnabled(false);
        m_shading->setEnabled(false);
        m_toolSwatch->SetColor(kDisabledSwatch);
        m_partSwatch->SetColor(kDisabledSwatch);
        return;
    }
    if (type >= kFirstSolidType) {
        m_shading->setEnabled(true);
        m_wireframe->setEnabled(true);
        m_transparentCheck->setEnabled(m_shading->isChecked());
    }
    if (type != tools::kind::None) {
        m_toolSwatch->SetColor(toQColor(m_toolColour));
    }
    m_partSwatch->SetColor(m_partColour);
}

// --- the controls' handlers ---------------------------------------------------------------

bool CSimPanelDlg::RefusedWhileRunning()
{
    // Returns true when the view is running: the view reports the refusal, the controls get back
    // the values in force, and the caller applies nothing.
    if (!m_view.IsRunning()) {
        return false;
    }
    m_view.RefuseWhileRunning();
    PutBackControls();
    return true;
}

void CSimPanelDlg::PutBackControls()
{
    setCheckedQuietly(m_syncCheck, m_editorSync);
    setCheckedQuietly(m_envelopeCheck, m_envelope);
    setCheckedQuietly(m_transparentCheck, m_transparent);
    setCheckedQuietly(m_shaded ? m_shading : m_wireframe, true);
    // Nothing was applied: the combos and the part check show what is in force.
    m_layerCombo->setCurrentIndex(m_layerMode);
    m_toolTypeCombo->setCurrentIndex(m_toolType);
    // The part state has no mirror field; it is read back from the view.
    setCheckedQuietly(m_showPart, m_view.IsPartShown());
}

void CSimPanelDlg::OnRunButton(int id)
{
    // The id is stored before the command runs, so Enter repeats it even when the view has no
    // handler. A command the view lacks is ignored.
    m_lastRun = id;
    for (const RunButton& run : kRunButtons) {
        if (run.id == id) {
            if (const quorel::CommandHandler* handler = m_view.ViewCommands().find(run.command)) {
                handler->run();
            }
        }
    }
}

void CSimPanelDlg::OnPickButton(int command)
{
    if (const quorel::CommandHandler* handler = m_view.ViewCommands().find(command)) {
        handler->run();
    }
    // Re-reading the view makes both pick buttons show the view's state, not the click's.
    FollowPickCommand();
}

void CSimPanelDlg::OnIntervalEdited(int id)
{
    const bool step = id == panel::StepInterval;
    const int old = step ? m_stepInterval : m_layerInterval;
    // This runs on every keystroke. Example with 3 stored: typing 1 gives "1", which is valid and
    // sent to the view; typing 2 next gives "12", which is above 10, so a warning appears and the
    // edit is rewritten to "1". Clearing the edit also warns.
    const std::optional<int> typed = integerOf(step ? m_stepEdit->text() : m_layerEdit->text());
    if (!typed || *typed < kFewest || *typed > kMost) {
        platform::ui::showMessage(QString::fromUtf8(kIntervalTip), QMessageBox::Warning, QMessageBox::Ok,
                                  QMessageBox::NoButton, this);
    } else if (*typed != old) {
        (step ? m_stepInterval : m_layerInterval) = *typed;
        if (step) {
            m_view.Runs().SetStepInterval(*typed);
        } else {
            m_view.Layers().SetLayerInterval(*typed);
        }
    }
    // This always rewrites the edits, so invalid text is replaced by the stored value.
    WriteIntervals();
}

void CSimPanelDlg::OnLayerMode(int index)
{
    if (RefusedWhileRunning()) {
        return;
    }
    // Any index other than kLayerCurrent is stored as all layers, while the raw index goes to the
    // view.
    m_layerMode = index == kLayerCurrent ? kLayerCurrent : kLayerAll;
    m_view.SetLayerDisplay(index);
}

void CSimPanelDlg::OnToolType(int index)
{
    if (RefusedWhileRunning()) {
        return;
    }
    // An index out of the kinds' range, or one the view refuses, puts the combo back on the kind
    // in force.
    if (index >= tools::kind::None && index <= tools::kind::Chamfer && m_view.SelectToolType(index)) {
        m_toolType = index;
    } else {
        m_toolTypeCombo->setCurrentIndex(m_toolType);
    }
    UpdateToolControls();
}

void CSimPanelDlg::OnShadedClicked(bool shaded)
{
    if (RefusedWhileRunning()) {
        return;
    }
    m_view.SetToolShaded(m_shading->isChecked());
    m_shaded = shaded;
    UpdateToolControls();
}

void CSimPanelDlg::OnEditorSync()
{
    if (RefusedWhileRunning()) {
        return;
    }
    m_editorSync = m_syncCheck->isChecked();
    m_view.SetEditorSync(m_editorSync);
}

void CSimPanelDlg::OnEnvelope()
{
    if (RefusedWhileRunning()) {
        return;
    }
    // The field is toggled rather than read from the check, so it relies on the field and the
    // check being equal. The trace is then stopped and drawn again.
    m_envelope = !m_envelope;
    m_view.SetShowEnvelope(m_envelope);
    m_view.StopAndRedraw();
}

void CSimPanelDlg::OnTransparent()
{
    if (RefusedWhileRunning()) {
        return;
    }
    m_transparent = !m_transparent;
    m_view.SetToolTransparent(m_transparent);
}

void CSimPanelDlg::OnShowPart()
{
    if (RefusedWhileRunning()) {
        return;
    }
    m_view.ShowPart(m_showPart->isChecked());
}

void CSimPanelDlg::OnToolSwatch()
{
    if (RefusedWhileRunning()) {
        return;
    }
    // getColor returns an invalid colour on cancel, and then nothing changes.
    const QColor chosen = QColorDialog::getColor(m_toolSwatch->Color(), this);
    if (!chosen.isValid()) {
        return;
    }
    m_toolColour = toColour(chosen);
    m_toolSwatch->SetColor(chosen);
    // The tool colour is stored as tools::Colour. The part colour stays a QColor, and the part is
    // rebuilt after it changes.
    m_view.SetToolColor(m_toolColour);
}

void CSimPanelDlg::OnPartSwatch()
{
    if (RefusedWhileRunning()) {
        return;
    }
    const QColor chosen = QColorDialog::getColor(m_partSwatch->Color(), this);
    if (!chosen.isValid()) {
        return;
    }
    m_partColour = chosen;
    m_partSwatch->SetColor(chosen);
    m_view.SetPartColor(chosen);
    m_view.UpdatePart();
}

void CSimPanelDlg::FollowPickCommand()
{
    // The whole group is enabled only while the PickPath command is enabled. No answer counts as
    // disabled.
    EnableControls(quorel::ToolpathCommandEnabled(m_view, cmd::PickPath).value_or(false));
    setCheckedQuietly(m_pickPath, m_view.IsPickPath());
    setCheckedQuietly(m_pickProgram, m_view.IsPickProgram());
}

// --- keys, showing and hiding -------------------------------------------------------------

bool CSimPanelDlg::eventFilter(QObject* watched, QEvent* event)
{
    const bool swatch = watched == m_toolSwatch || watched == m_partSwatch;
    // A release on an enabled swatch opens its dialog and is consumed. On a disabled swatch it
    // falls through unhandled.
    if (swatch && event->type() == QEvent::MouseButtonRelease && static_cast<QWidget*>(watched)->isEnabled()) {
        if (watched == m_toolSwatch) {
            OnToolSwatch();
        } else {
            OnPartSwatch();
        }
        return true;
    }
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    // These keys are taken only once m_lastRun holds a positive id. They are consumed, so they
    // never press the focused button.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && m_lastRun > 0) {
        OnRunButton(m_lastRun);
        return true;
    }
    if (key == Qt::Key_Escape) {
        m_lastRun = -1;  // forgotten; the dialog then hides
    }
    return QDialog::eventFilter(watched, event);
}

// Empty, so nothing that calls accept closes the panel.
void CSimPanelDlg::accept() {}

// Only hides: the panel and its fields remain for the next show.
void CSimPanelDlg::reject() { hide(); }

void CSimPanelDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FollowPickCommand();
    // The pick state is read at once on show, then on every tick of the refresh timer.
    m_refresh.start(kRefreshMs, this);
}

void CSimPanelDlg::hideEvent(QHideEvent* event)
{
    // Stopped on hide, so a hidden panel does not poll the view.
    m_refresh.stop();
    QDialog::hideEvent(event);
}

void CSimPanelDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_refresh.timerId()) {
        FollowPickCommand();
        return;
    }
    // Timers other than the refresh timer go to QDialog.
    QDialog::timerEvent(event);
}

}  // namespace toolpath::ui
