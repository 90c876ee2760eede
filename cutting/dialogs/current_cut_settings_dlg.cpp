/*
 * Implements the current-cut dialog. The constructor builds the band rows, the tolerance edit and
 * two check boxes, and fills them from the values passed in. OnOK checks the tolerance, copies
 * every control back into m_values and accepts. The band rows take their defaults for a count from
 * this file's own table, which does not depend on the unit.
 */
#include "cutting/dialogs/current_cut_settings_dlg.h"

#include "controls/widgets/number_edits.h"
#include "cutting/dialogs/allowance_band_rows.h"
#include "numtext/normalize_number_text.h"
#include "numtext/printf_text.h"
#include "platform/number_scan.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <cstddef>
#include <string>

namespace cutting::dialogs {

namespace {

// Step for the band rows' spin boxes here, ten times the one the settings sheet's allowance page
// uses.
constexpr double kSpinStep = 0.1;
// Six places, as printf's plain %f gives, so 0.1f is first written as 0.100000 and then passed to
// NormalizeNumberText.
constexpr int kToleranceDecimals = 6;  // "%f"
constexpr const char* kBadValue = "参数设置错误";

using settings::Colour;
constexpr Colour kBlue = Colour::rgb(0, 0, 255);
constexpr Colour kCyan = Colour::rgb(0, 255, 255);
constexpr Colour kYellow = Colour::rgb(255, 255, 0);
constexpr Colour kGrey = Colour::rgb(120, 120, 120);
constexpr Colour kMagenta = Colour::rgb(255, 0, 255);
constexpr Colour kRed = Colour::rgb(255, 0, 0);

struct DefaultBand {
    Colour colour;
    float limit;
};

// Top to bottom for each count (index = count - 2).
const std::array<std::vector<DefaultBand>, 5> kDefaults = {{
    {{kBlue, 1}, {kRed, -1}},
    {{kBlue, 1}, {kYellow, 0}, {kRed, -1}},
    {{kBlue, 1}, {kYellow, 0}, {kMagenta, -1}, {kRed, -2}},
    {{kBlue, 2}, {kCyan, 1}, {kYellow, 0}, {kMagenta, -1}, {kRed, -2}},
    {{kBlue, 3}, {kCyan, 2}, {kYellow, 1}, {kGrey, 0}, {kMagenta, -1}, {kRed, -2}},
}};

QString toleranceText(float value)
{
    std::string text;
    app::detail::appendFixed(text, value, kToleranceDecimals);
    app::NormalizeNumberText(text);
    return QString::fromStdString(text);
}

}  // namespace

settings::AllowanceBands currentCutDefaultBands(int count)
{
    // An out-of-range count falls back to the default count rather than indexing past the five-row
    // table. For example, 1 and 7 both give the default count's row.
    if (count < settings::kMinAllowanceBands || count > settings::kMaxAllowanceBands) {
        count = settings::kDefaultAllowanceBands;
    }
    settings::AllowanceBands bands;
    // The row index is the count minus the minimum. Count 2 reads row 0, and count 6 reads row 4,
    // the last row.
    for (const DefaultBand& band : kDefaults[static_cast<std::size_t>(count - settings::kMinAllowanceBands)]) {
        bands.colours.push_back(band.colour);
        bands.limits.push_back(band.limit);
    }
    return bands;
}

CCurrentCutSettingsDlg::CCurrentCutSettingsDlg(CurrentCutValues values, QWidget* parent)
    : QDialog(parent), m_values(std::move(values))
{
    setWindowTitle(QStringLiteral("当前切削设置"));

    auto* bandGroup = new QGroupBox(QStringLiteral("余量颜色"), this);
    // A plain function pointer is used here because these defaults ignore the unit, unlike the
    // allowance page's metric-bound lambda.
    m_bands = new CAllowanceBandRows(kSpinStep, &currentCutDefaultBands, bandGroup);
    auto* bandLayout = new QVBoxLayout(bandGroup);
    bandLayout->addWidget(m_bands);

    m_tolerance = new controls::CUnsignedNumberEdit(this);
    m_tolerance->setObjectName(QString::number(currentcut::Tolerance));
    m_spaceSaving = new QCheckBox(QStringLiteral("节省空间模式"), this);
    m_spaceSaving->setObjectName(QString::number(currentcut::SpaceSaving));
    m_showTool = new QCheckBox(QStringLiteral("显示刀具"), this);
    m_showTool->setObjectName(QString::number(currentcut::ShowTool));
    auto* toleranceRow = new QHBoxLayout;
    toleranceRow->addWidget(new QLabel(QStringLiteral("切削公差："), this));
    toleranceRow->addWidget(m_tolerance);

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QString::number(currentcut::Ok));
    // Enter runs the checks of 确定, never an unchecked OK.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QString::number(currentcut::Cancel));
    // Without this, Cancel would become the default while focused, and Enter would cancel instead
    // of running OnOK's check.
    m_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bandGroup);
    layout->addLayout(toleranceRow);
    layout->addWidget(m_spaceSaving);
    layout->addWidget(m_showTool);
    layout->addLayout(buttons);

    m_bands->SetBands(m_values.bands);
    m_tolerance->setText(toleranceText(m_values.tolerance));
    m_spaceSaving->setChecked(m_values.spaceSaving);
    m_showTool->setChecked(m_values.showTool);

    connect(m_ok, &QPushButton::clicked, this, &CCurrentCutSettingsDlg::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CCurrentCutSettingsDlg::OnOK()
{
    // The text is parsed as a double and checked before it is narrowed to the float that
    // CurrentCutValues holds.
    const double tolerance = platform::leadingNumber(m_tolerance->text().toStdString());
    // Beyond a float is no tolerance either.
    if (!(tolerance > 0.0) || !std::isfinite(static_cast<float>(tolerance))) {
        platform::ui::showMessage(QString::fromUtf8(kBadValue), QMessageBox::Critical, QMessageBox::Ok,
                                  QMessageBox::NoButton, this);
        // m_values stays untouched and the dialog stays open, with the text selected for retyping.
        m_tolerance->setFocus();
        m_tolerance->selectAll();
        return;
    }
    m_values.tolerance = static_cast<float>(tolerance);
    m_values.spaceSaving = m_spaceSaving->isChecked();
    m_values.showTool = m_showTool->isChecked();
    // Bands are read from the rows only on OK, so a cancelled dialog leaves Values() exactly as it
    // came in.
    m_values.bands = m_bands->Bands();
    accept();
}

}  // namespace cutting::dialogs
