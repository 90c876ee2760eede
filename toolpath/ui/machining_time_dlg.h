#pragma once

// "加工时间": the modeless machining-time estimate. There is at most one in the process,
// without a parent: a second open leaves the one that is open, and the view's closing of
// its measuring windows closes it. It deletes itself when closed.
//
// Leaving a feed or override edit checks its text; a press on 关闭 switches the check off
// first, so closing over a bad number shows no message. The check runs after the focus
// change that the press makes, which is why it is queued.

#include <QDialog>
#include <QString>

#include <functional>

class QRadioButton;
class QSlider;

namespace controls {
class CIconButton;
class CNumberTipEdit;
class CReadOnlyRichEdit;
}  // namespace controls

namespace toolpath {

class CMachiningTimeDlg : public QDialog {
    Q_OBJECT
public:
    // compute: "计算加工时间" (the active document's view reads the dialog).
    explicit CMachiningTimeDlg(std::function<void(CMachiningTimeDlg&)> compute);

    int Override() const { return m_override; }
    bool UsesProgramFeeds() const;
    QString RapidFeedText() const;
    // G1, G2 and G3 (0, 1, 2).
    QString CuttingFeedText(int arcKind) const;
    QString OverrideFieldText() const;
    void SetResult(const QString& text);
    QString Result() const;

    QRadioButton* ProgramFeedsButton() const { return m_programFeeds; }
    QRadioButton* SetFeedsButton() const { return m_setFeeds; }
    controls::CNumberTipEdit* RapidFeedEdit() const { return m_rapid; }
    controls::CNumberTipEdit* CuttingFeedEdit(int i) const { return m_cutting[i]; }
    controls::CNumberTipEdit* OtherFeedEdit() const { return m_other; }
    controls::CNumberTipEdit* OverrideEdit() const { return m_overrideEdit; }
    QSlider* OverrideSlider() const { return m_slider; }
    QPushButton* ComputeButton() const { return m_compute; }
    controls::CIconButton* CloseButton() const { return m_close; }

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnHScroll(int position);
    void OnKillFocusFeed(controls::CNumberTipEdit* edit);
    void OnKillFocusOverride();
    void SetOverride(int value);
    void EnableCuttingFeeds(bool enable);

    std::function<void(CMachiningTimeDlg&)> m_computeResult;
    int m_override;
    // Off while 关闭 is pressed: leaving an edit then checks nothing.
    bool m_validate = true;
    QRadioButton* m_programFeeds;
    QRadioButton* m_setFeeds;
    controls::CNumberTipEdit* m_rapid;
    controls::CNumberTipEdit* m_cutting[3];
    controls::CNumberTipEdit* m_other;
    QSlider* m_slider;
    controls::CNumberTipEdit* m_overrideEdit;
    QPushButton* m_compute;
    controls::CReadOnlyRichEdit* m_result;
    controls::CIconButton* m_close;
};

// The open dialog, or null.
CMachiningTimeDlg* MachiningTimeWindow();
// Opens the dialog unless one is open; false when one was.
bool OpenMachiningTimeWindow(std::function<void(CMachiningTimeDlg&)> compute);
// Hides and deletes the open dialog, if any.
void CloseMachiningTimeWindow();

}  // namespace toolpath
