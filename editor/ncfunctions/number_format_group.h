#pragma once

// The number format of the coordinate dialogs (translate, two-point translate, rotate,
// mirror): group "数据格式" with the integer and decimal digits and the three flags, opened
// from the general settings (read only, never written), and group "格式测试", whose edit
// shows its text in that format when Enter or Space is pressed in it.

#include "editor/transform/nc_text_transform.h"

#include <QWidget>

#include <filesystem>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace editor::ncfunctions {

class CNumberFormatGroup : public QWidget {
    Q_OBJECT
public:
    // configFolder holds Quorel.ini.
    explicit CNumberFormatGroup(const std::filesystem::path& configFolder, QWidget* parent = nullptr);

    // The format as the controls show it now (the digits are the combos' texts).
    NcNumberFormat Format() const;

    QComboBox* IntegerDigitsCombo() const { return m_integerDigits; }
    QComboBox* DecimalDigitsCombo() const { return m_decimalDigits; }
    QCheckBox* LeadZeroBox() const { return m_leadZero; }
    QCheckBox* TrailZeroBox() const { return m_trailZero; }
    QCheckBox* SignBox() const { return m_sign; }
    QLineEdit* TestEdit() const { return m_testEdit; }
    QLabel* TestResult() const { return m_testResult; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTestResult();

    QComboBox* m_integerDigits;
    QComboBox* m_decimalDigits;
    QCheckBox* m_leadZero;
    QCheckBox* m_trailZero;
    QCheckBox* m_sign;
    QLineEdit* m_testEdit;
    QLabel* m_testResult;
};

}  // namespace editor::ncfunctions
