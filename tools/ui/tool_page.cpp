/*
 * Builds and drives a tab page that edits one tool record: name, number, kind, four tool
 * dimensions, colour, display mode and an optional shank with four cone dimensions. Three copies
 * of the tool take part: m_Source is the record read from a library, the simulator file, the
 * current tool or a caller; m_values holds the page's members as GBK text and small integers; and
 * the controls show them. Each load fills the kind list with five or eight kinds and checks
 * m_Source into m_values. It then writes the controls and refreshes the picture and the enabled
 * controls. readControls and writeControls move values between members and controls, and user
 * handlers react to kind, shank, colour and display changes.
 */
#include "tools/ui/tool_page.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/number_edits.h"
#include "controls/widgets/resource_icon.h"
#include "numtext/normalize_number_text.h"
#include "numtext/typed_number.h"
#include "platform/gbk.h"
#include "settings/unit.h"
#include "tools/dimension_ranges.h"
#include "tools/tool_data.h"
#include "controls/widgets/name_length_validator.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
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
// Ends of the eight-kind list and of the library kind range; loads that meet a kind past them
// reset it to 0 or reject the entry.
constexpr int kLastSimulatorKind = kind::Chamfer;
constexpr int kLastLibraryKind = toLibraryKind(kind::Chamfer);
// The picture label is made two pixels larger in each direction so its one-pixel box frame does
// not cover the bitmap.
constexpr int kPictureWidth = 205;
constexpr int kPictureHeight = 210;
// Shown when no kind is selected or the selection has no library kind in range.
constexpr std::string_view kNonSolidPicture = "tool_none.bmp";

// Pictures by library kind: with a shank, without one.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kPictures{{
    {"tool_cylinder.bmp", "tool_cylinder_noHold.bmp"},
    {"tool_sphere.bmp", "tool_sphere_noHold.bmp"},
    {"tool_bull.bmp", "tool_bull_noHold.bmp"},
    {"tool_taper.bmp", "tool_taper_noHold.bmp"},
    {"tool_chamfer.bmp", "tool_chamfer_noHold.bmp"},
}};

// Which controls a kind of the eight-kind list enables.
struct KindControls {
    // One flag each for the diameter edit, the second edit (corner radius or taper top diameter),
    // the angle edit, the length edit, the colour group and the display radios.
    bool diameter, second, angle, length, colour, display;
};
// Indexed by simulator kind. A point enables only the colour, a line adds the length, and the
// taper enables everything.
constexpr std::array<KindControls, 8> kEightKindControls{{
    {false, false, false, false, false, false},  // 无
    {false, false, false, false, true, false},   // 点
    {false, false, false, true, true, false},    // 直线
    {true, false, false, true, true, true},      // 圆柱刀
    {true, false, false, true, true, true},      // 球形刀
    {true, true, false, true, true, true},       // 鼻形刀
    {true, true, true, true, true, true},        // 锥度刀
    {true, false, true, true, true, true},       // 倒角刀
}};

// Slot i of these two arrays pairs with m_toolEdits[i] and m_shankEdits[i]; setDimensionEnabled
// finds a slot by searching kToolEditIds for an id.
constexpr std::array<int, 4> kToolEditIds{toolpage::Diameter, toolpage::CornerRadius, toolpage::Angle,
                                          toolpage::Length};
constexpr std::array<int, 4> kShankEditIds{toolpage::ShankTopDiameter, toolpage::ShankBottomDiameter,
                                           toolpage::ShankConeHeight, toolpage::ShankTotalLength};

// Members hold GBK bytes while the edits hold QString, so every transfer converts.
std::string editText(const QLineEdit* edit) { return platform::toGbk(edit->text()); }

void setEditText(QLineEdit* edit, const std::string& gbk) { edit->setText(platform::fromGbk(gbk)); }

// A source value replaces the member only when it lies in its range.
void takeInRange(std::string& member, const std::string& source, double limit)
{
    // If the check fails, the member keeps whatever readControls last took from the edit.
    if (inOpenRange(source, limit)) {
        member = source;
    }
}

// Any value above 1 becomes 1, so 5 becomes 1 (shaded) and 0 stays 0 (wireframe).
std::uint8_t limitDisplay(std::uint8_t display) { return std::min<std::uint8_t>(display, 1); }

// A source that held no tool before a failed read gets the page's start values: shaded,
// the start colour, no shank.
void giveStartValues(ToolRecord& source)
{
    // A non-negative kind means the source already held a tool, so its own display mode and
    // colours are kept.
    if (source.kind >= 0) {
        return;
    }
    source.display = 1;
    source.colour = kStartToolColour;
    source.shankDefined = 0;
    source.shankDisplay = 1;
    source.shankColour = kStartToolColour;
}

}  // namespace

// Kind -1 marks "no tool yet", which makes LoadForMode fall back to the current tool and makes
// giveStartValues apply.
CToolPage::CToolPage(ToolPageServices services, QWidget* parent)
    : CTabPage(parent), m_services(std::move(services))
{
    m_Source.kind = -1;
    build();
}

CToolPage::CToolPage(const ToolRecord& tool, ToolPageServices services, QWidget* parent)
    : CTabPage(parent), m_services(std::move(services)), m_Source(tool)
{
    build();
}

// Creates the controls, lays them out, connects the user handlers and finally shows the start
// members.
void CToolPage::build()
{
    // An id of 0 leaves the label without an id.
    auto label = [this](const char* text, int id = 0) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        return id != 0 ? withId(l, id) : l;
    };
    auto numberEdit = [this](int id) { return withId(new controls::CUnsignedNumberEdit(this), id); };

    m_nameEdit = withId(new QLineEdit(this), toolpage::Name);
    // The same length limit is used by cutName when loaded names are shortened.
    m_nameEdit->setValidator(new controls::NameLengthValidator(kNameEditLength, m_nameEdit));
    m_numberEdit = withId(new controls::CIntegerEdit(this), toolpage::Number);
    m_kindList = withId(new QComboBox(this), toolpage::Kind);
    m_picture = withId(new QLabel(this), toolpage::Picture);
    m_picture->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_picture->setFixedSize(kPictureWidth + 2, kPictureHeight + 2);
    m_picture->setAlignment(Qt::AlignCenter);
    // Fills both edit arrays in parallel, in kToolEditIds and kShankEditIds order.
    for (std::size_t i = 0; i < kToolEditIds.size(); ++i) {
        m_toolEdits[i] = numberEdit(kToolEditIds[i]);
        m_shankEdits[i] = numberEdit(kShankEditIds[i]);
    }
    // Each row is the Chinese label then the English one, in the order of kToolEditIds;
    // setSecondLabels replaces the texts of the second row for taper tools.
    m_toolLabels = {{{label("刀具直径", 1152), label("(Diameter)", 1155)},
                     {label("刀角半径", toolpage::SecondLabel), label("   (R)", toolpage::SecondEnglishLabel)},
                     {label("锥度角", 1244), label("(Taper Angle)", 1245)},
                     {label("长度", 1083), label("(Cut Length)", 1237)}}};
    m_shankLabels = {{{label("上底直径", 1084), label("(Top Diameter)", 1238)},
                      {label("下底直径", 1085), label("(Bottom Diameter)", 1239)},
                      {label("锥体高度", 1240), label("(Cone Height)", 1241)},
                      {label("总长", 1242), label("(Total Length)", 1243)}}};
    m_swatch = withId(new controls::CColorSwatch(this), toolpage::ColourSwatch);
    m_shankSwatch = withId(new controls::CColorSwatch(this), toolpage::ShankSwatch);
    m_colourLabel = label("颜色", 1153);
    m_shankColourLabel = label("颜色", 1154);
    m_colourButton = withId(new QPushButton(this), toolpage::ColourButton);
    m_shankButton = withId(new QPushButton(this), toolpage::ShankButton);
    // With autoDefault off, these buttons do not become the dialog's default button when focused,
    // so pressing Enter does not open a colour dialog.
    for (QPushButton* button : {m_colourButton, m_shankButton}) {
        button->setIcon(controls::ResourceIcon(kColourPickerIcon));
        button->setAutoDefault(false);
    }
    m_shaded = withId(new QRadioButton(QStringLiteral("Shading"), this), toolpage::Shaded);
    m_wireframe = withId(new QRadioButton(QStringLiteral("Wireframe"), this), toolpage::Wireframe);
    m_shankShaded = withId(new QRadioButton(QStringLiteral("Shading"), this), toolpage::ShankShaded);
    m_shankWireframe = withId(new QRadioButton(QStringLiteral("Wireframe"), this), toolpage::ShankWireframe);
    m_shankCheck = withId(new QCheckBox(QStringLiteral("定义刀柄"), this), toolpage::ShankDefined);

    // Top line: name and number above a separator.
    auto* top = new QHBoxLayout;
    top->addWidget(label("名称"));
    top->addWidget(m_nameEdit, 2);
    top->addSpacing(12);
    top->addWidget(label("编号"));
    top->addWidget(m_numberEdit, 1);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    // Grid rows: kind at 0, the four dimensions at 1 to 4, colour at 5 and the display radios at
    // 6.
    auto* toolGroup = new QGroupBox(QStringLiteral("刀具"), this);
    auto* toolGrid = new QGridLayout(toolGroup);
    toolGrid->addWidget(label("刀具类型"), 0, 0);
    toolGrid->addWidget(m_kindList, 0, 1, 1, 2);
    for (std::size_t i = 0; i < m_toolEdits.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        toolGrid->addWidget(m_toolLabels[i][0], row, 0);
        toolGrid->addWidget(m_toolEdits[i], row, 1);
        toolGrid->addWidget(m_toolLabels[i][1], row, 2);
    }
    auto* colourRow = new QHBoxLayout;
    m_swatch->setFixedSize(40, 18);
    m_shankSwatch->setFixedSize(40, 18);
    colourRow->addWidget(m_swatch);
    colourRow->addWidget(m_colourButton);
    colourRow->addStretch();
    toolGrid->addWidget(m_colourLabel, 5, 0);
    toolGrid->addLayout(colourRow, 5, 1, 1, 2);
    auto* displayRow = new QHBoxLayout;
    displayRow->addWidget(m_shaded);
    displayRow->addWidget(m_wireframe);
    toolGrid->addLayout(displayRow, 6, 0, 1, 3);

    auto* middle = new QHBoxLayout;
    middle->addWidget(toolGroup, 1);
    middle->addWidget(m_picture, 0, Qt::AlignTop);

    auto* shankGroup = new QGroupBox(QStringLiteral("刀柄"), this);
    auto* shankLayout = new QHBoxLayout(shankGroup);
    auto* shankLeft = new QGridLayout;
    shankLeft->addWidget(m_shankCheck, 0, 0, 1, 3);
    shankLeft->addWidget(m_shankShaded, 1, 0, 1, 2);
    shankLeft->addWidget(m_shankWireframe, 2, 0, 1, 2);
    shankLeft->addWidget(m_shankColourLabel, 3, 0);
    shankLeft->addWidget(m_shankSwatch, 3, 1);
    shankLeft->addWidget(m_shankButton, 3, 2);
    // The empty stretching row keeps the shank controls packed at the top.
    shankLeft->setRowStretch(4, 1);
    auto* shankRight = new QGridLayout;
    for (std::size_t i = 0; i < m_shankEdits.size(); ++i) {
        const int row = static_cast<int>(i);
        shankRight->addWidget(m_shankLabels[i][0], row, 0);
        shankRight->addWidget(m_shankEdits[i], row, 1);
        shankRight->addWidget(m_shankLabels[i][1], row, 2);
    }
    shankLayout->addLayout(shankLeft);
    shankLayout->addSpacing(16);
    shankLayout->addLayout(shankRight, 1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(separator);
    page->addLayout(middle);
    page->addWidget(shankGroup);
    page->addStretch();

    // Separate button groups: the tool's and the shank's display modes are independent.
    auto* toolModes = new QButtonGroup(this);
    toolModes->addButton(m_shaded);
    toolModes->addButton(m_wireframe);
    auto* shankModes = new QButtonGroup(this);
    shankModes->addButton(m_shankShaded);
    shankModes->addButton(m_shankWireframe);

    // activated and clicked fire only on user action, not when code sets the index or the check,
    // so loads do not re-enter these handlers.
    connect(m_kindList, &QComboBox::activated, this, &CToolPage::OnKindChange);
    connect(m_colourButton, &QPushButton::clicked, this, &CToolPage::OnToolColour);
    connect(m_shankButton, &QPushButton::clicked, this, &CToolPage::OnShankColour);
    connect(m_shankCheck, &QCheckBox::clicked, this, &CToolPage::OnDefineShank);
    connect(m_shaded, &QRadioButton::clicked, this, &CToolPage::OnToolDisplay);
    connect(m_wireframe, &QRadioButton::clicked, this, &CToolPage::OnToolDisplay);
    connect(m_shankShaded, &QRadioButton::clicked, this, &CToolPage::OnShankDisplay);
    connect(m_shankWireframe, &QRadioButton::clicked, this, &CToolPage::OnShankDisplay);

    // writeControls does not set swatches or radios, so they are set here from the members.
    writeControls();
    m_swatch->SetColor(toQColor(m_values.colour));
    m_shankSwatch->SetColor(toQColor(m_values.shankColour));
    m_shaded->setChecked(m_values.display == 1);
    m_wireframe->setChecked(m_values.display != 1);
    m_shankShaded->setChecked(m_values.shankDisplay == 1);
    m_shankWireframe->setChecked(m_values.shankDisplay != 1);
}

// The page's members and its controls are two copies: reading takes what the controls
// show (so a disabled edit's "0." becomes the member), writing shows the members.
void CToolPage::readControls()
{
    // This can be -1 when nothing is selected. Colours and display modes are not read here; they
    // live only in the members.
    m_values.kind = m_kindList->currentIndex();
    m_values.shankDefined = m_shankCheck->isChecked() ? 1 : 0;
    m_values.name = editText(m_nameEdit);
    m_values.number = editText(m_numberEdit);
    m_values.diameter = editText(m_toolEdits[dim::Diameter]);
    m_values.cornerRadius = editText(m_toolEdits[dim::CornerRadiusOrTopDiameter]);
    m_values.angle = editText(m_toolEdits[dim::Angle]);
    m_values.length = editText(m_toolEdits[dim::Length]);
    m_values.shankTopDiameter = editText(m_shankEdits[cone::TopDiameter]);
    m_values.shankBottomDiameter = editText(m_shankEdits[cone::BottomDiameter]);
    m_values.shankConeHeight = editText(m_shankEdits[cone::ConeHeight]);
    m_values.shankTotalLength = editText(m_shankEdits[cone::TotalLength]);
}

void CToolPage::writeControls()
{
    // A kind past the end of the current list shows no selection.
    m_kindList->setCurrentIndex(m_values.kind < m_kindList->count() ? m_values.kind : -1);
    m_shankCheck->setChecked(m_values.shankDefined != 0);
    setEditText(m_nameEdit, m_values.name);
    setEditText(m_numberEdit, m_values.number);
    setEditText(m_toolEdits[dim::Diameter], m_values.diameter);
    setEditText(m_toolEdits[dim::CornerRadiusOrTopDiameter], m_values.cornerRadius);
    setEditText(m_toolEdits[dim::Angle], m_values.angle);
    setEditText(m_toolEdits[dim::Length], m_values.length);
    setEditText(m_shankEdits[cone::TopDiameter], m_values.shankTopDiameter);
    setEditText(m_shankEdits[cone::BottomDiameter], m_values.shankBottomDiameter);
    setEditText(m_shankEdits[cone::ConeHeight], m_values.shankConeHeight);
    setEditText(m_shankEdits[cone::TotalLength], m_values.shankTotalLength);
}

// Refreshes the members from the controls before returning, so callers get exactly what is shown.
const ToolPageValues& CToolPage::ReadValues()
{
    readControls();
    return m_values;
}

// The five-kind list starts at kind::Cylinder, so its index 0 is the cylinder, while index 0 of
// the eight-kind list is kind::None. The selection is cleared, leaving the caller to pick one.
void CToolPage::fillKinds(bool fiveKinds)
{
    m_kindList->clear();
    const int first = fiveKinds ? kind::Cylinder : kind::None;
    for (int k = first; k <= kLastSimulatorKind; ++k) {
        m_kindList->addItem(QString::fromUtf8(simulatorKindName(k).data(),
                                              static_cast<qsizetype>(simulatorKindName(k).size())));
    }
    m_kindList->setCurrentIndex(-1);
}

// A library name loads that library entry into the five-kind list, with start values, the library
// name and kind 0 on failure. Otherwise, a non-zero mode loads the default tool block of the unit
// section into the eight-kind list, falling back to "TOOL" as a cylinder. Otherwise, only a page
// with no tool asks for the current tool, and it returns early when none exists.
void CToolPage::LoadForMode(std::uint8_t mode, const std::string& libraryName)
{
    m_libraryName = libraryName;
    fillKinds(!m_libraryName.empty());
    CToolData data;
    if (!m_libraryName.empty()) {
        if (!data.LoadFromIni(m_Source, m_libraryName, libraryFile(m_services))) {
            giveStartValues(m_Source);
            m_Source.name = controls::cutName(m_libraryName, kNameEditLength);
            m_Source.kind = 0;
        }
    } else if (mode != 0) {
        if (!data.LoadFromIniKey(settings::unitSection(m_services.isMetric()), kDefaultToolBlockKey, m_Source,
                                 simulatorFile(m_services))) {
            giveStartValues(m_Source);
            m_Source.name = "TOOL";
            m_Source.kind = kind::Cylinder;
        }
    } else if (m_Source.kind < 0) {
        // An unset callback is treated like having no current tool.
        auto current = m_services.currentTool ? m_services.currentTool() : std::nullopt;
        if (!current) {
            return;
        }
        m_Source = *current;
    }
    takeSource();
}

// Always uses the five-kind list, so the record's kind must be a library kind.
void CToolPage::LoadFromRecord(const ToolRecord& tool, const std::string& libraryName)
{
    m_libraryName = libraryName;
    fillKinds(true);
    m_Source = tool;
    takeSource();
}

// Reading the controls first means a value that fails its range check keeps what the edit showed.
// Out-of-range display and shank-defined values also leave their members unchanged, while colours
// are taken without a check. After that, texts are normalised, the controls are rewritten and the
// picture and enabled controls are refreshed.
void CToolPage::takeSource()
{
    readControls();
    m_values.name = controls::cutName(m_Source.name, kNameEditLength);
    const int lastKind = IsFiveKindList() ? kLastLibraryKind : kLastSimulatorKind;
    // A negative kind, or one past the end of the list in use, falls back to index 0: the cylinder
    // in the five-kind list and "none" in the eight-kind list.
    m_values.kind = m_Source.kind >= 0 && m_Source.kind <= lastKind ? m_Source.kind : 0;
    takeInRange(m_values.diameter, m_Source.toolDims[dim::Diameter], kDiameterLimit);
    takeInRange(m_values.cornerRadius, m_Source.toolDims[dim::CornerRadiusOrTopDiameter], kDiameterLimit);
    takeInRange(m_values.angle, m_Source.toolDims[dim::Angle], kAngleLimit);
    takeInRange(m_values.length, m_Source.toolDims[dim::Length], kLengthLimit);
    if (m_Source.display <= 1) {
        m_values.display = m_Source.display;
    }
    // limitDisplay keeps the member at 0 or 1 even when the value read from the controls was
    // larger.
    m_values.display = limitDisplay(m_values.display);
    m_values.colour = m_Source.colour;
    if (m_Source.shankDefined <= 1) {
        m_values.shankDefined = m_Source.shankDefined;
    }
    if (m_Source.shankDisplay <= 1) {
        m_values.shankDisplay = m_Source.shankDisplay;
    }
    m_values.shankDisplay = limitDisplay(m_values.shankDisplay);
    m_values.shankColour = m_Source.shankColour;
    takeInRange(m_values.shankTopDiameter, m_Source.shankDims[cone::TopDiameter], kDiameterLimit);
    takeInRange(m_values.shankBottomDiameter, m_Source.shankDims[cone::BottomDiameter], kDiameterLimit);
    takeInRange(m_values.shankConeHeight, m_Source.shankDims[cone::ConeHeight], kDiameterLimit);
    takeInRange(m_values.shankTotalLength, m_Source.shankDims[cone::TotalLength], kLengthLimit);
    showChoices();
    // A number whose leading integer value is negative becomes empty text.
    m_values.number = app::LeadingIntegerValue(m_Source.number) >= 0 ? m_Source.number : std::string();
    NormalizeTexts();
    writeControls();
    updatePicture();
    updateKindControls();
    updateShankControls();
    update();
}

// Name, selection, swatches and radios from the members.
void CToolPage::showChoices()
{
    setEditText(m_nameEdit, m_values.name);
    m_kindList->setCurrentIndex(m_values.kind);
    m_swatch->SetColor(toQColor(m_values.colour));
    m_shaded->setChecked(m_values.display == 1);
    m_wireframe->setChecked(m_values.display != 1);
    m_shankShaded->setChecked(m_values.shankDisplay == 1);
    m_shankWireframe->setChecked(m_values.shankDisplay != 1);
    m_shankSwatch->SetColor(toQColor(m_values.shankColour));
}

// Uses the eight-kind list, so the library kind is converted to a simulator kind below;
// LoadLibrarySolidTool keeps it as a library kind in the five-kind list.
bool CToolPage::LoadLibraryTool(const std::string& name) { return loadLibraryEntry(name, false); }

bool CToolPage::LoadLibrarySolidTool(const std::string& name) { return loadLibraryEntry(name, true); }

// Stricter than takeSource: any out-of-range value makes it return false at once. Members already
// copied stay changed, and the controls are not rewritten, apart from the kind list, which has
// been refilled with no selection.
bool CToolPage::loadLibraryEntry(const std::string& name, bool fiveKinds)
{
    fillKinds(fiveKinds);
    CToolData data;
    if (!data.LoadFromIni(m_Source, name, libraryFile(m_services))) {
        return false;
    }
    readControls();
    m_values.name = controls::cutName(m_Source.name, kNameEditLength);
    if (m_Source.kind < 0 || m_Source.kind > kLastLibraryKind) {
        return false;
    }
    const int simulatorKind = toSimulatorKind(m_Source.kind);
    m_values.kind = fiveKinds ? m_Source.kind : simulatorKind;
    const auto& dims = m_Source.toolDims;
    // A second dimension is required only for bull-nose and taper tools, and an angle only for
    // taper and chamfer tools. Other kinds copy those values unchecked, while diameter and length
    // are always checked.
    const bool needsSecond = simulatorKind == kind::BullNose || simulatorKind == kind::Taper;
    const bool needsAngle = simulatorKind == kind::Taper || simulatorKind == kind::Chamfer;
    if (!inOpenRange(dims[dim::Diameter], kDiameterLimit)) {
        return false;
    }
    m_values.diameter = dims[dim::Diameter];
    if (needsSecond && !inOpenRange(dims[dim::CornerRadiusOrTopDiameter], kDiameterLimit)) {
        return false;
    }
    m_values.cornerRadius = dims[dim::CornerRadiusOrTopDiameter];
    if (needsAngle && !inOpenRange(dims[dim::Angle], kAngleLimit)) {
        return false;
    }
    m_values.angle = dims[dim::Angle];
    if (!inOpenRange(dims[dim::Length], kLengthLimit)) {
        return false;
    }
    m_values.length = dims[dim::Length];
    if (m_Source.display > 1) {
        return false;
    }
    m_values.display = m_Source.display;
    m_values.colour = m_Source.colour;
    if (m_Source.shankDefined > 1) {
        return false;
    }
    m_values.shankDefined = m_Source.shankDefined;
    if (m_Source.shankDisplay > 1) {
        return false;
    }
    m_values.shankDisplay = m_Source.shankDisplay;
    m_values.shankColour = m_Source.shankColour;
    const auto& shank = m_Source.shankDims;
    // Shank dimensions are checked only when the shank is defined; otherwise they are copied
    // unchecked.
    if (m_values.shankDefined == 1 &&
        !(inOpenRange(shank[cone::TopDiameter], kDiameterLimit) &&
          inOpenRange(shank[cone::BottomDiameter], kDiameterLimit) &&
          inOpenRange(shank[cone::ConeHeight], kDiameterLimit) && inOpenRange(shank[cone::TotalLength], kLengthLimit))) {
        return false;
    }
    m_values.shankTopDiameter = shank[cone::TopDiameter];
    m_values.shankBottomDiameter = shank[cone::BottomDiameter];
    m_values.shankConeHeight = shank[cone::ConeHeight];
    m_values.shankTotalLength = shank[cone::TotalLength];
    showChoices();
    NormalizeTexts();
    writeControls();
    updatePicture();
    updateKindControls();
    updateShankControls();
    update();
    return true;
}

// Normalises the eight dimension texts as numbers and the tool number as an integer.
void CToolPage::NormalizeTexts()
{
    for (std::string* text : {&m_values.diameter, &m_values.cornerRadius, &m_values.angle, &m_values.length,
                              &m_values.shankTopDiameter, &m_values.shankBottomDiameter, &m_values.shankConeHeight,
                              &m_values.shankTotalLength}) {
        app::NormalizeNumberText(*text);
    }
    app::NormalizeIntegerText(m_values.number);
}

void CToolPage::updatePicture()
{
    // Read first so the shank checkbox decides between the picture with a shank and the one
    // without; the final writeControls shows the same members again.
    readControls();
    const int selection = m_kindList->currentIndex();
    // A five-kind selection is already a library kind, while an eight-kind selection is converted
    // before it indexes kPictures.
    const int libraryKind = IsFiveKindList() ? selection : toLibraryKind(selection);
    if (selection >= 0 && libraryKind >= 0 && libraryKind <= kLastLibraryKind) {
        const auto& files = kPictures[static_cast<std::size_t>(libraryKind)];
        m_pictureFile = resourceFile(m_services, m_values.shankDefined == 1 ? files.first : files.second);
    } else {
        m_pictureFile.clear();
    }
    const auto shown = m_pictureFile.empty() ? resourceFile(m_services, kNonSolidPicture) : m_pictureFile;
    m_picture->setPixmap(QPixmap(QString::fromStdString(shown.string())));
    writeControls();
}

// id must be one of kToolEditIds. A disabled edit gets kDisabledDimensionText, which the next
// readControls copies into the member.
void CToolPage::setDimensionEnabled(int id, bool enabled)
{
    const auto at = static_cast<std::size_t>(std::find(kToolEditIds.begin(), kToolEditIds.end(), id) -
                                             kToolEditIds.begin());
    m_toolEdits[at]->setEnabled(enabled);
    m_toolLabels[at][0]->setEnabled(enabled);
    m_toolLabels[at][1]->setEnabled(enabled);
    if (!enabled) {
        m_toolEdits[at]->setText(QString::fromLatin1(kDisabledDimensionText));
    }
}

// Both texts describe the same cornerRadius member; only the meaning changes for a taper tool.
void CToolPage::setSecondLabels(bool taper)
{
    m_toolLabels[dim::CornerRadiusOrTopDiameter][0]->setText(taper ? QStringLiteral("锥体上底直径")
                                                                   : QStringLiteral("刀角半径"));
    m_toolLabels[dim::CornerRadiusOrTopDiameter][1]->setText(taper ? QStringLiteral("(Taper Top Diameter)")
                                                                   : QStringLiteral("   (R)"));
}

// A disabled group shows kDisabledSwatch while m_values.colour keeps the chosen colour.
void CToolPage::setColourGroup(bool enabled)
{
    m_colourButton->setEnabled(enabled);
    m_swatch->setEnabled(enabled);
    m_colourLabel->setEnabled(enabled);
    m_swatch->SetColor(toQColor(enabled ? m_values.colour : kDisabledSwatch));
}

// Does nothing when no kind is selected. For a bull-nose tool, for example, diameter, second,
// length, colour and display are enabled, and the angle edit is disabled and set to the disabled
// text.
void CToolPage::updateKindControls()
{
    m_values.kind = m_kindList->currentIndex();
    if (m_values.kind < 0) {
        return;
    }
    const int simulatorKind = IsFiveKindList() ? toSimulatorKind(m_values.kind) : m_values.kind;
    const KindControls on = kEightKindControls[static_cast<std::size_t>(simulatorKind)];
    setSecondLabels(simulatorKind == kind::Taper);
    setDimensionEnabled(toolpage::Diameter, on.diameter);
    setDimensionEnabled(toolpage::CornerRadius, on.second);
    setDimensionEnabled(toolpage::Angle, on.angle);
    setDimensionEnabled(toolpage::Length, on.length);
    setColourGroup(on.colour);
    m_shaded->setEnabled(on.display);
    m_wireframe->setEnabled(on.display);
    // Radios are re-checked from the member only when enabled; disabled radios keep their last
    // state.
    if (on.display) {
        m_shaded->setChecked(m_values.display == 1);
        m_wireframe->setChecked(m_values.display != 1);
    }
}

// writeControls runs before the shank edits are blanked, because it would otherwise put the member
// texts back into the disabled edits.
void CToolPage::updateShankControls()
{
    readControls();
    const bool defined = m_values.shankDefined == 1;
    for (std::size_t i = 0; i < m_shankEdits.size(); ++i) {
        m_shankEdits[i]->setEnabled(defined);
        m_shankLabels[i][0]->setEnabled(defined);
        m_shankLabels[i][1]->setEnabled(defined);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_shankColourLabel, m_shankShaded, m_shankWireframe,
                                                      m_shankButton, m_shankSwatch}) {
        w->setEnabled(defined);
    }
    m_shankSwatch->SetColor(toQColor(defined ? m_values.shankColour : kDisabledSwatch));
    writeControls();
    if (!defined) {
        for (QLineEdit* edit : m_shankEdits) {
            edit->setText(QString::fromLatin1(kDisabledDimensionText));
        }
    }
}

void CToolPage::OnKindChange()
{
    // The picture follows the new selection, then the enabled controls and disabled texts are set
    // for the new kind.
    updatePicture();
    updateKindControls();
}

void CToolPage::OnDefineShank()
{
    // The picture switches between the variant with a shank and the one without, then the shank
    // controls are enabled or blanked.
    updatePicture();
    updateShankControls();
}

void CToolPage::OnToolColour()
{
    const QColor chosen = QColorDialog::getColor(toQColor(m_values.colour), this);
    // QColorDialog returns an invalid colour on cancel, which leaves the member and the swatch
    // unchanged.
    if (!chosen.isValid()) {
        return;
    }
    m_values.colour = fromQColor(chosen);
    m_swatch->SetColor(chosen);
    update();
}

void CToolPage::OnShankColour()
{
    const QColor chosen = QColorDialog::getColor(toQColor(m_values.shankColour), this);
    if (!chosen.isValid()) {
        return;
    }
    m_values.shankColour = fromQColor(chosen);
    m_shankSwatch->SetColor(chosen);
    update();
}

// Stores 1 for shaded and 0 for wireframe, the same encoding that build and showChoices use to
// check the radios.
void CToolPage::OnToolDisplay() { m_values.display = m_shaded->isChecked() ? 1 : 0; }

void CToolPage::OnShankDisplay() { m_values.shankDisplay = m_shankShaded->isChecked() ? 1 : 0; }

}  // namespace tools::ui
