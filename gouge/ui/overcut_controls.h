#pragma once

// The controls the gouge-check page and dialog share: the start radios with the start
// line, the three checks with their stop boxes, fast mode with the two boxes it rules, and
// the safety distance, tolerance and cutting tolerance. They keep the enabled states and
// the fast-mode rule while the user clicks, rewrite the safety distance and the tolerance
// when the focus leaves them, and check and store on the host's OK. Each widget's object
// name is its control id (gouge::ui::overcut).

#include "gouge/overcut_setting.h"
#include "gouge/ui/overcut_checks.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstddef>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace gouge::ui {

class COverCutControls : public QWidget {
    Q_OBJECT
public:
    explicit COverCutControls(QWidget* parent = nullptr);

    // Shows the record as it is (a start mode outside 0..2 selects no radio), with the
    // fast-mode rule on the boxes and the enabled states of a load.
    void ShowSetting(const OverCutSetting& setting);

    // The checks of OK in the host's order. A refusal shows its message (error icon) and
    // then puts the focus on the edit with its whole text selected; false. Otherwise the
    // radio, the nine boxes and the numbers go into setting; true.
    bool ValidateInto(CheckOrder order, OverCutSetting& setting);

    QWidget* Control(int id) const;
    template <class T>
    T* ControlAs(int id) const
    {
        return qobject_cast<T*>(Control(id));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OverCutTexts readTexts() const;
    void showTexts(const OverCutTexts& texts);
    void selectStartMode(int mode);
    void OnStartModeClicked(int mode);
    void OnCheckClicked(std::size_t pair);
    void OnFastModeClicked(bool on);
    void enableStops();
    bool fastMode() const;
    QCheckBox* box(int id) const;

    QButtonGroup* m_startModes;
    QLineEdit* m_startLine;
    QLineEdit* m_safetyDistance;
    QLineEdit* m_tolerance;
    QLineEdit* m_cutTolerance;
    // The nine boxes in the order of the record's flags (kOverCutFlags): each check is
    // followed by its stop box, then fast mode, hide tool and path, output report.
    std::array<QCheckBox*, kOverCutFlags.size()> m_boxes{};
};

}  // namespace gouge::ui
