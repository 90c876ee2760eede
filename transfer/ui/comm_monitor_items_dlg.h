#pragma once

// "通信监控项": three check boxes for the columns a finished transfer keeps, all clear;
// it reads and stores nothing.

#include <QDialog>

class QCheckBox;

namespace transfer::ui {

class CCommMonitorItemsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCommMonitorItemsDlg(QWidget* parent);

    QCheckBox* ProgramBox() const { return m_program; }
    QCheckBox* ProgressBox() const { return m_progress; }
    QCheckBox* StartTimeBox() const { return m_startTime; }

private:
    QCheckBox* m_program = nullptr;
    QCheckBox* m_progress = nullptr;
    QCheckBox* m_startTime = nullptr;
};

}  // namespace transfer::ui
