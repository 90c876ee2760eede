#pragma once

// "过切碰撞检查": the summary of a finished or stopped check, labels on the left and their
// values line for line on the right. Enter does nothing; 关闭 and Esc close.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace gouge::ui {

class CGougeResultDlg : public QDialog {
    Q_OBJECT
public:
    CGougeResultDlg(QString labels, QString values, QWidget* parent = nullptr);

    QLabel* LabelsText() const { return m_labels; }
    QLabel* ValuesText() const { return m_values; }
    QPushButton* CloseButton() const { return m_close; }

private:
    QLabel* m_labels;
    QLabel* m_values;
    QPushButton* m_close;
};

}  // namespace gouge::ui
