#pragma once

// "屏幕距离": the modeless window of the screen distance. There is at most one in the
// process, without a parent; the view that opened it measures until it closes. Its two
// point buttons act as a radio pair: the pressed one chooses the next clicked point. A
// press on either starts the measurement again on that point; the distance shown stays.
// It deletes itself when closed.

#include "toolpath/screen_measure.h"

#include <QDialog>
#include <QString>

#include <functional>

class QPushButton;

namespace controls {
class CIconButton;
class CReadOnlyRichEdit;
}  // namespace controls

namespace toolpath {

inline constexpr int kPointButtonIcon = 252;

class CScreenDistanceDlg : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        // A point button was pressed: the view forgets both points and takes its marks off.
        std::function<void()> restart;
        // 关闭 or Esc: false when there is no view to end the measurement (the window stays).
        std::function<bool()> close;
    };

    explicit CScreenDistanceDlg(Hooks hooks);

    MeasureButton Pressed() const;
    void Press(MeasureButton button);
    // A text that is not set stays as it is.
    void Show(const MeasureClickResult& result);
    QString FirstText() const;
    QString SecondText() const;
    QString DistanceText() const;

    QPushButton* FirstButton() const { return m_firstButton; }
    QPushButton* SecondButton() const { return m_secondButton; }
    controls::CIconButton* CloseButton() const { return m_close; }

    void OnFirstPoint();
    void OnSecondPoint();
    // OnCancel.
    void reject() override;

private:
    Hooks m_hooks;
    QPushButton* m_firstButton;
    QPushButton* m_secondButton;
    controls::CReadOnlyRichEdit* m_first;
    controls::CReadOnlyRichEdit* m_second;
    controls::CReadOnlyRichEdit* m_distance;
    controls::CIconButton* m_close;
};

// The open window, or null.
CScreenDistanceDlg* ScreenDistanceWindow();
// Opens the window in place of any that is open (which is closed first).
CScreenDistanceDlg* OpenScreenDistanceWindow(CScreenDistanceDlg::Hooks hooks);
// Hides and deletes the open window, if any, without asking its hooks.
void CloseScreenDistanceWindow();

}  // namespace toolpath
