#pragma once

// "过切检查", the gouge-check page of the simulation settings sheet. It edits the record
// stored in Simulator.ini under the unit's section: it shows that record normalised when
// it is made, "恢复默认" shows the unit's factory record, and the sheet's OK calls
// Validate() and then stores the encoded Setting(). The page itself never writes the file;
// the stored values take effect at the next start of the program.

#include "gouge/overcut_setting.h"

#include <QWidget>

#include <filesystem>

class QPushButton;

namespace gouge::ui {

class COverCutControls;

class CGougeSettingsPage : public QWidget {
    Q_OBJECT
public:
    // configFolder holds Simulator.ini; metric picks the unit's sections.
    CGougeSettingsPage(std::filesystem::path configFolder, bool metric, QWidget* parent = nullptr);

    // The checks of the sheet's OK: a refusal shows its message and keeps the page as it
    // is; otherwise every control is stored into Setting().
    bool Validate();
    const OverCutSetting& Setting() const { return m_Setting; }

    // "恢复默认": the factory record of the unit, normalised; nothing is written. A missing
    // or unreadable factory record leaves the page's record to be normalised as it is.
    void OnRestoreDefaults();

    COverCutControls& Controls() const { return *m_controls; }
    QWidget* Control(int id) const;

protected:
    // Escape stops here: it closes nothing the page sits in.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::filesystem::path m_configFolder;
    bool m_metric;
    OverCutSetting m_Setting;
    COverCutControls* m_controls;
};

}  // namespace gouge::ui
