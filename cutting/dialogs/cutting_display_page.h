#pragma once

// "切削仿真", the first page of the cutting simulation settings sheet: the four colours,
// the two tolerances, the six options and the default tool and holder. It starts from the
// values CuttingSetting.ini holds, "恢复默认" shows the factory values, and it writes
// nothing: the settings command does after the sheet's OK.

#include "settings/cutting_settings.h"
#include "tools/tool_record.h"
#include "tools/ui/tool_page_services.h"

#include <QWidget>

#include <array>
#include <string>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace controls {
class CColorSwatch;
}

namespace cutting::dialogs {

// The page's control ids (object names).
namespace cutpage {
constexpr int SetTool = 1251;
constexpr int RestoreDefaults = 1175;
constexpr int CutTolerance = 1383;
constexpr int ModelTolerance = 1384;
constexpr int Efficiency = 1049;
constexpr int Precision = 1050;
constexpr int CuttingMode = 1385;
constexpr int DisplayProgress = 1386;
constexpr int DisplayTool = 1387;
constexpr int ToolTransparent = 1390;
constexpr int Accelerate = 1391;
// Stock, part, model, background.
inline constexpr std::array<int, 4> kSwatches{1388, 1389, 1086, 1087};
inline constexpr std::array<int, 4> kColourButtons{1381, 1382, 1163, 1164};
}  // namespace cutpage

// The default tool when the file holds none: "D12" of diameter 12 and length 80 (inch
// "D3/4", 0.75 and 3), number "1", a cylinder, shaded, no shank and no holder.
tools::ToolRecord fallbackCuttingTool(bool metric);

class CCuttingDisplayPage : public QWidget {
    Q_OBJECT
public:
    // services give the unit and the program folder the tool dialog reads.
    CCuttingDisplayPage(const settings::CuttingSettings& stored, tools::ui::ToolPageServices services,
                        QWidget* parent = nullptr);

    // The controls into the values; the tolerance texts normalised.
    void SaveValues();

    // Colours and options as SaveValues left them (the tolerances, tool and bands are not
    // the page's).
    const settings::CuttingSettings& Values() const { return m_values; }
    const std::string& CutTolerance() const { return m_CutTolerance; }
    const std::string& ModelTolerance() const { return m_ModelTolerance; }
    const tools::ToolRecord& Tool() const { return m_Tool; }
    // The tool dialog ended with OK since the page opened.
    bool ToolChanged() const { return m_ToolChanged; }

    void OnDefaultTool();
    // index: stock, part, model, background.
    void OnColour(int index);
    void OnRestoreDefaults();

    QWidget* Control(int id) const;
    template <class T>
    T* ControlAs(int id) const
    {
        return qobject_cast<T*>(Control(id));
    }

protected:
    // Enter and Escape stop here: they close nothing the page sits in.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void showValues();

    tools::ui::ToolPageServices m_services;
    bool m_Metric = true;
    settings::CuttingSettings m_values;
    std::string m_CutTolerance;
    std::string m_ModelTolerance;
    tools::ToolRecord m_Tool;
    bool m_ToolChanged = false;

    std::array<controls::CColorSwatch*, 4> m_swatches{};
    QLineEdit* m_cutTolerance = nullptr;
    QLineEdit* m_modelTolerance = nullptr;
    QRadioButton* m_efficiency = nullptr;
    QRadioButton* m_precision = nullptr;
    std::array<QCheckBox*, 5> m_options{};
};

}  // namespace cutting::dialogs
