#pragma once

// The tool a cut draws over the stock: the cutter, its shank and its holder as display
// lists modelled with the tool tip at the origin, the shank raised by the tool's length and
// the holder by the tool's and the shank's. The shape comes with the cut's tool changes
// (no GL); the lists are compiled at the next draw, in paintGL.
//
// Thread ownership: the view owns it; every call is on the UI thread, the GL ones with the
// context current.

#include "simulate/unit_circle_table.h"
#include "tools/gl/bull_tool_b.h"
#include "tools/gl/chamfer_tool_b.h"
#include "tools/gl/cylinder_tool_b.h"
#include "tools/gl/holder_b.h"
#include "tools/gl/shank_b.h"
#include "tools/gl/sphere_tool_b.h"
#include "tools/gl/taper_tool_b.h"
#include "tools/tool_solid_order.h"
#include "zmap/tool_shape.h"

#include <optional>

namespace cuttinggl {

class CToolLists {
public:
    CToolLists();
    CToolLists(const CToolLists&) = delete;
    CToolLists& operator=(const CToolLists&) = delete;
    ~CToolLists() = default;  // the lists die with their context; Release frees them before

    // The tool that cuts from now on; its lists follow at the next Compile or DrawAt.
    void SetTool(const zmap::ToolShape& tool);
    bool CompilePending() const { return m_pending.has_value(); }

    // Context current: the pending tool's lists replace the old ones. False when a solid's
    // sizes are refused: that solid and the ones after it get no list. A kind outside the
    // five cutters gets no tool list and goes on with the shank.
    bool Compile();
    // Context current, the view's model-view loaded: the solids at the tool tip (x, y, z),
    // without depth writes. Blended in the order tool, shank, holder when transparent;
    // otherwise the solid nearer the viewer last (viewZ: element 10 of the model-view,
    // below 0 when the view looks from below). Nothing without a tool list.
    void DrawAt(float x, float y, float z, bool transparent, float viewZ);
    // Context current: frees the lists.
    void Release();

    unsigned ToolList() const { return m_toolList; }
    unsigned ShankList() const { return m_shankList; }
    unsigned HolderList() const { return m_holderList; }
    bool ShowShank() const { return m_showShank; }
    bool ShowHolder() const { return m_showHolder; }
    float ShankOffset() const { return m_shankOffset; }
    float HolderOffset() const { return m_holderOffset; }
    // The tool the lists were last compiled from.
    const zmap::ToolShape& Shape() const { return m_shape; }
    // The order the last DrawAt used (tests read it).
    const tools::ToolSolidOrder& LastOrder() const { return m_lastOrder; }

private:
    unsigned CompileTool(const zmap::ToolShape& tool, bool& ok);

    simulate::UnitCircleTable m_circle;
    tools::CylinderToolB m_cylinder;
    tools::CSphereToolB m_sphere;
    tools::CBullToolB m_bull;
    tools::CTaperToolB m_taper;
    tools::ChamferToolB m_chamfer;
    tools::CShankB m_shank;
    tools::CHolderB m_holder;

    std::optional<zmap::ToolShape> m_pending;
    zmap::ToolShape m_shape;
    unsigned m_toolList = 0;
    unsigned m_shankList = 0;
    unsigned m_holderList = 0;
    bool m_showShank = false;
    bool m_showHolder = false;
    float m_shankOffset = 0.0f;
    float m_holderOffset = 0.0f;
    tools::ToolSolidOrder m_lastOrder;
};

}  // namespace cuttinggl
