#pragma once

// "由零件包围盒创建毛坯": the imported part's bounding box, shown by two corners, grown by an
// allowance on every side into the stock box. Only 确定 with an allowance that makes a box
// ends it as accepted; Enter does nothing.

#include "cutting/dialogs/stock_box.h"

#include <QDialog>

#include <array>
#include <filesystem>

class QLabel;
class QLineEdit;
class QPushButton;

namespace cutting::dialogs {

class CStockFromPartDlg : public QDialog {
    Q_OBJECT
public:
    // The part box in the order the part container gives it; the picture comes from
    // Resource/ under appFolder.
    CStockFromPartDlg(float xMax, float xMin, float yMax, float yMin, float zMax, float zMin,
                      const std::filesystem::path& appFolder, QWidget* parent = nullptr);

    // Read after 确定: x min, x max, y min, y max, z max, z min.
    const BlankBox& Box() const { return m_Box; }

    // The corners' read-outs: #1 (x, y, z max) as 0..2, #2 (x, y, z min) as 3..5.
    QLineEdit* CornerField(int index) const { return m_corners.at(index); }
    QLineEdit* AllowanceEdit() const { return m_allowance; }
    QLabel* Picture() const { return m_picture; }
    QPushButton* OkButton() const { return m_ok; }

    // 确定: the checks, then OK.
    void accept() override;

private:
    // As given; every attempt starts from it.
    BlankBox m_Part;
    BlankBox m_Box{};
    std::array<QLineEdit*, 6> m_corners{};
    QLineEdit* m_allowance = nullptr;
    QLabel* m_picture = nullptr;
    QPushButton* m_ok = nullptr;
};

}  // namespace cutting::dialogs
