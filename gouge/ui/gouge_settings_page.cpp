#include "gouge/ui/gouge_settings_page.h"

#include "gouge/ui/overcut_controls.h"
#include "settings/simulator_settings.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace gouge::ui {

CGougeSettingsPage::CGougeSettingsPage(std::filesystem::path configFolder, bool metric, QWidget* parent)
    : QWidget(parent), m_configFolder(std::move(configFolder)), m_metric(metric)
{
    m_controls = new COverCutControls(this);
    auto* restore = new QPushButton(QStringLiteral("恢复默认"), this);
    restore->setObjectName(QString::number(overcut::RestoreDefaults));
    // Enter on the button does nothing, as everywhere on the page.
    restore->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_controls);
    layout->addStretch();
    layout->addWidget(restore, 0, Qt::AlignRight);
    connect(restore, &QPushButton::clicked, this, &CGougeSettingsPage::OnRestoreDefaults);
    // Keys the focused control leaves alone travel up through the page to the sheet.
    installEventFilter(this);

    // A unit section without a readable record gives the all-zero record, as the
    // application holds then.
    const settings::SimulatorSettings stored = settings::loadSimulatorSettings(m_configFolder, m_metric);
    m_Setting = normalizedForPage(decodeOverCutSetting(stored.overCut));
    m_controls->ShowSetting(m_Setting);
}

QWidget* CGougeSettingsPage::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

bool CGougeSettingsPage::Validate() { return m_controls->ValidateInto(CheckOrder::Page, m_Setting); }

void CGougeSettingsPage::OnRestoreDefaults()
{
    if (const auto factory = settings::loadFactoryOverCut(m_configFolder, m_metric)) {
        m_Setting = decodeOverCutSetting(*factory);
    }
    m_Setting = normalizedFactory(m_Setting, m_metric);
    m_controls->ShowSetting(m_Setting);
}

bool CGougeSettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace gouge::ui
