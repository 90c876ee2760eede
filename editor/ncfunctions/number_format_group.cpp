/*
 * Builds the number-format widget shared by the coordinate dialogs, reads the chosen format back
 * from its controls and formats a test value on request. The general settings are loaded once in
 * the constructor, and nothing the user changes is written back. Format reads the controls'
 * current state at each call, so the format that ShowTestResult previews is the one Format returns
 * to the dialog's caller. An event filter on the test edit calls ShowTestResult for Enter, Return
 * and Space.
 */
#include "editor/ncfunctions/number_format_group.h"

#include "numtext/format_nc_number.h"
#include "settings/general_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace editor::ncfunctions {
namespace {

constexpr int kMostDigits = 5;

QComboBox* digitsCombo(int index, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    // The entries are the texts "1" to "5", so entry index i shows i + 1.
    for (int digits = 1; digits <= kMostDigits; ++digits) {
        combo->addItem(QString::number(digits));
    }
    // The settings keep the count minus one, which is the entry's index.
    combo->setCurrentIndex(index);
    return combo;
}

}  // namespace

CNumberFormatGroup::CNumberFormatGroup(const std::filesystem::path& configFolder, QWidget* parent) : QWidget(parent)
{
    const settings::GeneralSettings general = settings::loadGeneralSettings(configFolder);

    auto* format = new QGroupBox(QStringLiteral("数据格式"), this);
    m_integerDigits = digitsCombo(general.integerBits, format);
    m_decimalDigits = digitsCombo(general.decimalBits, format);
    m_leadZero = new QCheckBox(QStringLiteral("前导零"), format);
    m_trailZero = new QCheckBox(QStringLiteral("后补零"), format);
    m_sign = new QCheckBox(QStringLiteral("显示符号"), format);
    m_leadZero->setChecked(general.leadZero);
    m_trailZero->setChecked(general.trailZero);
    m_sign->setChecked(general.sign);
    auto* formatGrid = new QGridLayout(format);
    formatGrid->addWidget(new QLabel(QStringLiteral("整数位数"), format), 0, 0);
    formatGrid->addWidget(m_integerDigits, 0, 1);
    formatGrid->addWidget(m_leadZero, 0, 2);
    formatGrid->addWidget(new QLabel(QStringLiteral("小数位数"), format), 1, 0);
    formatGrid->addWidget(m_decimalDigits, 1, 1);
    formatGrid->addWidget(m_trailZero, 1, 2);
    formatGrid->addWidget(m_sign, 2, 2);
    // The stretch on the empty fourth column keeps the controls packed to the left.
    formatGrid->setColumnStretch(3, 1);

    auto* test = new QGroupBox(QStringLiteral("格式测试"), this);
    m_testEdit = new QLineEdit(test);
    m_testResult = new QLabel(test);
    m_testResult->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The result label is given at least the edit's hinted width so it does not shrink while it is
    // still empty.
    m_testResult->setMinimumWidth(m_testEdit->sizeHint().width());
    auto* testRow = new QHBoxLayout(test);
    testRow->addWidget(new QLabel(QStringLiteral("数值"), test));
    testRow->addWidget(m_testEdit, 1);
    testRow->addWidget(m_testResult, 1);
    m_testEdit->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(format);
    layout->addWidget(test);
}

NcNumberFormat CNumberFormatGroup::Format() const
{
    NcNumberFormat format;
    // The digits are parsed from the combo text rather than the index, so "3" gives 3. With no
    // current entry the text is empty and toInt gives 0.
    format.integerDigits = m_integerDigits->currentText().toInt();
    format.decimalDigits = m_decimalDigits->currentText().toInt();
    format.leadZero = m_leadZero->isChecked();
    format.trailZero = m_trailZero->isChecked();
    format.sign = m_sign->isChecked();
    return format;
}

// Enter and Space in the test edit format its text; neither reaches the dialog.
bool CNumberFormatGroup::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the test edit are consumed. Every other key and event goes to the base
    // filter.
    if (watched == m_testEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            ShowTestResult();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CNumberFormatGroup::ShowTestResult()
{
    const NcNumberFormat format = Format();
    std::string text = m_testEdit->text().toStdString();
    // The text is reformatted in place, and the result label shows the rewritten string.
    app::FormatNcNumberText(text, format.integerDigits, format.decimalDigits, format.leadZero, format.trailZero,
                            format.sign);
    m_testResult->setText(QString::fromStdString(text));
}

}  // namespace editor::ncfunctions
