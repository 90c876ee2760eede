#pragma once

// "加工余量", the second page of the cutting simulation settings sheet: the stored
// allowance bands (count, colours, limits in the unit), stepped by 0.01, a new count or
// "恢复默认" starting from the factory bands of the unit.

#include "settings/allowance_bands.h"

#include <QWidget>

namespace cutting::dialogs {

class CAllowanceBandRows;

namespace allowpage {
constexpr int RestoreDefaults = 1175;
}

class CAllowanceColorPage : public QWidget {
    Q_OBJECT
public:
    CAllowanceColorPage(const settings::AllowanceBands& stored, bool metric, QWidget* parent = nullptr);

    // The shown rows' colours and limits.
    settings::AllowanceBands SaveValues() const;
    // Four factory bands.
    void OnRestoreDefaults();

    CAllowanceBandRows& BandRows() const { return *m_rows; }

protected:
    // Enter and Escape stop here: they close nothing the page sits in.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_Metric;
    CAllowanceBandRows* m_rows = nullptr;
};

}  // namespace cutting::dialogs
