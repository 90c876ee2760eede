/*
 * Builds and runs the first settings page. Table rows bind each colour swatch and option box to a
 * settings member by pointer-to-member, so showValues and SaveValues move values both ways with
 * the same loops. Tolerances are kept as normalised text and the tool as a separate record,
 * outside m_values; the sheet reads them through their getters after SaveValues. The colour
 * dialog, the tool dialog and the restore button change only the page's own copies.
 */
#include "cutting/dialogs/cutting_display_page.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/number_edits.h"
#include "controls/widgets/resource_icon.h"
#include "cutting/dialogs/colour_choice.h"
#include "numtext/normalize_number_text.h"
#include "tools/stored_tool_keys.h"
#include "tools/tool_data.h"
#include "tools/ui/tool_holder_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <charconv>

namespace cutting::dialogs {

namespace {

using C = settings::CuttingSettings;

constexpr int kColourPickerIcon = 238;
constexpr int kColourButtonWidth = 40;
constexpr QSize kSwatchSize{40, 18};
constexpr int kToleranceWidth = 80;

// Entry i also pairs with cutpage::kSwatches[i], kColourButtons[i] and m_swatches[i], so these
// arrays must keep the same order.
struct ColourRow {
    const char* label;
    settings::Colour C::*member;
};
constexpr std::array<ColourRow, 4> kColours{{
    {"毛坯：", &C::stockColour},
    {"零件：", &C::partColour},
    {"模型：", &C::modelColour},
    {"背景：", &C::background},
}};

// Entry i pairs with m_options[i]; showValues and SaveValues rely on that index match.
struct OptionBox {
    int id;
    const char* text;
    bool C::*member;
};
constexpr std::array<OptionBox, 5> kOptions{{
    {cutpage::CuttingMode, "节省空间模式", &C::cuttingMode},
    {cutpage::DisplayProgress, "显示程序解析进度", &C::displayProgress},
    {cutpage::DisplayTool, "显示刀具", &C::displayTool},
    {cutpage::ToolTransparent, "透明刀具", &C::toolTransparent},
    {cutpage::Accelerate, "硬件加速", &C::accelerate},
}};

// Kept as texts, so a restore puts exactly these strings into the edits.
struct FactoryTolerances {
    const char* cut;
    const char* model;
};
constexpr FactoryTolerances kMetricFactory{"0.2", "0.005"};
constexpr FactoryTolerances kInchFactory{"0.01", "0.0001"};

// The factory colours and options (they differ from the defaults of missing keys).
C factoryValues(C values)
{
    // Only colours and options are reset; the tolerances, tool and allowance bands in values pass
    // through unchanged.
    values.stockColour = settings::Colour::rgb(0, 255, 0);
    values.partColour = settings::Colour::rgb(255, 192, 0);
    values.modelColour = settings::Colour::rgb(255, 255, 0);
    values.background = settings::Colour::rgb(0, 0, 0);
    values.priority = false;
    values.cuttingMode = true;
    values.displayProgress = true;
    values.displayTool = true;
    values.toolTransparent = false;
    values.accelerate = true;
    return values;
}

// A stored tolerance as the page shows it.
std::string toleranceText(float value)
{
    // Fixed form with no precision gives the shortest text that reads back to the same float, so
    // 0.2f is written as 0.2 rather than 0.200000.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    std::string text(buffer.data(), result.ptr);
    app::NormalizeNumberText(text);
    return text;
}

std::string normalised(const QLineEdit& edit)
{
    std::string text = edit.text().toStdString();
    app::NormalizeNumberText(text);
    return text;
}

// Names the widget with its numeric id and returns it, so it can be created and named in one
// expression; Control later finds widgets by these names.
template <class W>
W* withId(W* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

}  // namespace

tools::ToolRecord fallbackCuttingTool(bool metric)
{
    tools::ToolRecord tool = tools::CToolData{};
    tools::ui::giveBuiltInDefaultTool(tool, metric);
    return tool;
}

CCuttingDisplayPage::CCuttingDisplayPage(const settings::CuttingSettings& stored, tools::ui::ToolPageServices services,
                                         QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_Metric(m_services.isMetric()), m_values(stored)
{
    buildControls();
    m_CutTolerance = toleranceText(stored.cutTolerance);
    m_ModelTolerance = toleranceText(stored.modelTolerance);
    // The fallback is replaced only when the file holds a tool. The stored keys are then applied
    // to a fresh record, not on top of the fallback.
    m_Tool = fallbackCuttingTool(m_Metric);
    if (stored.defaultTool) {
        m_Tool = tools::CToolData{};
        tools::applyStoredToolKeys(*stored.defaultTool, m_Tool);
    }
    showValues();
}

void CCuttingDisplayPage::buildControls()
{
    auto* colourGroup = new QGroupBox(QStringLiteral("颜色"), this);
    auto* colourGrid = new QGridLayout(colourGroup);
    for (std::size_t i = 0; i < kColours.size(); ++i) {
        const int row = static_cast<int>(i);
        colourGrid->addWidget(new QLabel(QString::fromUtf8(kColours[i].label), this), row, 0);
        m_swatches[i] = withId(new controls::CColorSwatch(this), cutpage::kSwatches[i]);
        m_swatches[i]->setFixedSize(kSwatchSize);
        colourGrid->addWidget(m_swatches[i], row, 1);
        auto* button = withId(new QPushButton(this), cutpage::kColourButtons[i]);
        button->setIcon(controls::ResourceIcon(kColourPickerIcon));
        button->setAutoDefault(false);
        button->setFixedWidth(kColourButtonWidth);
        colourGrid->addWidget(button, row, 2);
        // row is captured by value, so each button opens the dialog for its own swatch.
        connect(button, &QPushButton::clicked, this, [this, row] { OnColour(row); });
    }

    auto* toleranceGroup = new QGroupBox(QStringLiteral("公差"), this);
    auto* toleranceGrid = new QGridLayout(toleranceGroup);
    m_cutTolerance = withId(new controls::CUnsignedNumberEdit(this), cutpage::CutTolerance);
    m_modelTolerance = withId(new controls::CUnsignedNumberEdit(this), cutpage::ModelTolerance);
    toleranceGrid->addWidget(new QLabel(QStringLiteral("切削公差："), this), 0, 0);
    toleranceGrid->addWidget(m_cutTolerance, 0, 1);
    toleranceGrid->addWidget(new QLabel(QStringLiteral("模型公差："), this), 1, 0);
    toleranceGrid->addWidget(m_modelTolerance, 1, 1);
    m_cutTolerance->setFixedWidth(kToleranceWidth);
    m_modelTolerance->setFixedWidth(kToleranceWidth);

    auto* optionGroup = new QGroupBox(QStringLiteral("选项"), this);
    auto* optionLayout = new QVBoxLayout(optionGroup);
    m_efficiency = withId(new QRadioButton(QStringLiteral("效率优先"), this), cutpage::Efficiency);
    m_precision = withId(new QRadioButton(QStringLiteral("精度优先"), this), cutpage::Precision);
    // The group makes the two priority buttons mutually exclusive.
    auto* priority = new QButtonGroup(this);
    priority->addButton(m_efficiency);
    priority->addButton(m_precision);
    auto* priorityRow = new QHBoxLayout;
    priorityRow->addWidget(m_efficiency);
    priorityRow->addWidget(m_precision);
    priorityRow->addStretch();
    optionLayout->addLayout(priorityRow);
    for (std::size_t i = 0; i < kOptions.size(); ++i) {
        m_options[i] = withId(new QCheckBox(QString::fromUtf8(kOptions[i].text), this), kOptions[i].id);
        optionLayout->addWidget(m_options[i]);
    }

    auto* toolGroup = new QGroupBox(QStringLiteral("刀具"), this);
    auto* toolRow = new QHBoxLayout(toolGroup);
    toolRow->addWidget(new QLabel(QStringLiteral("设置默认刀具和夹头"), this));
    auto* setTool = withId(new QPushButton(QStringLiteral("设置(&S)..."), this), cutpage::SetTool);
    // Without auto-default, Enter does not open the tool dialog when this button has focus.
    setTool->setAutoDefault(false);
    toolRow->addWidget(setTool);
    toolRow->addStretch();

    auto* restore = withId(new QPushButton(QStringLiteral("恢复默认"), this), cutpage::RestoreDefaults);
    restore->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(colourGroup);
    left->addWidget(toleranceGroup);
    auto* right = new QVBoxLayout;
    right->addWidget(optionGroup);
    right->addWidget(toolGroup);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addStretch();
    layout->addWidget(restore, 0, Qt::AlignRight);

    connect(setTool, &QPushButton::clicked, this, &CCuttingDisplayPage::OnDefaultTool);
    connect(restore, &QPushButton::clicked, this, &CCuttingDisplayPage::OnRestoreDefaults);
}

// Finds a child by the numeric object name withId gave it; returns null when no child has that id.
QWidget* CCuttingDisplayPage::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

void CCuttingDisplayPage::showValues()
{
    for (std::size_t i = 0; i < kColours.size(); ++i) {
        m_swatches[i]->SetColor(toQColor(m_values.*kColours[i].member));
    }
    // Both radio buttons are set from the one flag: true checks 精度优先, false checks 效率优先.
    m_precision->setChecked(m_values.priority);
    m_efficiency->setChecked(!m_values.priority);
    for (std::size_t i = 0; i < kOptions.size(); ++i) {
        m_options[i]->setChecked(m_values.*kOptions[i].member);
    }
    m_cutTolerance->setText(QString::fromStdString(m_CutTolerance));
    m_modelTolerance->setText(QString::fromStdString(m_ModelTolerance));
}

void CCuttingDisplayPage::SaveValues()
{
    for (std::size_t i = 0; i < kColours.size(); ++i) {
        m_values.*kColours[i].member = fromQColor(m_swatches[i]->Color());
    }
    // Kept as normalised text; whether it is above zero is checked by the sheet, not here.
    m_CutTolerance = normalised(*m_cutTolerance);
    m_ModelTolerance = normalised(*m_modelTolerance);
    // Only the precision button is read; unchecked means efficiency priority.
    m_values.priority = m_precision->isChecked();
    for (std::size_t i = 0; i < kOptions.size(); ++i) {
        m_values.*kOptions[i].member = m_options[i]->isChecked();
    }
}

void CCuttingDisplayPage::OnColour(int index)
{
    // at() throws for an index outside 0 to 3 instead of reading past the array.
    controls::CColorSwatch* swatch = m_swatches.at(static_cast<std::size_t>(index));
    // The chosen colour reaches m_values only at the next SaveValues.
    if (const auto chosen = chooseColour(swatch->Color(), *this)) {
        swatch->SetColor(*chosen);
        update();
    }
}

void CCuttingDisplayPage::OnDefaultTool()
{
    // The tool is checked by the sheet's 确定, not here.
    std::unique_ptr<tools::ui::CToolHolderDlg> dialog = tools::ui::CToolHolderDlg::ForRecord(m_Tool, m_services);
    if (dialog->exec() != QDialog::Accepted) {
        return;
    }
    // Only an accepted dialog replaces m_Tool, and the flag is set even if the same tool was
    // chosen again.
    m_Tool = dialog->Tool();
    m_ToolChanged = true;
}

void CCuttingDisplayPage::OnRestoreDefaults()
{
    // The restored tool is stored only when the tool dialog is confirmed as well.
    m_values = factoryValues(m_values);
    const FactoryTolerances& factory = m_Metric ? kMetricFactory : kInchFactory;
    m_CutTolerance = factory.cut;
    m_ModelTolerance = factory.model;
    m_Tool = fallbackCuttingTool(m_Metric);
    // The controls now show the factory values; they count only after the sheet's next SaveValues.
    showValues();
}

void CCuttingDisplayPage::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Accepting these keys stops them reaching the sheet, where QDialog would treat Escape as
    // cancel and Enter as the default button.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace cutting::dialogs
