#pragma once

// The tab "刀具" of the tool-and-holder dialog: name, number, kind, the four tool
// dimensions, display and colour, the shank, and a picture of the kind. It works in the
// eight simulator kinds (no library name) or the five library kinds.

#include "tools/tool_record.h"
#include "tools/ui/tab_page.h"
#include "tools/ui/tool_page_services.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace controls {
class CColorSwatch;
}

namespace tools::ui {

// Control ids of the page; the dialog's checks focus the edits by them.
namespace toolpage {
constexpr int Name = 1106;
constexpr int Number = 1247;
constexpr int Kind = 1046;
constexpr int Picture = 1229;
constexpr int Diameter = 1103;
constexpr int CornerRadius = 1104;
constexpr int Angle = 1246;
constexpr int Length = 1105;
constexpr int ColourSwatch = 1227;
constexpr int ColourButton = 1071;
constexpr int Shaded = 1049;
constexpr int Wireframe = 1050;
constexpr int ShankDefined = 1047;
constexpr int ShankTopDiameter = 1118;
constexpr int ShankBottomDiameter = 1148;
constexpr int ShankConeHeight = 1149;
constexpr int ShankTotalLength = 1107;
constexpr int ShankSwatch = 1228;
constexpr int ShankButton = 1072;
constexpr int ShankShaded = 1138;
constexpr int ShankWireframe = 1139;
constexpr int SecondLabel = 1082;
constexpr int SecondEnglishLabel = 1235;
}  // namespace toolpage

// What the page holds, as the dialog's checks read it.
struct ToolPageValues {
    int kind = 3;  // index of the kind list; -1 without a selection
    int shankDefined = 0;
    std::string name;  // GBK, at most kNameEditLength bytes
    std::string diameter = "20";
    std::string cornerRadius = "2";  // bull-nose corner radius, or taper top diameter
    std::string length = "80";
    std::string shankTopDiameter = "30";
    std::string shankBottomDiameter = "20";
    std::string shankConeHeight = "30";
    std::string shankTotalLength = "80";
    std::string angle = "10";
    std::string number;
    Colour colour = kStartToolColour;
    Colour shankColour = kStartToolColour;
    std::uint8_t display = 1;  // 1 shaded, 0 wireframe
    std::uint8_t shankDisplay = 1;
};

class CToolPage : public CTabPage {
    Q_OBJECT
public:
    explicit CToolPage(ToolPageServices services, QWidget* parent = nullptr);
    // The given tool becomes the source of a later LoadForMode in mode 0.
    CToolPage(const ToolRecord& tool, ToolPageServices services, QWidget* parent = nullptr);

    // Fills the kind list and the page: the library entry (library name given), the
    // stored default tool (mode not 0), or the given tool or the tool-path view's tool.
    void LoadForMode(std::uint8_t mode, const std::string& libraryName);
    // The five-kind list and the page from the tool.
    void LoadFromRecord(const ToolRecord& tool, const std::string& libraryName);
    // The library entry in the eight-kind or five-kind list; false when it is missing or
    // a value it needs is out of range.
    bool LoadLibraryTool(const std::string& name);
    bool LoadLibrarySolidTool(const std::string& name);
    void NormalizeTexts();

    // Moves the controls' contents into the values and returns them.
    const ToolPageValues& ReadValues();
    const ToolPageValues& Values() const { return m_values; }
    bool IsFiveKindList() const { return !m_libraryName.empty(); }
    // The record the page was last loaded from.
    const ToolRecord& Source() const { return m_Source; }
    const std::string& LibraryName() const { return m_libraryName; }
    // The file shown in the picture (empty: the picture of the non-solid kinds).
    const std::filesystem::path& PictureFile() const { return m_pictureFile; }

private:
    void build();
    void readControls();
    void writeControls();
    void fillKinds(bool fiveKinds);
    void takeSource();
    void showChoices();
    bool loadLibraryEntry(const std::string& name, bool fiveKinds);
    void updatePicture();
    void updateKindControls();
    void updateShankControls();
    void setDimensionEnabled(int id, bool enabled);
    void setSecondLabels(bool taper);
    void setColourGroup(bool enabled);

    void OnKindChange();
    void OnToolColour();
    void OnDefineShank();
    void OnShankColour();
    void OnToolDisplay();
    void OnShankDisplay();

    ToolPageServices m_services;
    ToolPageValues m_values;
    ToolRecord m_Source;
    std::string m_libraryName;
    std::filesystem::path m_pictureFile;

    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_numberEdit = nullptr;
    QComboBox* m_kindList = nullptr;
    QLabel* m_picture = nullptr;
    std::array<QLineEdit*, 4> m_toolEdits{};   // diameter, second, angle, length
    std::array<QLineEdit*, 4> m_shankEdits{};  // top, bottom, cone height, total length
    controls::CColorSwatch* m_swatch = nullptr;
    controls::CColorSwatch* m_shankSwatch = nullptr;
    QRadioButton* m_shaded = nullptr;
    QRadioButton* m_wireframe = nullptr;
    QRadioButton* m_shankShaded = nullptr;
    QRadioButton* m_shankWireframe = nullptr;
    QCheckBox* m_shankCheck = nullptr;
    std::array<std::array<QLabel*, 2>, 4> m_toolLabels{};  // Chinese and English label of each
    std::array<std::array<QLabel*, 2>, 4> m_shankLabels{};
    QLabel* m_colourLabel = nullptr;
    QLabel* m_shankColourLabel = nullptr;
    QPushButton* m_colourButton = nullptr;
    QPushButton* m_shankButton = nullptr;
};

}  // namespace tools::ui
