/*
 * Builds OpenGL display lists for a cutter, its shank and its holder, and replays them at the tool
 * tip. SetTool only stores the shape as pending. Compile, which DrawAt also calls first, takes the
 * pending shape, frees the old lists, works out the shank and holder offsets, and records each
 * solid through a member shape object re-initialised with the new sizes. All those shape objects
 * are built on one unit-circle table made in the constructor. DrawAt asks tools::toolSolidOrder
 * which solids to draw, in what order and whether blended, then calls the lists with depth writes
 * off.
 */
#include "cutting/gl/tool_lists.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>

namespace cuttinggl {

namespace {

// Divisor that turns an 8-bit channel into the 0..1 range glColor4fv expects.
constexpr float kByte = 255.0f;
// The solids are half see-through where the tool is drawn blended; without blending the
// alpha does nothing.
constexpr float kToolAlpha = 0.5f;
// The display-mode value that switches lighting on; any other value draws flat colour.
constexpr std::uint8_t kLit = 1;

std::array<float, 4> colourOf(std::uint32_t word)
{
    // Red is the lowest byte, then green, then blue; the top byte is ignored and alpha is fixed.
    // Example: 0x0000FF80 gives red 128/255 ≈ 0.502, green 1.0, blue 0.0, alpha 0.5.
    return {static_cast<float>(word & 0xFFu) / kByte, static_cast<float>((word >> 8) & 0xFFu) / kByte,
            static_cast<float>((word >> 16) & 0xFFu) / kByte, kToolAlpha};
}

// One solid into a new list in its colour, lit when its display mode asks for it.
unsigned compileSolid(const auto& solid, std::uint8_t displayMode, std::uint32_t colour)
{
    const GLuint list = glGenLists(1);
    // glGenLists yields 0 when no name can be allocated; callers read 0 as "no list", so DrawAt
    // skips the solid.
    if (list == 0) {
        return 0;
    }
    const std::array<float, 4> c = colourOf(colour);
    glNewList(list, GL_COMPILE);
    glColor4fv(c.data());
    if (displayMode == kLit) {
        // The push and pop are recorded in the list, so the lighting enabled here is undone when
        // the list ends. Colour material makes the glColor above drive ambient and diffuse, so a
        // lit solid keeps its colour.
        glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        solid.Draw();
        glPopAttrib();
    } else {
        solid.Draw();
    }
    glEndList();
    return list;
}

void deleteList(unsigned& list)
{
    // The list is deleted only if the name is still a list; the handle is zeroed either way, so a
    // second Release does nothing.
    if (list != 0 && glIsList(list)) {
        glDeleteLists(list, 1);
    }
    list = 0;
}

}  // namespace

// The shapes take m_circle, so it must stay declared before them: members are constructed in
// declaration order.
CToolLists::CToolLists()
    : m_circle(simulate::BuildUnitCircleTable()), m_cylinder(m_circle), m_sphere(m_circle), m_bull(m_circle),
      m_taper(m_circle), m_chamfer(m_circle), m_shank(m_circle), m_holder(m_circle)
{
}

void CToolLists::SetTool(const zmap::ToolShape& tool) { m_pending = tool; }

unsigned CToolLists::CompileTool(const zmap::ToolShape& tool, bool& ok)
{
    const float r = tool.radius();
    const float length = tool.length();
    const bool lit = tool.displayMode == kLit;
    // Sizes are checked before any shape is initialised. A known kind that passes but gets no GL
    // name still returns 0 with ok true.
    ok = zmap::toolValid(tool);
    if (!ok) {
        return 0;
    }
    switch (tool.kind) {
    case zmap::kFlatTool:
        m_cylinder.Initial(r, length, lit);
        return compileSolid(m_cylinder, tool.displayMode, tool.colour);
    case zmap::kBallTool:
        m_sphere.Initial(r, length, lit);
        return compileSolid(m_sphere, tool.displayMode, tool.colour);
    case zmap::kBullNoseTool:
        // The bull-nose shape takes dims[1] as its second size.
        m_bull.Initial(r, tool.dims[1], length, lit);
        return compileSolid(m_bull, tool.displayMode, tool.colour);
    case zmap::kTaperTool:
        // dims[1] is halved before use; dims[2] is passed as it stands.
        m_taper.Initial(tool.dims[1] / 2.0f, r, tool.dims[2], length, lit);
        return compileSolid(m_taper, tool.displayMode, tool.colour);
    case zmap::kChamferTool:
        m_chamfer.Initial(r, tool.dims[2], length, lit);
        return compileSolid(m_chamfer, tool.displayMode, tool.colour);
    default:
        break;
    }
    return 0;
}

bool CToolLists::Compile()
{
    if (!m_pending) {
        return true;
    }
    // The shape is recorded before anything can fail, so Shape() reports the attempted tool even
    // when Compile returns false.
    m_shape = *m_pending;
    m_pending.reset();
    const zmap::ToolShape& tool = m_shape;
    // A refused solid leaves no list of the tool before it: the picture never shows a tool
    // that no longer cuts.
    Release();
    const float length = tool.length();
    m_showShank = tool.shank.defined;
    m_showHolder = tool.holder.defined;
    // The shank sits on top of the cutter, the holder on top of the shank. Example: length 30 and
    // shank dims[3] 40 put the shank at z 30 and the holder at 70; with no shank the holder sits
    // at 30.
    m_shankOffset = length;
    m_holderOffset = tool.shank.defined ? length + tool.shank.dims[3] : length;

    // An unknown kind skips the tool list but still compiles shank and holder; DrawAt then draws
    // nothing, because m_toolList stays 0.
    const bool knownKind = tool.kind >= zmap::kFlatTool && tool.kind <= zmap::kChamferTool;
    if (knownKind) {
        bool ok = false;
        m_toolList = CompileTool(tool, ok);
        if (!ok) {
            return false;
        }
    }
    if (tool.shank.defined) {
        // A refused shank returns before the holder, so the holder gets no list either.
        if (!zmap::partValid(tool.shank)) {
            return false;
        }
        const auto& s = tool.shank.dims;
        m_shank.Initial(s[0] / 2.0f, s[1] / 2.0f, s[2], s[3], tool.shank.displayMode == kLit);
        m_shankList = compileSolid(m_shank, tool.shank.displayMode, tool.shank.colour);
    }
    if (tool.holder.defined) {
        if (!zmap::partValid(tool.holder)) {
            return false;
        }
        const auto& h = tool.holder.dims;
        m_holder.Initial(h[0] / 2.0f, h[1] / 2.0f, h[2], h[3], tool.holder.displayMode == kLit);
        m_holderList = compileSolid(m_holder, tool.holder.displayMode, tool.holder.colour);
    }
    return true;
}

void CToolLists::DrawAt(float x, float y, float z, bool transparent, float viewZ)
{
    // Compile's result is ignored here; whichever lists exist are drawn.
    Compile();
    // Cleared first, so LastOrder reads empty whenever nothing is drawn.
    m_lastOrder = {};
    if (m_toolList == 0) {
        return;
    }
    const bool shank = m_showShank && m_shankList != 0;
    const bool holder = m_showHolder && m_holderList != 0;
    m_lastOrder = tools::toolSolidOrder(transparent, shank, holder, viewZ);
    // The depth mask is not covered by these bits, so it is set back by hand after drawing.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_LIGHTING_BIT);
    // The tool leaves the depth buffer untouched, so later drawing is never hidden behind it.
    glDepthMask(GL_FALSE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    // The window's own alpha stays as the stock left it.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    if (m_lastOrder.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glPushMatrix();
    // The lists are modelled with the tip at the origin; the inner push and pop add each part's z
    // offset for that solid only.
    glTranslatef(x, y, z);
    for (std::size_t i = 0; i < m_lastOrder.count; ++i) {
        switch (m_lastOrder.solids[i]) {
        case tools::ToolSolid::Tool:
            glCallList(m_toolList);
            break;
        case tools::ToolSolid::Shank:
            glPushMatrix();
            glTranslatef(0.0f, 0.0f, m_shankOffset);
            glCallList(m_shankList);
            glPopMatrix();
            break;
        case tools::ToolSolid::Holder:
            glPushMatrix();
            glTranslatef(0.0f, 0.0f, m_holderOffset);
            glCallList(m_holderList);
            glPopMatrix();
            break;
        }
    }
    glPopMatrix();
    // Written back to all-true, then the pop restores the pushed colour-buffer state.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glPopAttrib();
}

void CToolLists::Release()
{
    // Compile calls this before building new lists, so lists from a previous tool never stay alive
    // alongside the new ones.
    deleteList(m_toolList);
    deleteList(m_shankList);
    deleteList(m_holderList);
}

}  // namespace cuttinggl
