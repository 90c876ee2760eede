#pragma once

// "刀轨", the first page of the simulation settings sheet: the path colours, picking, line
// width, decimal separator, view options, the part tolerance given to new documents and
// the default tool. It shows what Simulator.ini holds (not what the program loaded at its
// start), "恢复默认" shows the factory values, and it never writes the file: the settings
// command does after the sheet's OK.

#include "settings/simulator_settings.h"
#include "tools/tool_record.h"
#include "tools/ui/tool_page_services.h"

#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;

namespace controls {
class CColorSwatch;
}

namespace toolpath::ui {

// The page's control ids (object names), which the checks and the tests use.
namespace simpage {
constexpr int LineWidth = 1179;
constexpr int DecimalDot = 1046;
constexpr int PickingSize = 1106;
constexpr int PickingTrackbar = 1080;
constexpr int PartTolerance = 1118;
constexpr int DisplayCoordinate = 1047;
constexpr int ShortcutMenu = 1048;
constexpr int PreviewSelection = 1140;
constexpr int DisplayProgress = 1141;
constexpr int SetTool = 1251;
constexpr int RestoreDefaults = 1175;
// The swatches and the buttons that pick them, in key order colG0 .. colPart.
inline constexpr std::array<int, 8> kSwatches{1152, 1082, 1083, 1105, 1153, 1154, 1155, 1084};
inline constexpr std::array<int, 8> kColourButtons{1071, 1158, 1159, 1160, 1075, 1072, 1073, 1161};
}  // namespace simpage

// The page shows twice the stored picking value.
inline constexpr int kPickingSizeScale = 2;

class CToolPathSettingsPage : public QWidget {
    Q_OBJECT
public:
    // services give the program folder (Config/Simulator.ini, Resource/) and the unit.
    explicit CToolPathSettingsPage(tools::ui::ToolPageServices services, QWidget* parent = nullptr);

    // The sheet's OK: false after the message of the first refused value, with its field
    // focused and selected; true with every control taken into the values.
    bool Validate();

    // The colours, view options and tolerance as the page holds them (the tool, the
    // gouge-check block and the controller path are not the page's).
    const settings::SimulatorSettings& Values() const { return m_values; }
    // The default tool once "设置(&S)..." ended with OK or "恢复默认" was used; none before.
    const std::optional<tools::ToolRecord>& DefaultTool() const { return m_tool; }
    bool ToolChanged() const { return m_toolChanged; }

    void OnColourButton(int index);
    void OnSetTool();
    void OnRestoreDefaults();

    QWidget* Control(int id) const;
    template <class T>
    T* ControlAs(int id) const
    {
        return qobject_cast<T*>(Control(id));
    }

protected:
    // Escape and Enter stop here: they close nothing the page sits in.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void showValues();
    void showPickingSize(int value);
    void onPickingSizeLeft();
    void onToleranceLeft();
    bool refuse(const char* message, QLineEdit* field);
    // The factory tool of the unit, or the fixed one when the file has none.
    tools::ToolRecord factoryTool() const;

    tools::ui::ToolPageServices m_services;
    bool m_metric = true;
    settings::SimulatorSettings m_values;
    std::optional<tools::ToolRecord> m_tool;
    bool m_toolChanged = false;

    QComboBox* m_lineWidth = nullptr;
    QComboBox* m_decimalDot = nullptr;
    QLineEdit* m_pickingSize = nullptr;
    QSlider* m_trackbar = nullptr;
    QLineEdit* m_tolerance = nullptr;
    std::array<QCheckBox*, 4> m_flags{};
    std::array<controls::CColorSwatch*, 8> m_swatches{};
};

}  // namespace toolpath::ui
