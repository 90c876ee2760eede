#pragma once

// "过切碰撞检查设置": the modal dialog over the working copy of the check settings (of the
// tool-path view or of the gouge check panel). It shows the record as it is given, never
// reads or writes Simulator.ini, and ends Accepted only through 确定 once the checks
// pass; the caller then takes Setting(). Enter does nothing; 取消 and Escape cancel.

#include "gouge/overcut_setting.h"

#include <QDialog>

class QPushButton;

namespace gouge::ui {

class COverCutControls;

class CGougeSettingsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGougeSettingsDlg(const OverCutSetting& setting, QWidget* parent = nullptr);

    const OverCutSetting& Setting() const { return m_Setting; }

    // 确定: checks in the order safety distance, tolerance, start line, cutting tolerance,
    // stores and accepts.
    void OnOkButton();

    COverCutControls& Controls() const { return *m_controls; }
    QWidget* Control(int id) const;
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    OverCutSetting m_Setting;
    COverCutControls* m_controls;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

}  // namespace gouge::ui
