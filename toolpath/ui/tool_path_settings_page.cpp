/*
 * Edits a copy of the simulator settings. The constructor builds the controls, loads the current
 * values from the folder of Simulator.ini and shows them. Combo choices and colours write into the
 * copy at once; the picking size, tolerance and check boxes reach it only in Validate. The default
 * tool is kept apart in m_tool, with a changed flag set by the tool dialog or the factory restore.
 */
#include "toolpath/ui/tool_path_settings_page.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/number_edits.h"
#include "numtext/normalize_number_text.h"
#include "platform/number_scan.h"
#include "platform/ui/message_box.h"
#include "tools/tool_data.h"
#include "tools/ui/tab_page.h"
#include "tools/ui/tool_holder_dlg.h"
#include "toolpath/ui/colour_rows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace toolpath::ui {

namespace {

using S = settings::SimulatorSettings;

// This is the slider's top stored value; the page shows twice this, so the largest shown picking
// size is 20.
constexpr int kMaxPickingValue = 10;
constexpr int kMaxLineWidth = 3;
constexpr QSize kLineWidthIconSize{48, 16};
constexpr const char* kLineWidthIcons[] = {"LineWidth_1PXL.ico", "LineWidth_2PXL.ico", "LineWidth_3PXL.ico",
                                           "LineWidth_4PXL.ico"};
constexpr const char* kLineWidthTexts[] = {" 1像素", " 2像素", " 3像素", " 4像素"};

// The swatches and buttons are in the colours' key order.
constexpr const auto& kColours = settings::kSimulatorColours;

// Describes one check box: its control id, its label and the SimulatorSettings bool member it
// shows and sets. showValues and Validate both walk this one table.
struct FlagBox {
    int id;
    const char* text;
    bool S::*member;
};
constexpr std::array<FlagBox, 4> kFlags{{
    {simpage::DisplayCoordinate, "显示坐标系", &S::displayCoordinate},
    {simpage::ShortcutMenu, "右键快捷菜单", &S::shortcutMenu},
    {simpage::PreviewSelection, "预览选取刀轨", &S::previewSelection},
    {simpage::DisplayProgress, "显示程序解析进度", &S::displayProgress},
}};

}  // namespace

// m_metric reads m_services, which is declared first and so already holds the moved services. The
// controls must exist before showValues fills them.
CToolPathSettingsPage::CToolPathSettingsPage(tools::ui::ToolPageServices services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_metric(m_services.isMetric())
{
    buildControls();
    m_values = settings::loadSimulatorPageSettings(tools::ui::simulatorFile(m_services).parent_path(), m_metric,
                                                   settings::SettingsSource::Current);
    showValues();
}

void CToolPathSettingsPage::buildControls()
{
    // Each call builds one colour row. Its index picks the swatch and button ids, the m_swatches
    // slot and the colour that OnColourButton edits, so it must match the colours' key order.
    auto colourRow = [this](QGridLayout* grid, int row, const char* text, std::size_t index) {
        m_swatches[index] =
            addColourRow(*grid, row, QString::fromUtf8(text), {simpage::kSwatches[index], simpage::kColourButtons[index]},
                         *this, [this, index] { OnColourButton(static_cast<int>(index)); });
    };

    auto* pathGroup = new QGroupBox(QStringLiteral("刀轨颜色"), this);
    auto* pathGrid = new QGridLayout(pathGroup);
    const char* kindNames[] = {"G0", "G1", "G2", "G3", "其它"};
    // Indices 0 to 4 are the path kinds; the pick, background and part rows take 5, 6 and 7.
    for (std::size_t i = 0; i < std::size(kindNames); ++i) {
        colourRow(pathGrid, static_cast<int>(i), kindNames[i], i);
    }

    auto* pickGroup = new QGroupBox(QStringLiteral("选取"), this);
    auto* pickGrid = new QGridLayout(pickGroup);
    colourRow(pickGrid, 0, "颜色", 5);
    pickGrid->addWidget(new QLabel(QStringLiteral("捕捉框尺寸"), this), 1, 0);
    m_pickingSize = withId(new controls::CIntegerEdit(this), simpage::PickingSize);
    m_pickingSize->setFixedWidth(40);
    pickGrid->addWidget(m_pickingSize, 1, 1);
    m_trackbar = withId(new QSlider(Qt::Horizontal, this), simpage::PickingTrackbar);
    // The slider holds the stored value, 0..10, while the edit beside it holds the shown value,
    // twice as large.
    m_trackbar->setRange(0, kMaxPickingValue);
    m_trackbar->setTickInterval(1);
    m_trackbar->setTickPosition(QSlider::TicksBelow);
    m_trackbar->setPageStep(1);
    pickGrid->addWidget(m_trackbar, 2, 0, 1, 3);

    auto* partGroup = new QGroupBox(QStringLiteral("零件"), this);
    auto* partGrid = new QGridLayout(partGroup);
    colourRow(partGrid, 0, "颜色", 7);
    partGrid->addWidget(new QLabel(QStringLiteral("零件公差"), this), 1, 0);
    m_tolerance = withId(new controls::CUnsignedNumberEdit(this), simpage::PartTolerance);
    m_tolerance->setFixedWidth(80);
    partGrid->addWidget(m_tolerance, 1, 1, 1, 2);

    auto* viewGroup = new QGroupBox(QStringLiteral("显示"), this);
    auto* viewGrid = new QGridLayout(viewGroup);
    colourRow(viewGrid, 0, "背景颜色", 6);
    viewGrid->addWidget(new QLabel(QStringLiteral("线宽"), this), 1, 0);
    m_lineWidth = withId(new QComboBox(this), simpage::LineWidth);
    m_lineWidth->setIconSize(kLineWidthIconSize);
    // There are four items, indices 0..3, which is the range kMaxLineWidth clamps to.
    for (std::size_t i = 0; i < std::size(kLineWidthIcons); ++i) {
        const std::filesystem::path icon = tools::ui::resourceFile(m_services, kLineWidthIcons[i]);
        m_lineWidth->addItem(QIcon(QString::fromStdString(icon.string())), QString::fromUtf8(kLineWidthTexts[i]));
    }
    viewGrid->addWidget(m_lineWidth, 1, 1, 1, 2);
    viewGrid->addWidget(new QLabel(QStringLiteral("小数点"), this), 2, 0);
    m_decimalDot = withId(new QComboBox(this), simpage::DecimalDot);
    m_decimalDot->addItems({QStringLiteral("\".\"(圆点)"), QStringLiteral("\",\"(逗号)")});
    viewGrid->addWidget(m_decimalDot, 2, 1, 1, 2);
    for (std::size_t i = 0; i < kFlags.size(); ++i) {
        m_flags[i] = withId(new QCheckBox(QString::fromUtf8(kFlags[i].text), this), kFlags[i].id);
        viewGrid->addWidget(m_flags[i], 3 + static_cast<int>(i), 0, 1, 3);
    }

    auto* toolGroup = new QGroupBox(QStringLiteral("缺省刀具"), this);
    auto* toolRow = new QHBoxLayout(toolGroup);
    auto* setTool = withId(new QPushButton(QStringLiteral("设置(&S)..."), this), simpage::SetTool);
    setTool->setAutoDefault(false);
    toolRow->addWidget(setTool);
    toolRow->addStretch();

    auto* restore = withId(new QPushButton(QStringLiteral("恢复默认"), this), simpage::RestoreDefaults);
    restore->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(pathGroup);
    left->addWidget(partGroup);
    auto* right = new QVBoxLayout;
    right->addWidget(pickGroup);
    right->addWidget(viewGroup);
    right->addWidget(toolGroup);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addStretch();
    layout->addWidget(restore, 0, Qt::AlignRight);

    connect(setTool, &QPushButton::clicked, this, &CToolPathSettingsPage::OnSetTool);
    connect(restore, &QPushButton::clicked, this, &CToolPathSettingsPage::OnRestoreDefaults);
    // The edit follows the slider when a mouse drag ends, and focus then moves to the page.
    connect(m_trackbar, &QSlider::sliderReleased, this, [this] {
        showPickingSize(m_trackbar->value());
        setFocus();
    });
    // activated fires on a user's choice only, not on setCurrentIndex, so showValues never writes
    // back through these handlers.
    connect(m_lineWidth, &QComboBox::activated, this,
            [this](int index) { m_values.lineWidth = std::clamp(index, 0, kMaxLineWidth); });
    connect(m_decimalDot, &QComboBox::activated, this, [this](int index) { m_values.decimalComma = index > 0; });
    m_pickingSize->installEventFilter(this);
    m_tolerance->installEventFilter(this);
}

// Searches every descendant for the id written in decimal as its object name; returns null when
// none has it.
QWidget* CToolPathSettingsPage::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

void CToolPathSettingsPage::showValues()
{
    m_lineWidth->setCurrentIndex(std::clamp(m_values.lineWidth, 0, kMaxLineWidth));
    m_decimalDot->setCurrentIndex(m_values.decimalComma ? 1 : 0);
    for (std::size_t i = 0; i < kFlags.size(); ++i) {
        m_flags[i]->setChecked(m_values.*kFlags[i].member);
    }
    // The slider gets the stored value and the edit twice it: a stored 7 shows 14.
    m_trackbar->setValue(m_values.pickingBoxSize);
    showPickingSize(m_values.pickingBoxSize);
    m_tolerance->setText(QString::fromStdString(m_values.partTolerance));
    for (std::size_t i = 0; i < kColours.size(); ++i) {
        m_swatches[i]->SetColor(toQColor(m_values.*kColours[i]));
    }
}

void CToolPathSettingsPage::showPickingSize(int value)
{
    m_pickingSize->setText(QString::number(kPickingSizeScale * value));
}

void CToolPathSettingsPage::onPickingSizeLeft()
{
    // Clamped as a double: a long run of digits is no int.
    const double typed = platform::leadingNumber(m_pickingSize->text().toStdString());
    // The typed value is cut to 0..20, then truncated. Typing 100 shows 20 and sets the slider to
    // 10, and -3 shows 0. An odd 15 stays 15 in the edit while the slider, by integer division,
    // goes to 7.
    const int shown =
        typed > 0.0 ? static_cast<int>(std::min(typed, double{kPickingSizeScale * kMaxPickingValue})) : 0;
    m_trackbar->setValue(shown / kPickingSizeScale);
    m_pickingSize->setText(QString::number(shown));
}

void CToolPathSettingsPage::onToleranceLeft()
{
    // The typed text is replaced by partToleranceText of it; the value reaches m_values only in
    // Validate.
    m_tolerance->setText(QString::fromStdString(settings::partToleranceText(m_tolerance->text().toStdString())));
}

bool CToolPathSettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_pickingSize) {
            onPickingSizeLeft();
        } else if (watched == m_tolerance) {
            onToleranceLeft();
        }
    }
    // The base result is returned, so the edits still receive the focus-out themselves.
    return QWidget::eventFilter(watched, event);
}

void CToolPathSettingsPage::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Accepting ends the key's trip up to the parent widgets; every other key goes to the base
        // handler.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CToolPathSettingsPage::OnColourButton(int index)
{
    const auto i = static_cast<std::size_t>(index);
    // chooseColour edits the member that kColours[i] names, along with its swatch; the page
    // repaints only when it reports a choice.
    if (chooseColour(m_values.*kColours.at(i), *m_swatches.at(i), *this)) {
        update();
    }
}

void CToolPathSettingsPage::OnSetTool()
{
    // Mode 1 starts from the default tool Simulator.ini holds; the page's own tool once it
    // has one.
    std::unique_ptr<tools::ui::CToolHolderDlg> dialog =
        m_tool ? tools::ui::CToolHolderDlg::ForSimulatorTool(*m_tool, 0, m_services)
               : tools::ui::CToolHolderDlg::ForSimulator(1, m_services);
    // Cancel leaves the tool and the changed flag as they were.
    if (dialog->exec() != QDialog::Accepted) {
        return;
    }
    m_tool = dialog->Tool();
    m_toolChanged = true;
}

tools::ToolRecord CToolPathSettingsPage::factoryTool() const
{
    // The tool starts from the page's tool, or a default CToolData when there is none. It is then
    // loaded from the unit's factory section under the default tool key.
    tools::ToolRecord tool = m_tool.value_or(tools::CToolData{});
    tools::CToolData data;
    if (!data.LoadFromIniKey(settings::factoryUnitSection(m_metric), tools::ui::kDefaultToolBlockKey, tool,
                             tools::ui::simulatorFile(m_services))) {
        // A failed load falls back to the built-in default tool of the unit.
        tools::ui::giveBuiltInDefaultTool(tool, m_metric);
    }
    return tool;
}

void CToolPathSettingsPage::OnRestoreDefaults()
{
    // The factory values are loaded with the current ones passed along. The factory tool then
    // replaces m_tool and is flagged as changed so the sheet's save takes it, and showValues
    // refreshes every control.
    m_values = settings::loadSimulatorPageSettings(tools::ui::simulatorFile(m_services).parent_path(), m_metric,
                                                   settings::SettingsSource::Factory, m_values);
    m_tool = factoryTool();
    m_toolChanged = true;
    showValues();
}

// Shows a critical message with OK alone, then focuses and selects the field. Returning false lets
// Validate return this result directly.
bool CToolPathSettingsPage::refuse(const char* message, QLineEdit* field)
{
    platform::ui::showMessage(QString::fromUtf8(message), QMessageBox::Critical, QMessageBox::Ok,
                              QMessageBox::NoButton, this);
    field->setFocus();
    field->selectAll();
    return false;
}

// Every check runs before any write, so a refusal leaves m_values untouched. The picking value
// comes from the slider, which the edit reaches only on focus-out.
bool CToolPathSettingsPage::Validate()
{
    const int picking = m_trackbar->value();
    if (picking < 0) {
        return refuse("捕捉框尺寸不能小于0,请重新设置", m_pickingSize);
    }
    if (picking > kMaxPickingValue) {
        return refuse("捕捉框尺寸不能大于20,请重新设置", m_pickingSize);
    }
    std::string tolerance = m_tolerance->text().toStdString();
    const double value = platform::leadingNumber(tolerance);
    // Written as not-greater so a NaN is refused too: 0.05 passes, while 0 and 1 are refused.
    if (!(value > 0.0)) {
        return refuse("零件公差必须大于0,请重新设置", m_tolerance);
    }
    if (value >= 1.0) {
        return refuse("零件公差必须小于1,请重新设置", m_tolerance);
    }
    // The accepted text is normalised in place, then both shown and stored.
    app::NormalizeNumberText(tolerance);
    m_tolerance->setText(QString::fromStdString(tolerance));
    m_values.partTolerance = std::move(tolerance);
    m_values.pickingBoxSize = picking;
    m_values.lineWidth = std::clamp(m_lineWidth->currentIndex(), 0, kMaxLineWidth);
    m_values.decimalComma = m_decimalDot->currentIndex() > 0;
    for (std::size_t i = 0; i < kFlags.size(); ++i) {
        m_values.*kFlags[i].member = m_flags[i]->isChecked();
    }
    return true;
}

}  // namespace toolpath::ui
