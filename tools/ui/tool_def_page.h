#pragma once

// The read-only tab "刀具" of the tool library: the selected entry's name, type, tool
// dimensions and shank. A value out of its range, or one the kind does not use, shows as
// an empty field.

#include "tools/ui/tab_page.h"
#include "tools/ui/tool_page_services.h"

#include <array>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tools::ui {

namespace tooldef {
constexpr int Name = 1103;
constexpr int Type = 1104;
constexpr int Diameter = 1105;
constexpr int Second = 1106;
constexpr int Angle = 1118;
constexpr int Length = 1148;
constexpr int ShankDefined = 1047;
constexpr int ShankTopDiameter = 1149;
constexpr int ShankBottomDiameter = 1107;
constexpr int ShankConeHeight = 1246;
constexpr int ShankTotalLength = 1152;
constexpr int SecondLabel = 1082;
}  // namespace tooldef

class CToolDefPage : public CTabPage {
    Q_OBJECT
public:
    explicit CToolDefPage(ToolPageServices services, QWidget* parent = nullptr);

    // The entry of that name; an empty name or a missing entry clears the tab.
    void ShowTool(const std::string& name);

private:
    void clear();

    ToolPageServices m_services;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_type = nullptr;
    std::array<QLineEdit*, 4> m_toolEdits{};   // diameter, second, angle, length
    std::array<QLineEdit*, 4> m_shankEdits{};  // top, bottom, cone height, total length
    QCheckBox* m_shankCheck = nullptr;
    QLabel* m_secondLabel = nullptr;
};

}  // namespace tools::ui
