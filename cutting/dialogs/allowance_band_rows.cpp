/*
 * Builds the band editor once with all bandrow::Rows rows and shows or hides rows to match the
 * chosen count. SetBands and the count box feed bands through showBands and showLimit, which
 * record each limit's exact value beside the text it is shown with; Bands and limitOf read that
 * value back while the text is unchanged. The up/down buttons, leaving a limit edit and clicking a
 * swatch reach OnSpin, KeepBandOrder and OnBandColor, the last two through the event filter
 * installed on each row.
 */
#include "cutting/dialogs/allowance_band_rows.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/number_edits.h"
#include "cutting/dialogs/colour_choice.h"
#include "numtext/normalize_number_text.h"
#include "numtext/printf_text.h"
#include "platform/number_scan.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

namespace cutting::dialogs {

namespace {

constexpr int kLimitDecimals = 3;
constexpr QSize kSwatchSize{24, 22};
constexpr int kTickWidth = 12;
constexpr int kLimitWidth = 70;
constexpr int kSpinButtonHeight = 11;

// The text a limit is shown with: "%.3f", normalised.
QString limitText(double value)
{
    std::string text;
    app::detail::appendFixed(text, value, kLimitDecimals);
    app::NormalizeNumberText(text);
    return QString::fromStdString(text);
}

std::string normalised(const QLineEdit& edit)
{
    std::string text = edit.text().toStdString();
    app::NormalizeNumberText(text);
    return text;
}

template <class W>
W* withId(W* widget, int id)
{
    // The id becomes the object name as decimal text; row 2's limit edit, for instance, is named
    // "1363" (FirstLimit 1361 + 2).
    widget->setObjectName(QString::number(id));
    return widget;
}

}  // namespace

CAllowanceBandRows::CAllowanceBandRows(double step, DefaultBands defaults, QWidget* parent)
    : QWidget(parent), m_step(step), m_defaults(std::move(defaults))
{
    m_countBox = withId(new QComboBox(this), bandrow::Count);
    // Item index i stands for count i + kMinAllowanceBands; SetBands and OnCountChange both rely
    // on that offset.
    for (int n = settings::kMinAllowanceBands; n <= settings::kMaxAllowanceBands; ++n) {
        m_countBox->addItem(QString::number(n));
    }
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("数量："), this));
    countRow->addWidget(m_countBox);
    countRow->addStretch();

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(0);
    grid->setHorizontalSpacing(0);
    // Grid row 0 holds the top label across the four row columns, so band i sits on grid row i +
    // 1.
    grid->addWidget(new QLabel(QStringLiteral("最大"), this), 0, 0, 1, 4);
    for (int row = 0; row < bandrow::Rows; ++row) {
        buildRow(row);
        const Row& r = m_rows[static_cast<std::size_t>(row)];
        grid->addWidget(r.swatch, row + 1, 0);
        grid->addWidget(r.tick, row + 1, 1, Qt::AlignBottom);
        grid->addWidget(r.limit, row + 1, 2, Qt::AlignBottom);
        grid->addWidget(r.spin, row + 1, 3, Qt::AlignBottom);
    }
    m_minLabel = withId(new QLabel(QStringLiteral("最小"), this), bandrow::MinLabel);
    // The label follows the last shown row: the rows below it are hidden and take no room.
    grid->addWidget(m_minLabel, bandrow::Rows + 1, 0, 1, 4);
    // The empty fifth column takes all spare width, keeping the row controls packed to the left.
    grid->setColumnStretch(4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(countRow);
    layout->addLayout(grid);
    layout->addStretch();

    // activated is sent only for the user's choice, so the setCurrentIndex in SetBands does not
    // reach OnCountChange and replace the bands with defaults.
    connect(m_countBox, &QComboBox::activated, this, &CAllowanceBandRows::OnCountChange);
}

void CAllowanceBandRows::buildRow(int index)
{
    Row& row = m_rows[static_cast<std::size_t>(index)];
    row.swatch = withId(new controls::CColorSwatch(this), bandrow::FirstSwatch + index);
    row.swatch->setFixedSize(kSwatchSize);
    row.swatch->setCursor(Qt::PointingHandCursor);
    // The swatch's clicks and the edit's focus loss are handled here, in eventFilter.
    row.swatch->installEventFilter(this);

    auto* tick = new QFrame(this);
    tick->setFrameShape(QFrame::HLine);
    tick->setFixedWidth(kTickWidth);
    row.tick = withId(tick, bandrow::FirstTick + index);

    row.limit = withId(new controls::CSignedNumberEdit(this), bandrow::FirstLimit + index);
    row.limit->setFixedWidth(kLimitWidth);
    row.limit->installEventFilter(this);

    row.spin = withId(new QWidget(this), bandrow::FirstSpin + index);
    auto* pair = new QVBoxLayout(row.spin);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(0);
    row.up = new QToolButton(row.spin);
    row.up->setArrowType(Qt::UpArrow);
    row.down = new QToolButton(row.spin);
    row.down->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {row.up, row.down}) {
        button->setFixedHeight(kSpinButtonHeight);
        // NoFocus keeps the limit edit focused while an arrow is pressed, so each step does not
        // raise FocusOut and run KeepBandOrder.
        button->setFocusPolicy(Qt::NoFocus);
        // A held arrow repeats its click, and each click runs OnSpin once more.
        button->setAutoRepeat(true);
        pair->addWidget(button);
    }
    connect(row.up, &QToolButton::clicked, this, [this, index] { OnSpin(index, -1); });
    connect(row.down, &QToolButton::clicked, this, [this, index] { OnSpin(index, +1); });
}

controls::CColorSwatch* CAllowanceBandRows::Swatch(int row) const { return m_rows.at(static_cast<std::size_t>(row)).swatch; }
QLineEdit* CAllowanceBandRows::LimitEdit(int row) const { return m_rows.at(static_cast<std::size_t>(row)).limit; }
QToolButton* CAllowanceBandRows::UpButton(int row) const { return m_rows.at(static_cast<std::size_t>(row)).up; }
QToolButton* CAllowanceBandRows::DownButton(int row) const { return m_rows.at(static_cast<std::size_t>(row)).down; }

void CAllowanceBandRows::SetBands(const settings::AllowanceBands& bands)
{
    const bool usable = bands.count() >= settings::kMinAllowanceBands && bands.count() <= settings::kMaxAllowanceBands &&
                        bands.limits.size() == bands.colours.size();
    // Bands with a count outside the allowed range, or with unequal numbers of limits and colours,
    // are replaced by the owner's defaults for kDefaultAllowanceBands.
    showBands(usable ? bands : m_defaults(settings::kDefaultAllowanceBands));
    // m_count is set by showBands, so the selected item matches the bands actually shown, defaults
    // included.
    m_countBox->setCurrentIndex(m_count - settings::kMinAllowanceBands);
}

void CAllowanceBandRows::showBands(const settings::AllowanceBands& bands)
{
    m_count = bands.count();
    for (int i = 0; i < bandrow::Rows; ++i) {
        const Row& row = m_rows[static_cast<std::size_t>(i)];
        const bool shown = i < m_count;
        for (QWidget* control : {static_cast<QWidget*>(row.swatch), row.tick, static_cast<QWidget*>(row.limit), row.spin}) {
            // Rows at or past the count are hidden, not removed, so their widgets and ids stay in
            // place for a larger count later.
            control->setVisible(shown);
        }
        if (shown) {
            // Shown rows read colours and limits by index, so bands must hold at least count
            // entries of each.
            row.swatch->SetColor(toQColor(bands.colours[static_cast<std::size_t>(i)]));
            showLimit(i, bands.limits[static_cast<std::size_t>(i)]);
        }
    }
}

void CAllowanceBandRows::showLimit(int row, double value)
{
    Row& r = m_rows[static_cast<std::size_t>(row)];
    // Text and value are stored together so that Bands and limitOf can tell an untouched edit from
    // a retyped one.
    r.shownText = limitText(value);
    r.shownValue = value;
    r.limit->setText(r.shownText);
}

settings::AllowanceBands CAllowanceBandRows::Bands() const
{
    settings::AllowanceBands bands;
    for (int i = 0; i < m_count; ++i) {
        const Row& row = m_rows[static_cast<std::size_t>(i)];
        bands.colours.push_back(fromQColor(row.swatch->Color()));
        // An untouched edit gives the exact value shown, not its rounded text: a limit of 0.0254
        // shown with three decimals stays 0.0254. Retyped text is normalised and its leading
        // number taken.
        const double typed = row.limit->text() == row.shownText ? row.shownValue
                                                                 : platform::leadingNumber(normalised(*row.limit));
        // The limits are narrowed to float here.
        bands.limits.push_back(static_cast<float>(typed));
    }
    return bands;
}

void CAllowanceBandRows::OnCountChange(int index)
{
    if (index < 0 || index >= m_countBox->count()) {
        return;
    }
    const int count = index + settings::kMinAllowanceBands;
    // Choosing the count already shown keeps the rows as they are; any other count drops the typed
    // limits and colours for the owner's defaults.
    if (count == m_count) {
        return;
    }
    showBands(m_defaults(count));
}

void CAllowanceBandRows::OnSpin(int row, int delta)
{
    if (row < 0 || row >= m_count || delta == 0) {
        return;
    }
    // Down (+1) subtracts the step and up (-1) adds it: with a step of 0.1, up on "1.5" shows 1.6.
    // The result goes through showLimit, so an exact value hidden by rounding gives way to the
    // stepped one.
    const double change = delta > 0 ? -m_step : m_step;
    // From the number shown, as the user reads it.
    showLimit(row, platform::leadingNumber(LimitEdit(row)->text().toStdString()) + change);
}

double CAllowanceBandRows::limitOf(int row) const
{
    const Row& r = m_rows[static_cast<std::size_t>(row)];
    // Unlike Bands, retyped text is read here without normalising it first.
    return r.limit->text() == r.shownText ? r.shownValue : platform::leadingNumber(r.limit->text().toStdString());
}

void CAllowanceBandRows::KeepBandOrder(int row)
{
    if (row < 0 || row >= m_count) {
        return;
    }
    const double value = limitOf(row);
    int neighbour = -1;
    // Limits must not increase downward. With limits 5, 3, 1, leaving row 1 at 6 gives it row 0's
    // 5, and leaving it at 0 gives it row 2's 1.
    if (row > 0 && limitOf(row - 1) < value) {
        neighbour = row - 1;
    } else if (row + 1 < m_count && limitOf(row + 1) > value) {
        neighbour = row + 1;
    }
    if (neighbour >= 0) {
        Row& r = m_rows[static_cast<std::size_t>(row)];
        // Both the neighbour's exact value and its text are copied, so the row counts as untouched
        // for Bands and reports the same value as the neighbour.
        r.shownValue = limitOf(neighbour);
        r.shownText = LimitEdit(neighbour)->text();
        r.limit->setText(r.shownText);
    }
}

void CAllowanceBandRows::OnBandColor(int row)
{
    if (row < 0 || row >= m_count) {
        return;
    }
    controls::CColorSwatch* swatch = Swatch(row);
    // An empty result, from a cancelled dialog, leaves the colour as it was.
    if (const auto chosen = chooseColour(swatch->Color(), *this)) {
        swatch->SetColor(*chosen);
        update();
    }
}

bool CAllowanceBandRows::eventFilter(QObject* watched, QEvent* event)
{
    // Each event is checked against every row, hidden ones too; the handlers ignore rows at or
    // past the count.
    for (int i = 0; i < bandrow::Rows; ++i) {
        const Row& row = m_rows[static_cast<std::size_t>(i)];
        // The focus loss is not consumed, so the edit still handles it after KeepBandOrder.
        if (watched == row.limit && event->type() == QEvent::FocusOut) {
            KeepBandOrder(i);
        } else if (watched == row.swatch && event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            OnBandColor(i);
            // The left-button release on a swatch is consumed after the dialog; other buttons
            // reach the swatch as usual.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace cutting::dialogs
