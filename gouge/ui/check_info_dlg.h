#pragma once

// "检查信息": one listed hit's check, its deepest gouge and whether its shank and its
// holder collided. Enter does nothing; 关闭 and Esc close.

#include <QDialog>
#include <QString>

#include <array>

class QLineEdit;
class QPushButton;

namespace gouge::ui {

class CCheckInfoDlg : public QDialog {
    Q_OBJECT
public:
    CCheckInfoDlg(QString gouge, QString shank, QString holder, QWidget* parent = nullptr);

    // The label boxes 1103, 1104, 1105 and the value boxes 1106, 1118, 1148, row by row.
    QLineEdit* Label(int row) const { return m_labels.at(row); }
    QLineEdit* Value(int row) const { return m_values.at(row); }
    QPushButton* CloseButton() const { return m_close; }

private:
    std::array<QLineEdit*, 3> m_labels{};
    std::array<QLineEdit*, 3> m_values{};
    QPushButton* m_close;
};

}  // namespace gouge::ui
