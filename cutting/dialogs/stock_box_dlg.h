#pragma once

// "设置毛坯": the stock box by a reference point, chosen among nine points of the box, and
// the box's length, width and height. Only 确定 with entries that make a box ends it as
// accepted; Enter does nothing.

#include "cutting/dialogs/stock_box.h"

#include <QDialog>

#include <array>
#include <filesystem>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cutting::dialogs {

class CStockBoxDlg : public QDialog {
    Q_OBJECT
public:
    // The picture comes from Resource/ under appFolder.
    CStockBoxDlg(StockBoxSetting setting, const std::filesystem::path& appFolder, QWidget* parent = nullptr);

    // Read after 确定: the box (x min, x max, y min, y max, z max, z min), and the entries
    // with their texts normalised.
    const BlankBox& Box() const { return m_Box; }
    const StockBoxSetting& Setting() const { return m_Setting; }

    QComboBox* ReferenceCombo() const { return m_reference; }
    QLineEdit* Field(StockBoxField field) const { return m_fields.at(field); }
    QLabel* Picture() const { return m_picture; }
    QPushButton* OkButton() const { return m_ok; }

    // 确定: the checks, then OK.
    void accept() override;

private:
    StockBoxSetting m_Setting;
    BlankBox m_Box{};
    QComboBox* m_reference = nullptr;
    std::array<QLineEdit*, kStockFieldCount> m_fields{};
    QLabel* m_picture = nullptr;
    QPushButton* m_ok = nullptr;
};

}  // namespace cutting::dialogs
