/*
 * Builds the section dialog's widgets, keeps its direction, point, colour and plane flag, and
 * sends each apply to the ISectionView. Picking a preset fills the IJK edits and locks them.
 * Reverse and the slider each work out a new plane and apply it at once, while 应用 reads the typed
 * texts. Each path reads the edits with leadingNumber and refuses an all-zero direction before
 * anything reaches the view. The colour is kept packed with red in the low byte and is changed by
 * clicking the swatch, which the event filter catches.
 */
#include "cutting/dialogs/section_dlg.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/number_edits.h"
#include "cutting/dialogs/colour_choice.h"
#include "cutting/dialogs/entry_refusal.h"
#include "cutting/dialogs/section_view.h"
#include "numtext/normalize_number_text.h"
#include "numtext/printf_text.h"
#include "platform/number_scan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <string>

namespace cutting::dialogs {

namespace {

constexpr const char* kZeroDirection = "方向零向量";
// "%f" and "%.3f".
constexpr int kTypedDecimals = 6;
constexpr int kSlidDecimals = 3;
// Masks one 8-bit channel of the packed colour.
constexpr unsigned kByte = 0xFFu;
constexpr QSize kSwatchSize{40, 20};

struct Preset {
    const char* name;
    // The custom row's null pointers are never read, because OnDirectionChanged writes texts only
    // for the other rows.
    std::array<const char*, 3> ijk;  // empty: the texts stay as typed
};

// In the combo's order.
constexpr std::array<Preset, 7> kPresets = {{
    {"自定义", {nullptr, nullptr, nullptr}},
    {"X轴正向", {"1.", "0.", "0."}},
    {"X轴负向", {"-1.", "0.", "0."}},
    {"Y轴正向", {"0.", "1.", "0."}},
    {"Y轴负向", {"0.", "-1.", "0."}},
    {"Z轴正向", {"0.", "0.", "1."}},
    {"Z轴负向", {"0.", "0.", "-1."}},
}};

QString normalised(std::string text)
{
    app::NormalizeNumberText(text);
    return QString::fromStdString(text);
}

// Formats with a fixed number of decimals, then passes the text through the same normalising step
// as the preset texts.
QString fixedText(float value, int decimals)
{
    std::string text;
    app::detail::appendFixed(text, value, decimals);
    return normalised(std::move(text));
}

// Red comes from the low byte, green from the next and blue from the third; 0x00FF8040 gives red
// 0x40, green 0x80 and blue 0xFF, and any bits above 24 are dropped.
QColor toColour(unsigned colour)
{
    return QColor(static_cast<int>(colour & kByte), static_cast<int>((colour >> 8) & kByte),
                  static_cast<int>((colour >> 16) & kByte));
}

// The inverse of toColour: the colour's alpha is not kept.
unsigned fromColour(const QColor& colour)
{
    return static_cast<unsigned>(colour.red()) | (static_cast<unsigned>(colour.green()) << 8) |
           (static_cast<unsigned>(colour.blue()) << 16);
}

}  // namespace

CSectionDlg::CSectionDlg(ISectionView* view, unsigned colour, QWidget* viewWindow)
    : QDialog(viewWindow), m_pView(view), m_viewWindow(viewWindow), m_Color(colour)
{
    setWindowTitle(QStringLiteral("截面"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);

    auto* directionGroup = new QGroupBox(QStringLiteral("方向(向量)"), this);
    auto* directionGrid = new QGridLayout(directionGroup);
    m_direction = new QComboBox(directionGroup);
    for (const Preset& preset : kPresets) {
        m_direction->addItem(QString::fromUtf8(preset.name));
    }
    directionGrid->addWidget(m_direction, 0, 0, 1, 4);
    const std::array<const char*, 3> ijkNames = {"I:", "J:", "K:"};
    for (std::size_t i = 0; i < m_ijk.size(); ++i) {
        m_ijkLabels[i] = new QLabel(QString::fromUtf8(ijkNames[i]), directionGroup);
        m_ijk[i] = new controls::CSignedNumberEdit(directionGroup);
        const int row = static_cast<int>(i) + 1;
        directionGrid->addWidget(m_ijkLabels[i], row, 0);
        directionGrid->addWidget(m_ijk[i], row, 1, 1, 3);
    }
    m_reverse = new QPushButton(QStringLiteral("反向"), directionGroup);
    directionGrid->addWidget(m_reverse, 4, 3);
    layout->addWidget(directionGroup);

    auto* placeGroup = new QGroupBox(QStringLiteral("位置"), this);
    auto* placeGrid = new QGridLayout(placeGroup);
    const std::array<const char*, 3> xyzNames = {"X:", "Y:", "Z:"};
    for (std::size_t i = 0; i < m_xyz.size(); ++i) {
        m_xyz[i] = new controls::CSignedNumberEdit(placeGroup);
        placeGrid->addWidget(new QLabel(QString::fromUtf8(xyzNames[i]), placeGroup), static_cast<int>(i), 0);
        placeGrid->addWidget(m_xyz[i], static_cast<int>(i), 1);
    }
    placeGrid->addWidget(new QLabel(QStringLiteral("沿方向滑动"), placeGroup), 3, 0, 1, 2);
    m_slider = new QSlider(Qt::Horizontal, placeGroup);
    placeGrid->addWidget(m_slider, 4, 0, 1, 2);
    layout->addWidget(placeGroup);

    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(QStringLiteral("截面颜色："), this));
    m_swatch = new controls::CColorSwatch(this);
    m_swatch->setFixedSize(kSwatchSize);
    m_swatch->setCursor(Qt::PointingHandCursor);
    // The filter lets a click on the swatch open the colour chooser.
    m_swatch->installEventFilter(this);
    colourRow->addWidget(m_swatch);
    colourRow->addStretch();
    layout->addLayout(colourRow);
    m_planeCheck = new QCheckBox(QStringLiteral("剖切平面"), this);
    layout->addWidget(m_planeCheck);

    auto* buttons = new QHBoxLayout;
    m_restore = new QPushButton(QStringLiteral("恢复"), this);
    m_apply = new QPushButton(QStringLiteral("应用"), this);
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    buttons->addStretch();
    for (QPushButton* button : {m_restore, m_apply, m_close}) {
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // No button is the default, so Enter finds nothing to press.
    for (QPushButton* button : {m_reverse, m_restore, m_apply, m_close}) {
        button->setAutoDefault(false);
    }

    // The dialog's first values.
    const std::array<const char*, 3> unitX = kPresets[kPlusX].ijk;
    for (std::size_t i = 0; i < m_ijk.size(); ++i) {
        m_ijk[i]->setText(normalised(unitX[i]));
    }
    m_swatch->SetColor(toColour(m_Color));
    m_planeCheck->setChecked(false);
    m_direction->setCurrentIndex(kCustom);

    // Connections come after the first values are set, so setting those values runs no handler.
    connect(m_direction, &QComboBox::currentIndexChanged, this, &CSectionDlg::OnDirectionChanged);
    connect(m_reverse, &QPushButton::clicked, this, &CSectionDlg::OnReverse);
    connect(m_slider, &QSlider::valueChanged, this, &CSectionDlg::OnSlide);
    // Only the flag is stored here; the plane shows or hides at the next apply.
    connect(m_planeCheck, &QCheckBox::toggled, this, [this](bool on) { m_bShowPlane = on ? 1 : 0; });
    connect(m_restore, &QPushButton::clicked, this, &CSectionDlg::OnRestore);
    connect(m_apply, &QPushButton::clicked, this, &CSectionDlg::OnApply);
    connect(m_close, &QPushButton::clicked, this, &CSectionDlg::reject);
}

// Writes the centre into the X, Y and Z edits. The slider's range is 0 to the diagonal truncated
// to int, with the handle in the middle: a diagonal of 100.7 gives 0..100 with the handle at 50.
void CSectionDlg::SetPlane(float cx, float cy, float cz, float diagonal)
{
    m_Centre = {cx, cy, cz};
    m_fDiagonal = diagonal;
    for (std::size_t i = 0; i < m_xyz.size(); ++i) {
        m_xyz[i]->setText(fixedText(m_Centre[i], kTypedDecimals));
    }
    // Placing the slider is no slide.
    const QSignalBlocker quiet(m_slider);
    m_slider->setRange(0, static_cast<int>(diagonal));
    m_slider->setValue(static_cast<int>(diagonal * 0.5f));
}

void CSectionDlg::OnDirectionChanged(int index)
{
    // An index outside the table, such as -1, changes nothing.
    if (index < 0 || index >= static_cast<int>(kPresets.size())) {
        return;
    }
    // A preset fills the edits and disables them along with 反向; going back to custom enables them
    // again but keeps the preset's texts.
    const bool custom = index == kCustom;
    for (std::size_t i = 0; i < m_ijk.size(); ++i) {
        m_ijkLabels[i]->setEnabled(custom);
        m_ijk[i]->setEnabled(custom);
        if (!custom) {
            m_ijk[i]->setText(normalised(kPresets[static_cast<std::size_t>(index)].ijk[i]));
        }
    }
    m_reverse->setEnabled(custom);
}

// Converts each edit's leading number to float; the direction is used as typed and is never scaled
// to unit length here.
std::array<float, 3> CSectionDlg::Read(const std::array<QLineEdit*, 3>& fields) const
{
    std::array<float, 3> values{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        values[i] = static_cast<float>(platform::leadingNumber(fields[i]->text().toStdString()));
    }
    return values;
}

bool CSectionDlg::RefuseZeroDirection(const std::array<float, 3>& direction)
{
    // Exact comparison: only a direction whose three values are all zero is refused, and any tiny
    // non-zero value passes.
    if (direction[0] != 0.0f || direction[1] != 0.0f || direction[2] != 0.0f) {
        return false;
    }
    RefuseEntry(kZeroDirection, *m_ijk[0], *this);
    return true;
}

void CSectionDlg::Apply(const std::array<float, 3>& point, const std::array<float, 3>& direction)
{
    // m_viewWindow is a QPointer, so once the view's window is destroyed nothing is sent to the
    // view.
    if (m_pView == nullptr || m_viewWindow == nullptr) {
        return;
    }
    // The diagonal goes to the view as the size of the plane square.
    m_pView->ApplySection(point[0], point[1], point[2], direction[0], direction[1], direction[2], m_fDiagonal,
                          m_bShowPlane, m_Color);
}

void CSectionDlg::OnApply()
{
    const std::array<float, 3> point = Read(m_xyz);
    const std::array<float, 3> direction = Read(m_ijk);
    if (!RefuseZeroDirection(direction)) {
        Apply(point, direction);
    }
}

// Negates the values read from the edits and writes them back before the zero check, so a zero
// direction is still rewritten and then refused. The plane goes through the point the X, Y and Z
// edits hold.
void CSectionDlg::OnReverse()
{
    std::array<float, 3> direction = Read(m_ijk);
    for (std::size_t i = 0; i < m_ijk.size(); ++i) {
        direction[i] = -direction[i];
        m_ijk[i]->setText(fixedText(direction[i], kTypedDecimals));
    }
    if (!RefuseZeroDirection(direction)) {
        Apply(Read(m_xyz), direction);
    }
}

void CSectionDlg::OnSlide(int position)
{
    const std::array<float, 3> direction = Read(m_ijk);
    // The check must come first: a zero direction would give length 0 and a division by zero
    // below.
    if (RefuseZeroDirection(direction)) {
        return;
    }
    // The slider's middle puts the plane through the centre; its ends half a diagonal away.
    const float offset = static_cast<float>(position) - m_fDiagonal * 0.5f;
    const float length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    std::array<float, 3> point{};
    for (std::size_t i = 0; i < point.size(); ++i) {
        point[i] = m_Centre[i] + offset * direction[i] / length;
        m_xyz[i]->setText(fixedText(point[i], kSlidDecimals));
    }
    Apply(point, direction);
}

// The section ends but the dialog stays open, and its fields keep their values for the next apply.
void CSectionDlg::OnRestore()
{
    if (m_pView != nullptr && m_viewWindow != nullptr) {
        m_pView->EndSection();
    }
}

// When no colour is chosen, the stored colour and the swatch stay as they were.
void CSectionDlg::OnColour()
{
    // Nothing is applied until the next apply.
    if (const auto chosen = chooseColour(toColour(m_Color), *this)) {
        m_Color = fromColour(*chosen);
        m_swatch->SetColor(*chosen);
    }
}

bool CSectionDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on the swatch is taken and consumed; every other event goes on to
    // the base filter.
    if (watched == m_swatch && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        OnColour();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The section ends before the base reject hides the modeless dialog.
void CSectionDlg::reject()
{
    if (m_pView != nullptr && m_viewWindow != nullptr) {
        m_pView->EndSection();
    }
    QDialog::reject();
}

}  // namespace cutting::dialogs
