#pragma once

// "当前切削设置" (切削设置 of the cutting view): the cutting tolerance, space-saving mode,
// showing the tool and the allowance bands of the loaded simulation only. It writes no
// file; the view applies what OK leaves in Values().

#include "settings/allowance_bands.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace cutting::dialogs {

class CAllowanceBandRows;

// The controls' ids (object names) besides the band rows'.
namespace currentcut {
constexpr int Tolerance = 1383;
constexpr int SpaceSaving = 1385;
constexpr int ShowTool = 1387;
constexpr int Ok = 1258;
constexpr int Cancel = 2;
}  // namespace currentcut

// What the dialog edits, as the cutting view holds it.
struct CurrentCutValues {
    settings::AllowanceBands bands;  // 2 to 6
    float tolerance = 0.0f;
    bool spaceSaving = false;
    bool showTool = false;

    friend bool operator==(const CurrentCutValues&, const CurrentCutValues&) = default;
};

// This dialog's bands for a count: from blue 1 down to red -1 for two bands, up to blue 3
// down to red -2 for six.
settings::AllowanceBands currentCutDefaultBands(int count);

class CCurrentCutSettingsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCurrentCutSettingsDlg(CurrentCutValues values, QWidget* parent = nullptr);

    // 确定: a tolerance not above 0 is refused ("参数设置错误", the edit focused and
    // selected); otherwise the controls go into Values() and the dialog ends Accepted.
    void OnOK();

    const CurrentCutValues& Values() const { return m_values; }

    CAllowanceBandRows& BandRows() const { return *m_bands; }
    QLineEdit* ToleranceEdit() const { return m_tolerance; }
    QCheckBox* SpaceSavingBox() const { return m_spaceSaving; }
    QCheckBox* ShowToolBox() const { return m_showTool; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    CurrentCutValues m_values;
    CAllowanceBandRows* m_bands = nullptr;
    QLineEdit* m_tolerance = nullptr;
    QCheckBox* m_spaceSaving = nullptr;
    QCheckBox* m_showTool = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace cutting::dialogs
