#pragma once

// "一般环境设置" (command 32957): the general options and the NC number format of
// Quorel.ini, with a format test. Large icons and text labels apply to the main frame's
// toolbars and are written at once; the rest is the caller's to write after OK.

#include "app/toolbar_table.h"
#include "settings/general_settings.h"

#include <QDialog>

#include <array>
#include <filesystem>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolBar;

namespace controls {
class CSignedNumberEdit;
}

namespace quorel {

struct GeneralDialogHost {
    std::filesystem::path configFolder;
    std::array<QToolBar*, kToolbarCount> toolbars{};
    settings::GeneralSettings* applied = nullptr;  // the application's copy of the two toolbar flags
};

class CGeneralSettingsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxRecentFiles = 9;
    static constexpr int kDigitChoices = 5;

    explicit CGeneralSettingsDlg(GeneralDialogHost host, QWidget* parent = nullptr);

    // The values shown when the dialog ended with OK.
    const settings::GeneralSettings& Values() const { return m_values; }

    QCheckBox* Check(int id) const;
    QSpinBox* RecentCount() const { return m_recentCount; }
    QLineEdit* DefaultFileName() const { return m_defaultName; }
    QComboBox* IntegerDigits() const { return m_integerDigits; }
    QComboBox* DecimalDigits() const { return m_decimalDigits; }
    QRadioButton* Millimetre() const { return m_mm; }
    controls::CSignedNumberEdit* TestEdit() const { return m_testEdit; }
    QLabel* TestResult() const { return m_testResult; }
    QPushButton* RestoreButton() const { return m_restore; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showValues(const settings::GeneralSettings& values, bool withToolbarFlags);
    void onRecentFiles();
    void onToolbarFlag(int id);
    void runFormatTest();
    void onOk();

    GeneralDialogHost m_host;
    settings::GeneralSettings m_values;
    std::array<QCheckBox*, 14> m_checks{};
    QSpinBox* m_recentCount = nullptr;
    QLineEdit* m_defaultName = nullptr;
    QComboBox* m_integerDigits = nullptr;
    QComboBox* m_decimalDigits = nullptr;
    QRadioButton* m_mm = nullptr;
    QRadioButton* m_inch = nullptr;
    controls::CSignedNumberEdit* m_testEdit = nullptr;
    QLabel* m_testResult = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_ok = nullptr;
};

}  // namespace quorel
