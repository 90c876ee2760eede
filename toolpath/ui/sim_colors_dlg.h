#pragma once

// "模拟器": the colours of the active tool-path view. OK gives that view the seven colours
// and the axes flag at once, for its lifetime; nothing is saved, so the next view takes
// the colours the program loaded at its start. "全部恢复默认" and "单项恢复默认" read the
// factory section Default of Simulator.ini.

#include "settings/colour.h"

#include <QDialog>

#include <array>
#include <filesystem>
#include <functional>

class QCheckBox;

namespace controls {
class CColorSwatch;
}

namespace toolpath {
class SimuView;
}

namespace toolpath::ui {

namespace simcolours {
// The swatches and the buttons that pick them: G0, G1, G2, G3, other, pre-selection,
// background.
inline constexpr std::array<int, 7> kSwatches{1152, 1082, 1083, 1105, 1153, 1154, 1155};
inline constexpr std::array<int, 7> kColourButtons{1071, 1158, 1159, 1160, 1075, 1072, 1073};
constexpr int DisplayCoordinate = 1047;
constexpr int RestoreAll = 1161;
constexpr int RestoreItem = 1162;
// The item last touched: none yet, one of the seven colours, or the check box.
constexpr int kNoItem = -1;
constexpr int kAxesItem = 7;
}  // namespace simcolours

// The active document's tool-path view, or null.
using ActiveSimuView = std::function<SimuView*()>;

class CSimColorsDlg : public QDialog {
    Q_OBJECT
public:
    CSimColorsDlg(std::filesystem::path configFolder, ActiveSimuView activeView, QWidget* parent = nullptr);

    void OnColourButton(int index);
    void OnDisplayCoordinate();
    void OnRestoreAll();
    void OnRestoreItem();
    // OK: the view active now takes the colours; without one nothing changes.
    void accept() override;

    const std::array<settings::Colour, 7>& Colours() const { return m_colours; }
    bool ShowAxes() const { return m_showAxes; }
    int LastItem() const { return m_lastItem; }
    QWidget* Control(int id) const;

private:
    void showColours();
    // Factory values of the items for which restore says yes.
    void restore(const std::function<bool(int item)>& restores);

    std::filesystem::path m_configFolder;
    ActiveSimuView m_activeView;
    std::array<settings::Colour, 7> m_colours{};
    bool m_showAxes = true;
    int m_lastItem = simcolours::kNoItem;
    std::array<controls::CColorSwatch*, 7> m_swatches{};
    QCheckBox* m_axes = nullptr;
};

}  // namespace toolpath::ui
