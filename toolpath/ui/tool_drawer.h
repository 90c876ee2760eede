#pragma once

// The tool layer of the tool-path view: the current tool at the tool position, as a
// point cross, a line or the solids of the tool library (tool, shank, holder), each solid
// a display list owned here. The sizes go into the solids when the tool is set (no GL);
// the lists are compiled at the next draw, in paintGL. The tool is drawn with depth writes
// off, over the kept trace and never into it.

#include "toolpath/rotary_transforms.h"
#include "toolpath/view_settings.h"

#include "simulate/matrix4.h"
#include "simulate/point3f.h"
#include "simulate/unit_circle_table.h"
#include "tools/gl/bull_tool_b.h"
#include "tools/gl/chamfer_tool_b.h"
#include "tools/gl/cylinder_tool_b.h"
#include "tools/gl/holder_b.h"
#include "tools/gl/shank_b.h"
#include "tools/gl/sphere_tool_b.h"
#include "tools/gl/taper_tool_b.h"
#include "tools/tool_solid_order.h"

#include <GL/gl.h>

namespace toolpath {

// The tool-path view and the cutting view share the order rule.
using tools::ToolSolid;
using tools::ToolSolidOrder;
using tools::toolSolidOrder;

// The cross of a point tool, in pixels: 10 by 10 whatever the zoom.
inline constexpr float kPointCrossHalf = 5.0f;
inline constexpr float kPointCrossWidth = 3.0f;

class ToolDrawer {
public:
    // The table must outlive the drawer.
    explicit ToolDrawer(const simulate::UnitCircleTable& circle);
    ToolDrawer(const ToolDrawer&) = delete;
    ToolDrawer& operator=(const ToolDrawer&) = delete;
    ~ToolDrawer() = default;  // the lists die with their context; Release frees them before

    // The settings' tool (type, sizes, colours, shank and holder) into the solids. False
    // when a size of the tool, the shank or the holder is out of the solids' bounds: that
    // solid and the ones after it keep what they had.
    bool SetTool(const ViewSettings& settings);
    void SetTransparent(bool transparent) { m_transparent = transparent; }
    bool Transparent() const { return m_transparent; }
    int Type() const { return m_type; }
    float ToolLength() const { return m_toolLength; }
    float HolderZ() const { return m_holderZ; }

    // Context current, modelView loaded (CPU copy): the tool at the point; toolAxis, when
    // given, turns the line and the solids (never the point cross).
    void Draw(const simulate::Point3f& point, const simulate::Matrix4& modelView,
              const simulate::Matrix4* toolAxis);
    // The order the last Draw used for the solids (tests read it).
    const ToolSolidOrder& LastOrder() const { return m_lastOrder; }
    // Context current: frees the lists.
    void Release();

private:
    void CompileLists();
    void DrawSolids(const simulate::Matrix4& at);

    tools::CylinderToolB m_cylinder;
    tools::CSphereToolB m_sphere;
    tools::CBullToolB m_bull;
    tools::CTaperToolB m_taper;
    tools::ChamferToolB m_chamfer;
    tools::CShankB m_shank;
    tools::CHolderB m_holder;

    int m_type = 0;
    float m_toolLength = 0;
    float m_holderZ = 0;
    ColourF4 m_colour{};
    ColourF4 m_shankColour{};
    ColourF4 m_holderColour{};
    bool m_toolShaded = false;
    bool m_shankShaded = false;
    bool m_holderShaded = false;
    bool m_toolSolid = false;   // a solid was set for the tool list
    bool m_shankSolid = false;
    bool m_holderSolid = false;
    bool m_showShank = false;
    bool m_showHolder = false;
    bool m_transparent = true;
    bool m_dirty = false;
    GLuint m_toolList = 0;
    GLuint m_shankList = 0;
    GLuint m_holderList = 0;
    ToolSolidOrder m_lastOrder;
};

}  // namespace toolpath
