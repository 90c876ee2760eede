#pragma once

// "程序模拟": the simulation control panel of one tool-path view, a tool window that floats
// over the main window. Its controls call operations of its own view (a shown panel
// always belongs to the active program: activating another hides it); the panel itself
// keeps only what it shows. Controls carry their ids as object names.
//
// While a run goes on, the display controls refuse ("先必须停止模拟，然后请重复同一操作"),
// ask the run to stop and show their previous state again; the run buttons, the picking
// buttons, the intervals and the speed leave that to the view's commands. While shown, a
// timer follows the view's picking command: its enabled state enables the controls, its
// two modes check the two picking buttons.

#include "toolpath/ui/move_info_list.h"

#include "tools/tool_record.h"

#include <QBasicTimer>
#include <QColor>
#include <QDialog>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSlider;

namespace controls {
class CColorSwatch;
}

namespace toolpath {
class SimuView;
}

namespace toolpath::ui {

// The panel's control ids.
namespace panel {
inline constexpr int Close = 2;
inline constexpr int RunForward = 1071;
inline constexpr int Pause = 1072;
inline constexpr int StepForward = 1073;
inline constexpr int LayerForward = 1074;
inline constexpr int ToEnd = 1075;
inline constexpr int RunBackward = 1076;
inline constexpr int StepBackward = 1077;
inline constexpr int LayerBackward = 1078;
inline constexpr int ToStart = 1079;
inline constexpr int Speed = 1080;
inline constexpr int MoveList = 1100;
inline constexpr int PickPath = 1102;
inline constexpr int StepInterval = 1103;
inline constexpr int LayerInterval = 1104;
inline constexpr int PickProgram = 1107;
inline constexpr int LayerMode = 1046;
inline constexpr int EditorSync = 1047;
inline constexpr int Envelope = 1048;
inline constexpr int Shading = 1049;
inline constexpr int Wireframe = 1050;
inline constexpr int ToolType = 1053;
inline constexpr int ToolColour = 1105;
inline constexpr int Transparent = 1106;
inline constexpr int PartColour = 1153;
inline constexpr int ShowPart = 1164;
}  // namespace panel

// What a disabled or typeless swatch shows.
inline constexpr QColor kDisabledSwatch{0xD4, 0xD0, 0xC8};
// The speed trackbar's range; it starts at the top.
inline constexpr int kPanelSpeedMaximum = 40000;

class CSimPanelDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 250;

    explicit CSimPanelDlg(SimuView& view);
    ~CSimPanelDlg() override;

    // The view's state into the panel (its first show, its loads, its tool changes).
    void SetStepInterval(int moves);
    void SetLayerInterval(int layers);
    void SetToolColor(tools::Colour colour);
    void SetPartColor(const QColor& colour);
    void SetToolType(int type);
    void SetShowPart(bool show);
    void SetShaded(bool shaded);
    void SetTransparent(bool transparent);
    void SetEditorSync(bool sync);
    void SetEnvelope(bool shown);
    void SetSpeedPosition(int speed);
    void AllowEditorSync(bool allow);
    bool IsSyncChecked() const;
    void EnableControls(bool enable);
    void UpdateToolControls();
    // What the timer does: the controls enabled as the view's picking command, the two
    // picking buttons checked as its modes.
    void FollowPickCommand();

    CMoveInfoList& MoveList() { return *m_moveList; }
    // The run button pressed last (1071..1079), -1 for none: Enter and Space repeat it.
    int LastRunCommand() const { return m_lastRun; }

    void accept() override;  // Enter does not close the panel
    void reject() override;  // Esc, Close and the window's close hide it

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QWidget* MakeRunControls();
    QWidget* MakeLayerControls();
    QWidget* MakeToolControls();
    QWidget* MakePartControls();
    void OnRunButton(int id);
    void OnPickButton(int command);
    void OnIntervalEdited(int id);
    void OnLayerMode(int index);
    void OnToolType(int index);
    void OnShadedClicked(bool shaded);
    void OnEditorSync();
    void OnEnvelope();
    void OnTransparent();
    void OnShowPart();
    void OnToolSwatch();
    void OnPartSwatch();
    // While a run goes on: the run asked to stop, the refusal shown, true.
    bool RefusedWhileRunning();
    // The checks, radios and combos as the panel remembers them.
    void PutBackControls();
    void WriteIntervals();
    void ShowSwatch(controls::CColorSwatch& swatch, const QColor& colour, bool enabled);

    SimuView& m_view;
    QBasicTimer m_refresh;
    int m_lastRun = -1;
    int m_stepInterval = 1;
    int m_layerInterval = 1;
    bool m_shaded = true;
    bool m_editorSync = true;
    bool m_envelope = true;
    bool m_transparent = true;
    bool m_syncAllowed = true;
    int m_toolType = 0;
    int m_layerMode = 1;
    tools::Colour m_toolColour = 0;
    QColor m_partColour;

    QLineEdit* m_stepEdit = nullptr;
    QLineEdit* m_layerEdit = nullptr;
    QAbstractButton* m_pickPath = nullptr;
    QAbstractButton* m_pickProgram = nullptr;
    QSlider* m_speed = nullptr;
    QComboBox* m_layerCombo = nullptr;
    QComboBox* m_toolTypeCombo = nullptr;
    QRadioButton* m_shading = nullptr;
    QRadioButton* m_wireframe = nullptr;
    controls::CColorSwatch* m_toolSwatch = nullptr;
    QCheckBox* m_transparentCheck = nullptr;
    QCheckBox* m_showPart = nullptr;
    controls::CColorSwatch* m_partSwatch = nullptr;
    QCheckBox* m_syncCheck = nullptr;
    QCheckBox* m_envelopeCheck = nullptr;
    CMoveInfoList* m_moveList = nullptr;
};

}  // namespace toolpath::ui
