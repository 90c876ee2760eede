/*
 * Builds the autosave group of the editor settings and fills it from the current or the factory
 * settings. ReadControls hands the raw box states and interval text back for the caller to check
 * and store. The interval, its label and the prompt box are enabled only while autosave is
 * checked.
 */
#include "editor/dialogs/editor_save_page.h"

#include "controls/widgets/number_edits.h"
#include "settings/editor_settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {

CEditorSavePage::CEditorSavePage(std::filesystem::path configFolder, QWidget* parent)
    : QWidget(parent), m_configFolder(std::move(configFolder))
{
    auto* group = new QGroupBox(QStringLiteral("自动保存"), this);
    m_autoSave = new QCheckBox(QStringLiteral("自动保存"), group);
    m_prompt = new QCheckBox(QStringLiteral("保存前提示"), group);
    m_intervalLabel = new QLabel(QStringLiteral("间隔(分钟)"), group);
    m_interval = new controls::CIntegerEdit(group);
    auto* grid = new QGridLayout(group);
    grid->addWidget(m_autoSave, 0, 0);
    grid->addWidget(m_prompt, 0, 1);
    grid->addWidget(m_intervalLabel, 1, 0);
    grid->addWidget(m_interval, 1, 1);

    auto* restore = new QPushButton(QStringLiteral("恢复默认"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();
    layout->addWidget(restore, 0, Qt::AlignRight);

    // clicked fires only on user clicks, so Show calls EnableInterval itself after setChecked.
    connect(m_autoSave, &QCheckBox::clicked, this, &CEditorSavePage::EnableInterval);
    connect(restore, &QPushButton::clicked, this, &CEditorSavePage::OnRestoreDefaults);
}

void CEditorSavePage::OnInitDialog() { Show(false); }

void CEditorSavePage::OnRestoreDefaults() { Show(true); }

void CEditorSavePage::Show(bool factory)
{
    // Both entry points reread the settings instead of keeping values: restore shows the factory
    // values, and a later OnInitDialog shows the current ones.
    const settings::EditorSettings s = settings::loadEditorSettings(
        m_configFolder, factory ? settings::SettingsSource::Factory : settings::SettingsSource::Current);
    m_autoSave->setChecked(s.autoSave);
    // While autosave is off the interval stays empty: OK then stores an empty interval.
    m_interval->setText(s.autoSave ? QString::number(s.autoSaveIntervalMinutes) : QString());
    EnableInterval(s.autoSave);
    m_prompt->setChecked(s.promptToSave);
}

void CEditorSavePage::EnableInterval(bool on)
{
    m_interval->setEnabled(on);
    m_prompt->setEnabled(on);
    m_intervalLabel->setEnabled(on);
}

CEditorSavePage::Values CEditorSavePage::ReadControls() const
{
    // The interval is returned as unparsed text, so an empty or non-numeric entry reaches the
    // caller as it stands.
    return {m_autoSave->isChecked(), m_prompt->isChecked(), m_interval->text()};
}

}  // namespace editor
