#pragma once

// "过切碰撞检查": the modeless panel of the tool-path view's gouge and collision check. It
// edits the five options it shows with the safety distance and tolerance, starts, stops
// and rewinds the check through its host, shows the progress and the deepest gouge, and
// lists the hits by program line with marks for tool, shank and holder. A selected hit
// shows its line in the view; the context menu opens its tool-path information, its check
// information, or deletes hits.
//
// UI thread only. A worker reports through gouge_panel_reports.h, which queues each call
// to this thread in the order made; the hits arrive as a vector moved in.

#include "gouge/overcut_setting.h"
#include "gouge/ui/gouge_hit.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSlider;

namespace controls {
class CBufferedStatic;
class CIconButton;
class CMarkIconListCtrl;
}  // namespace controls

namespace gouge::ui {

class IGougeCheckHost;

// Control ids (and the widgets' object names).
namespace gougepanel {
enum Id : int {
    BackToStart = 1079,
    Stop = 1145,
    Start = 1071,
    Speed = 1080,
    FastMode = 1047,
    HideToolAndPath = 1048,
    CheckGouge = 1140,
    CheckShank = 1141,
    CheckHolder = 1106,
    SafetyDistance = 1103,
    Tolerance = 1104,
    More = 1274,
    HitList = 1100,
    MaxGouge = 1105,
    DetailText = 1082,
    Percent = 1152,
    Progress = 1112,
    Close = 2,
};
}  // namespace gougepanel

inline constexpr int kSpeedRange = 40000;

class CGougeCheckDlg : public QDialog {
    Q_OBJECT
public:
    // resourceFolder: where IconOvercut.ico, IconShank.ico and IconHolder.ico are.
    explicit CGougeCheckDlg(const std::filesystem::path& resourceFolder, QWidget* parent = nullptr);
    ~CGougeCheckDlg() override;

    void Attach(IGougeCheckHost* host);
    void SetSettings(const OverCutSetting& setting);
    const OverCutSetting& Settings() const { return m_Setting; }
    // Reads the controls into the record and hands it to the host.
    void ApplySettings();

    void SetMaxGougeText(const QString& text);
    void BeginProgress(std::uint32_t range);
    void SetProgress(std::uint32_t position);
    void SetDetailText(const QString& text);
    void ShowProgress(bool show);
    void ClearHits();
    void SetHits(std::vector<GougeHit> hits);
    void EnableControls(bool enable);
    int GetSelectedHit() const { return m_nSelected; }
    int GetHitCount() const;

    // The context menu's actions.
    void ShowPathInfo();
    void ShowCheckInfo();
    void DeleteHit();
    void ClearAllHits();
    // The context menu with each action's enabled state as it is now.
    QMenu* ContextMenu();

    QWidget* Control(int id) const;
    controls::CMarkIconListCtrl* HitList() const { return m_list; }
    // The columns' widths from the list's width and its headings.
    void LayoutColumns();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void OnStart();
    void OnMore();
    void OnFastMode(bool checked);
    void OnRowChosen(int row);
    void LocateHit(int row);
    void ShowHitRows();
    // The program line of a row (its column 0), 0 when it is none.
    int LineOfRow(int row) const;
    bool RowActionsAllowed() const;
    std::optional<std::size_t> ItemOfRow(int row) const;
    void MarkSelected();
    void ApplyAndHide();

    IGougeCheckHost* m_pView = nullptr;
    OverCutSetting m_Setting;
    std::vector<GougeHit> m_hits;
    int m_nSelected = -1;
    std::uint32_t m_nProgressRange = 0;
    bool m_enabled = true;

    std::map<int, QWidget*> m_controls;
    QCheckBox* m_fast = nullptr;
    QCheckBox* m_hide = nullptr;
    QCheckBox* m_gouge = nullptr;
    QCheckBox* m_shank = nullptr;
    QCheckBox* m_holder = nullptr;
    QSlider* m_speed = nullptr;
    QLineEdit* m_safety = nullptr;
    QLineEdit* m_tolerance = nullptr;
    QLineEdit* m_maxGouge = nullptr;
    QLabel* m_detail = nullptr;
    controls::CBufferedStatic* m_percent = nullptr;
    QProgressBar* m_progress = nullptr;
    controls::CMarkIconListCtrl* m_list = nullptr;
    QMenu* m_menu = nullptr;
};

}  // namespace gouge::ui
