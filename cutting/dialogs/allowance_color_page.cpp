/*
 * Builds the allowance page from one band-rows editor. The constructor fills the editor from the
 * stored bands, SaveValues reads it back, and the restore button refills it with the factory
 * bands. The metric flag given at construction sets the defaults that both a new band count and a
 * restore start from.
 */
#include "cutting/dialogs/allowance_color_page.h"

#include "cutting/dialogs/allowance_band_rows.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace cutting::dialogs {

namespace {
constexpr double kSpinStep = 0.01;
}

CAllowanceColorPage::CAllowanceColorPage(const settings::AllowanceBands& stored, bool metric, QWidget* parent)
    : QWidget(parent), m_Metric(metric)
{
    m_rows = new CAllowanceBandRows(
        kSpinStep, [metric](int count) { return settings::defaultAllowanceBands(count, metric); }, this);
    auto* restore = new QPushButton(QStringLiteral("恢复默认"), this);
    restore->setObjectName(QString::number(allowpage::RestoreDefaults));
    // Without auto-default, focusing this button does not make it the sheet's default, so Enter
    // does not restore the bands.
    restore->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_rows);
    layout->addStretch();
    layout->addWidget(restore, 0, Qt::AlignRight);
    connect(restore, &QPushButton::clicked, this, &CAllowanceColorPage::OnRestoreDefaults);

    m_rows->SetBands(stored);
}

settings::AllowanceBands CAllowanceColorPage::SaveValues() const { return m_rows->Bands(); }

void CAllowanceColorPage::OnRestoreDefaults()
{
    m_rows->SetBands(settings::defaultAllowanceBands(settings::kDefaultAllowanceBands, m_Metric));
}

void CAllowanceColorPage::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace cutting::dialogs
