#pragma once

// The tab "夹头" of the tool-and-holder dialog: whether the tool has a holder, its four
// dimensions, display mode and colour. Loading repairs out-of-range values; a load from
// the library refuses them instead.

#include "tools/tool_record.h"
#include "tools/ui/tab_page.h"
#include "tools/ui/tool_page_services.h"

#include <array>
#include <cstdint>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace controls {
class CColorSwatch;
}

namespace tools::ui {

namespace holderpage {
constexpr int Defined = 1047;
constexpr int TopDiameter = 1103;
constexpr int BottomDiameter = 1104;
constexpr int ConeHeight = 1106;
constexpr int TotalLength = 1118;
constexpr int Shaded = 1049;
constexpr int Wireframe = 1050;
constexpr int Swatch = 1228;
constexpr int ColourButton = 1071;
constexpr int Picture = 1247;
// Edit ids in holder dimension order (top, bottom, cone height, total length).
constexpr std::array<int, 4> kEditIds{TopDiameter, BottomDiameter, ConeHeight, TotalLength};
}  // namespace holderpage

// What the dialog reads to build the holder of its result.
struct HolderPageValues {
    int defined = 0;
    std::array<std::string, 4> dims{"80", "50", "30", "80"};
    std::uint8_t shaded = 0;
    Colour colour = 0;
};

class CHolderPage : public CTabPage {
    Q_OBJECT
public:
    explicit CHolderPage(ToolPageServices services, QWidget* parent = nullptr);
    CHolderPage(const ToolRecord& tool, ToolPageServices services, QWidget* parent = nullptr);

    // The library entry (name given), the stored default tool (default-tool mode), or the
    // given tool or the tool-path view's tool; then shows its holder, repaired.
    void LoadForMode(bool defaultToolMode, const std::string& libraryName);
    void LoadFromRecord(const ToolRecord& tool);
    // False when the entry cannot be read or its defined holder is out of range.
    bool LoadFromLibrary(const std::string& name);
    void NormalizeTexts();
    void UpdateHolderControls();

    const HolderPageValues& ReadValues();
    const HolderPageValues& Values() const { return m_values; }
    // The page's copy of the whole tool (kind -1 until one was loaded).
    const ToolRecord& Tool() const { return m_tool; }

private:
    void build();
    void readControls();
    void writeControls();
    void setRadios();
    void showHolder();
    void OnColour();
    void OnDisplay();

    ToolPageServices m_services;
    HolderPageValues m_values;
    ToolRecord m_tool;

    QCheckBox* m_definedCheck = nullptr;
    std::array<QLineEdit*, 4> m_edits{};
    std::array<std::array<QLabel*, 2>, 4> m_labels{};
    QLabel* m_colourLabel = nullptr;
    QRadioButton* m_shadedRadio = nullptr;
    QRadioButton* m_wireframeRadio = nullptr;
    controls::CColorSwatch* m_swatch = nullptr;
    QPushButton* m_colourButton = nullptr;
};

}  // namespace tools::ui
