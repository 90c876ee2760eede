/*
 * Runs the holder tab: a check box saying whether the tool has a holder, four dimension edits, a
 * colour swatch with a picker button, and a shaded or wireframe choice. m_values mirrors the
 * controls: readControls pulls the check box and the edit texts into it as GBK text, and
 * writeControls pushes them back, while display mode and colour live only in m_values and reach
 * the controls through setRadios, OnDisplay and OnColour. LoadForMode and LoadFromRecord go
 * through showHolder, which repairs out-of-range values, whereas LoadFromLibrary refuses them.
 * UpdateHolderControls enables or disables every holder control by the check box and runs after
 * each load.
 */
#include "tools/ui/holder_page.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/number_edits.h"
#include "controls/widgets/resource_icon.h"
#include "numtext/normalize_number_text.h"
#include "platform/gbk.h"
#include "settings/unit.h"
#include "tools/dimension_ranges.h"
#include "tools/tool_data.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tools::ui {

namespace {

constexpr int kColourPickerIcon = 238;
constexpr std::string_view kHolderPicture = "holder.bmp";
// The text a holder dimension gets in showHolder when neither the tool's value nor the text
// already on the page is in range, in kEditIds order.
constexpr std::array<const char*, 4> kRepairValues{"80", "50", "30", "80"};

}  // namespace

// The page starts with no tool; kind -1 marks that, so LoadForMode outside library and
// default-tool mode fetches the tool-path view's tool.
CHolderPage::CHolderPage(ToolPageServices services, QWidget* parent)
    : CTabPage(parent), m_services(std::move(services))
{
    m_tool.kind = -1;
    build();
}

// The tool is copied, so LoadForMode with no name outside default-tool mode shows this tool unless
// its kind is negative.
CHolderPage::CHolderPage(const ToolRecord& tool, ToolPageServices services, QWidget* parent)
    : CTabPage(parent), m_services(std::move(services)), m_tool(tool)
{
    build();
}

// Each control gets its numeric id as object name so Control(id) and the checks can reach it; the
// edits start from the HolderPageValues defaults.
void CHolderPage::build()
{
    auto label = [this](const char* text, int id) { return withId(new QLabel(QString::fromUtf8(text), this), id); };
    m_definedCheck = withId(new QCheckBox(QStringLiteral("定义夹头"), this), holderpage::Defined);
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        m_edits[i] = withId(new controls::CUnsignedNumberEdit(this), holderpage::kEditIds[i]);
    }
    // One pair of captions per row, in the order of m_edits; UpdateHolderControls enables them by
    // the same index.
    m_labels = {{{label("上底直径", 1152), label("(Top Diameter)", 1155)},
                 {label("下底直径", 1082), label("(Bottom Diameter)", 1235)},
                 {label("锥体高度", 1083), label("(Cone Height)", 1237)},
                 {label("总长", 1105), label("(Total Length)", 1249)}}};
    m_colourLabel = label("颜色", 1153);
    m_shadedRadio = withId(new QRadioButton(QStringLiteral("Shading"), this), holderpage::Shaded);
    m_wireframeRadio = withId(new QRadioButton(QStringLiteral("Wireframe"), this), holderpage::Wireframe);
    m_swatch = withId(new controls::CColorSwatch(this), holderpage::Swatch);
    m_swatch->setFixedSize(40, 18);
    m_colourButton = withId(new QPushButton(this), holderpage::ColourButton);
    m_colourButton->setIcon(controls::ResourceIcon(kColourPickerIcon));
    // Keeps the button from becoming the dialog's default button, so Enter does not open the
    // colour picker.
    m_colourButton->setAutoDefault(false);
    auto* picture = withId(new QLabel(this), holderpage::Picture);
    picture->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The picture is a file from the services' resource folder; if it cannot be read the label
    // shows no image.
    picture->setPixmap(QPixmap(QString::fromStdString(resourceFile(m_services, kHolderPicture).string())));

    // Rows: 0 the check box, 1 to 4 the dimensions, 5 the colour, 6 the display mode, and the
    // stretch on row 7 keeps them packed at the top.
    auto* grid = new QGridLayout;
    grid->addWidget(m_definedCheck, 0, 0, 1, 3);
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        grid->addWidget(m_labels[i][0], row, 0);
        grid->addWidget(m_edits[i], row, 1);
        grid->addWidget(m_labels[i][1], row, 2);
    }
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(m_swatch);
    colourRow->addWidget(m_colourButton);
    colourRow->addStretch();
    grid->addWidget(m_colourLabel, 5, 0);
    grid->addLayout(colourRow, 5, 1, 1, 2);
    auto* modes = new QHBoxLayout;
    modes->addWidget(m_shadedRadio);
    modes->addWidget(m_wireframeRadio);
    grid->addLayout(modes, 6, 0, 1, 3);
    grid->setRowStretch(7, 1);
    auto* page = new QHBoxLayout(this);
    page->addLayout(grid, 1);
    page->addWidget(picture, 0, Qt::AlignTop);

    // The group makes the two radios exclusive of each other.
    auto* group = new QButtonGroup(this);
    group->addButton(m_shadedRadio);
    group->addButton(m_wireframeRadio);
    // clicked fires only on user action, so the setChecked calls in writeControls and setRadios do
    // not re-enter these slots.
    connect(m_definedCheck, &QCheckBox::clicked, this, &CHolderPage::UpdateHolderControls);
    connect(m_shadedRadio, &QRadioButton::clicked, this, &CHolderPage::OnDisplay);
    connect(m_wireframeRadio, &QRadioButton::clicked, this, &CHolderPage::OnDisplay);
    connect(m_colourButton, &QPushButton::clicked, this, &CHolderPage::OnColour);

    // The radios and swatch come from m_values, since readControls and writeControls do not cover
    // display mode or colour.
    writeControls();
    setRadios();
    m_swatch->SetColor(toQColor(m_values.colour));
}

void CHolderPage::readControls()
{
    m_values.defined = m_definedCheck->isChecked() ? 1 : 0;
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        // The edits hold Unicode text while dims hold GBK bytes; writeControls converts back with
        // fromGbk.
        m_values.dims[i] = platform::toGbk(m_edits[i]->text());
    }
}

void CHolderPage::writeControls()
{
    m_definedCheck->setChecked(m_values.defined != 0);
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        m_edits[i]->setText(platform::fromGbk(m_values.dims[i]));
    }
}

void CHolderPage::setRadios()
{
    // Any non-zero shaded means shading; both radios are set so the result does not depend on the
    // group's previous state.
    m_shadedRadio->setChecked(m_values.shaded != 0);
    m_wireframeRadio->setChecked(m_values.shaded == 0);
}

// Refreshes the defined flag and dimensions from the controls before returning; Values() returns
// m_values without reading.
const HolderPageValues& CHolderPage::ReadValues()
{
    readControls();
    return m_values;
}

// A library name takes precedence, then default-tool mode, then fetching the view's tool when none
// was loaded; otherwise the held tool is shown again.
void CHolderPage::LoadForMode(bool defaultToolMode, const std::string& libraryName)
{
    CToolData data;
    if (!libraryName.empty()) {
        data.LoadFromIni(m_tool, libraryName, libraryFile(m_services));
    } else if (defaultToolMode) {
        const bool metric = m_services.isMetric();
        // In default-tool mode the tool comes from the unit system's section of the simulator
        // file, or from the built-in default for that unit system when the key cannot be read.
        if (!data.LoadFromIniKey(settings::unitSection(metric), kDefaultToolBlockKey, m_tool,
                                 simulatorFile(m_services))) {
            giveBuiltInDefaultTool(m_tool, metric);
        }
    } else if (m_tool.kind < 0) {
        // With no callback or no current tool the page is left as it is and nothing is shown.
        auto current = m_services.currentTool ? m_services.currentTool() : std::nullopt;
        if (!current) {
            return;
        }
        m_tool = *current;
    }
    showHolder();
}

void CHolderPage::LoadFromRecord(const ToolRecord& tool)
{
    m_tool = tool;
    showHolder();
}

// Each value comes from the tool when valid, otherwise from what the page already shows, otherwise
// from a repair value. For example, if the tool's top diameter is out of range and the edit's text
// is out of range too, the field becomes "80".
void CHolderPage::showHolder()
{
    // Reads the page first so the values the tool does not override keep what the controls show.
    readControls();
    if (m_tool.holderDefined <= 1) {
        m_values.defined = m_tool.holderDefined;
    }
    // An invalid holderDefined leaves the page's flag, which is still forced into 0 or 1 here.
    m_values.defined = std::clamp(m_values.defined, 0, 1);
    if (m_tool.holderDisplay <= 1) {
        m_values.shaded = m_tool.holderDisplay != 0 ? 1 : 0;
    }
    m_values.colour = m_tool.holderColour;
    for (std::size_t i = 0; i < m_values.dims.size(); ++i) {
        if (inOpenRange(m_tool.holderDims[i], kConeLimits[i])) {
            m_values.dims[i] = m_tool.holderDims[i];
        }
        if (!inOpenRange(m_values.dims[i], kConeLimits[i])) {
            m_values.dims[i] = kRepairValues[i];
        }
    }
    // Normalised before writeControls so the edits show the normalised text.
    NormalizeTexts();
    writeControls();
    m_values.shaded = std::min<std::uint8_t>(m_values.shaded, 1);
    setRadios();
    // When there is no holder this replaces the edit texts with the disabled text, while
    // m_values.dims keep the repaired values until the next readControls.
    UpdateHolderControls();
    update();
}

// Unlike showHolder, this returns false at the first invalid holder value and does not repair it.
// m_tool is already overwritten then, and anything written to m_values before the failure stays
// there, although the controls are not refreshed.
bool CHolderPage::LoadFromLibrary(const std::string& name)
{
    CToolData data;
    if (!data.LoadFromIni(m_tool, name, libraryFile(m_services))) {
        return false;
    }
    // Reads the page so the fields the entry does not set, and the values on a refused load,
    // reflect the controls.
    readControls();
    if (m_tool.holderDefined > 1) {
        return false;
    }
    m_values.defined = m_tool.holderDefined;
    if (m_tool.holderDisplay > 1) {
        return false;
    }
    m_values.colour = m_tool.holderColour;
    m_values.shaded = m_tool.holderDisplay != 0 ? 1 : 0;
    for (std::size_t i = 0; i < m_values.dims.size(); ++i) {
        // Out-of-range dimensions are copied unchecked when the entry has no holder.
        if (!inOpenRange(m_tool.holderDims[i], kConeLimits[i]) && m_values.defined != 0) {
            return false;
        }
        m_values.dims[i] = m_tool.holderDims[i];
    }
    NormalizeTexts();
    writeControls();
    setRadios();
    UpdateHolderControls();
    update();
    return true;
}

// Works on m_values only; the edits change at the next writeControls.
void CHolderPage::NormalizeTexts()
{
    for (std::string& text : m_values.dims) {
        app::NormalizeNumberText(text);
    }
}

// Reads the controls so the defined flag follows the check box, for both a user click and a load.
void CHolderPage::UpdateHolderControls()
{
    readControls();
    const bool defined = m_values.defined != 0;
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        m_edits[i]->setEnabled(defined);
        m_labels[i][0]->setEnabled(defined);
        m_labels[i][1]->setEnabled(defined);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_colourLabel, m_shadedRadio, m_wireframeRadio,
                                                      m_colourButton, m_swatch}) {
        w->setEnabled(defined);
    }
    // With no holder the swatch shows kDisabledSwatch, but m_values.colour keeps the chosen
    // colour.
    m_swatch->SetColor(toQColor(defined ? m_values.colour : kDisabledSwatch));
    // The edits were just read, so this puts back what they held; with no holder they are then
    // overwritten with the disabled text, and re-checking the box reads that text into dims.
    writeControls();
    if (!defined) {
        for (QLineEdit* edit : m_edits) {
            edit->setText(QString::fromLatin1(kDisabledDimensionText));
        }
    }
}

// Only the display mode changes; the colour is not touched.
void CHolderPage::OnDisplay() { m_values.shaded = m_shadedRadio->isChecked() ? 1 : 0; }

void CHolderPage::OnColour()
{
    // The dialog opens on the current colour; Cancel returns an invalid colour and leaves
    // everything unchanged.
    const QColor chosen = QColorDialog::getColor(toQColor(m_values.colour), this);
    if (!chosen.isValid()) {
        return;
    }
    m_values.colour = fromQColor(chosen);
    m_swatch->SetColor(chosen);
    update();
}

}  // namespace tools::ui
