/*
 * Turns the view's tool settings into OpenGL display lists and draws the tool at a point. SetTool
 * copies the kind, colours and shown flags, reads and checks the tool's, shank's and holder's
 * sizes from their text fields, initialises the matching solids and marks the drawer dirty. It
 * touches no GL itself; Draw compiles the lists on its next call, inside paintGL's context. Draw
 * shows a point as a pixel-sized cross in eye space, a line as a segment along the tool's z, and a
 * solid tool through DrawSolids, which stacks the shank and holder above the tool in the order
 * toolSolidOrder gives.
 */
#include "toolpath/ui/tool_drawer.h"

#include "platform/number_scan.h"
#include "simulate/coordinate_transform.h"
#include "tools/gl/solid_sizes.h"
#include "tools/tool_record.h"

#include <optional>

namespace toolpath {
namespace {

// Halves the diameters read from the records into radii.
constexpr float kHalf = 0.5f;
// The element of a model-view matrix that is the tool axis's z in eye space.
constexpr std::size_t kAxisZInEye = 10;

float number(const std::string& text) { return static_cast<float>(platform::leadingNumber(text)); }

// A shank's or holder's sizes: top and bottom radius, cone height, length.
struct ConeSizes {
    float top = 0, bottom = 0, coneHeight = 0, length = 0;
};

// Rejects the sizes when any radius, the length or the cone height fails its check, or when the
// cone is taller than the whole length. The negated comparison also rejects a NaN height. Example:
// diameters 20 and 10 give radii 10 and 5.
std::optional<ConeSizes> coneSizes(const std::array<std::string, 4>& dims)
{
    const ConeSizes sizes{number(dims[tools::cone::TopDiameter]) * kHalf,
                          number(dims[tools::cone::BottomDiameter]) * kHalf, number(dims[tools::cone::ConeHeight]),
                          number(dims[tools::cone::TotalLength])};
    if (!tools::radiusAccepted(sizes.top) || !tools::lengthAccepted(sizes.length) ||
        !tools::radiusAccepted(sizes.bottom) || !tools::coneHeightAccepted(sizes.coneHeight) ||
        !(sizes.coneHeight <= sizes.length)) {
        return std::nullopt;
    }
    return sizes;
}

// Returns 0 when no list name is free. A shaded solid is lit with the colour as the diffuse of its
// own light, inside a pushed attribute set, so the list leaves lighting as it found it. A flat
// solid takes the colour directly.
GLuint compileList(const auto& solid, bool shaded, GLenum light, const ColourF4& colour)
{
    const GLuint list = glGenLists(1);
    if (list == 0) {
        return 0;
    }
    glNewList(list, GL_COMPILE);
    if (shaded) {
        glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
        glEnable(GL_LIGHTING);
        glEnable(light);
        glLightfv(light, GL_DIFFUSE, colour.data());
        solid.Draw();
        glPopAttrib();
    } else {
        glColor3f(colour[0], colour[1], colour[2]);
        solid.Draw();
    }
    glEndList();
    return list;
}

// The name is zeroed, so releasing twice deletes nothing twice and a zero list reads as absent
// everywhere.
void deleteList(GLuint& list)
{
    if (list != 0) {
        glDeleteLists(list, 1);
        list = 0;
    }
}

}  // namespace

ToolDrawer::ToolDrawer(const simulate::UnitCircleTable& circle)
    : m_cylinder(circle), m_sphere(circle), m_bull(circle), m_taper(circle), m_chamfer(circle), m_shank(circle),
      m_holder(circle)
{
}

// Returns false when a size is refused. m_dirty is set first, so the next Draw recompiles whatever
// the solids now hold.
bool ToolDrawer::SetTool(const ViewSettings& settings)
{
    const tools::ToolRecord& tool = settings.tool;
    m_dirty = true;
    m_type = settings.drawingToolKind;
    m_colour = settings.toolLight;
    m_showShank = settings.shankShown;
    m_showHolder = settings.holderShown;
    // Kinds below Cylinder need no solid and no size checks.
    if (m_type < tools::kind::Cylinder) {
        // A line is drawn with the settings' length; a point and no tool have none.
        m_toolLength = m_type == tools::kind::Line ? settings.toolLength : 0.0f;
        m_holderZ = m_toolLength;
        m_toolSolid = false;
        return true;
    }

    const float r = number(tool.toolDims[tools::dim::Diameter]) * kHalf;
    const float length = number(tool.toolDims[tools::dim::Length]);
    // The second size is the corner radius for a bull nose and the top diameter for a taper.
    const float second = number(tool.toolDims[tools::dim::CornerRadiusOrTopDiameter]);
    const float angle = number(tool.toolDims[tools::dim::Angle]);
    const bool shaded = tool.display == 1;
    if (!tools::radiusAccepted(r) || !tools::lengthAccepted(length)) {
        return false;
    }
    switch (m_type) {
    case tools::kind::Cylinder:
        m_cylinder.Initial(r, length, shaded);
        break;
    case tools::kind::Ball:
        m_sphere.Initial(r, length, shaded);
        break;
    case tools::kind::BullNose:
        // A bull nose's corner radius must be shorter than the length and no larger than the tool
        // radius.
        if (!tools::radiusAccepted(second) || !(second < length) || !(second <= r)) {
            return false;
        }
        m_bull.Initial(r, second, length, shaded);
        break;
    case tools::kind::Taper: {
        // A taper widens upward: its top radius must exceed the tip radius r, and the cone height
        // that the radius difference and the angle give must be positive and within the length.
        const float top = second * kHalf;
        const std::optional<float> height = tools::coneHeightAt(top - r, angle);
        if (!tools::radiusAccepted(top) || !tools::angleAccepted(angle) || !(r < top) || !height ||
            !(*height > 0.0f && *height <= length)) {
            return false;
        }
        m_taper.Initial(top, r, angle, length, shaded);
        break;
    }
    case tools::kind::Chamfer: {
        const std::optional<float> height = tools::coneHeightAt(r, angle);
        if (!tools::angleAccepted(angle) || !height || !(*height > 0.0f && *height <= length)) {
            return false;
        }
        m_chamfer.Initial(r, angle, length, shaded);
        break;
    }
    default:
        return false;
    }
    m_toolSolid = true;
    m_toolShaded = shaded;
    m_toolLength = length;
    m_holderZ = length;
    // Cleared for every solid tool, so a shank or holder from the previous tool is never drawn
    // with this one.
    m_shankSolid = m_holderSolid = false;

    if (tool.shankDefined != 0) {
        const std::optional<ConeSizes> shank = coneSizes(tool.shankDims);
        if (!shank) {
            return false;
        }
        m_shankShaded = tool.shankDisplay == 1;
        m_shank.Initial(shank->top, shank->bottom, shank->coneHeight, shank->length, m_shankShaded);
        m_shankColour = toLight(tool.shankColour);
        m_shankSolid = true;
        // The holder sits on the shank. Example: tool length 50 with a shank of 30 puts the holder
        // at z 80.
        m_holderZ = length + shank->length;
    }
    if (tool.holderDefined != 0) {
        const std::optional<ConeSizes> holder = coneSizes(tool.holderDims);
        if (!holder) {
            return false;
        }
        m_holderShaded = tool.holderDisplay == 1;
        m_holder.Initial(holder->top, holder->bottom, holder->coneHeight, holder->length, m_holderShaded);
        m_holderColour = toLight(tool.holderColour);
        m_holderSolid = true;
    }
    return true;
}

// Needs the GL context current; Draw calls it from paintGL. The old lists are released first. The
// tool, shank and holder use lights 0, 1 and 2, so each keeps its own diffuse colour.
void ToolDrawer::CompileLists()
{
    m_dirty = false;
    Release();
    if (m_toolSolid) {
        switch (m_type) {
        case tools::kind::Cylinder:
            m_toolList = compileList(m_cylinder, m_toolShaded, GL_LIGHT0, m_colour);
            break;
        case tools::kind::Ball:
            m_toolList = compileList(m_sphere, m_toolShaded, GL_LIGHT0, m_colour);
            break;
        case tools::kind::BullNose:
            m_toolList = compileList(m_bull, m_toolShaded, GL_LIGHT0, m_colour);
            break;
        case tools::kind::Taper:
            m_toolList = compileList(m_taper, m_toolShaded, GL_LIGHT0, m_colour);
            break;
        case tools::kind::Chamfer:
            m_toolList = compileList(m_chamfer, m_toolShaded, GL_LIGHT0, m_colour);
            break;
        default:
            break;
        }
    }
    if (m_shankSolid) {
        m_shankList = compileList(m_shank, m_shankShaded, GL_LIGHT1, m_shankColour);
    }
    if (m_holderSolid) {
        m_holderList = compileList(m_holder, m_holderShaded, GL_LIGHT2, m_holderColour);
    }
}

void ToolDrawer::Release()
{
    deleteList(m_toolList);
    deleteList(m_shankList);
    deleteList(m_holderList);
}

void ToolDrawer::Draw(const simulate::Point3f& point, const simulate::Matrix4& modelView,
                      const simulate::Matrix4* toolAxis)
{
    if (m_dirty) {
        CompileLists();
    }
    // No tool and out-of-range kinds draw nothing. So does a solid kind whose list failed to
    // compile, checked next.
    if (m_type < tools::kind::Point || m_type > tools::kind::Chamfer) {
        return;
    }
    if (m_type >= tools::kind::Cylinder && m_toolList == 0) {
        return;
    }
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT);
    // The tool writes no depth while it is drawn; the pushed attributes and the reset after
    // restore the state.
    glDepthMask(GL_FALSE);
    glPushMatrix();
    if (m_type == tools::kind::Point) {
        // In eye coordinates, which the pixel-sized projection shows as pixels.
        float x = point.x, y = point.y, z = point.z;
        simulate::CalWorldCoordinate(x, y, z, modelView);
        glLoadIdentity();
        glTranslatef(x, y, z);
        glColor3f(m_colour[0], m_colour[1], m_colour[2]);
        glLineWidth(kPointCrossWidth);
        glBegin(GL_LINES);
        glVertex3f(-kPointCrossHalf, kPointCrossHalf, 0);
        glVertex3f(kPointCrossHalf, -kPointCrossHalf, 0);
        glVertex3f(kPointCrossHalf, kPointCrossHalf, 0);
        glVertex3f(-kPointCrossHalf, -kPointCrossHalf, 0);
        glEnd();
    } else {
        // The matrix is the model-view, then the move to the point, then the optional tool-axis
        // matrix; the solids and the line are built along this local z.
        simulate::Matrix4 at = simulate::multiply(modelView, simulate::translationMatrix(point.x, point.y, point.z));
        if (toolAxis != nullptr) {
            at = simulate::multiply(at, *toolAxis);
        }
        glLoadMatrixf(at.data());
        if (m_type == tools::kind::Line) {
            glColor3f(m_colour[0], m_colour[1], m_colour[2]);
            glBegin(GL_LINES);
            glVertex3f(0, 0, 0);
            glVertex3f(0, 0, m_toolLength);
            glEnd();
        } else {
            DrawSolids(at);
        }
    }
    glPopMatrix();
    glDepthMask(GL_TRUE);
    glPopAttrib();
}

// Shank and holder are drawn only when shown and compiled. Each solid loads its own matrix, with
// the shank raised by the tool length and the holder by m_holderZ. The order and the blending come
// from toolSolidOrder, given the transparency and the axis's eye-space z.
void ToolDrawer::DrawSolids(const simulate::Matrix4& at)
{
    const bool shank = m_showShank && m_shankList != 0;
    const bool holder = m_showHolder && m_holderList != 0;
    m_lastOrder = toolSolidOrder(m_transparent, shank, holder, at[kAxisZInEye]);
    glEnable(GL_CULL_FACE);
    if (m_lastOrder.blend) {
        glEnable(GL_BLEND);
    }
    for (std::size_t i = 0; i < m_lastOrder.count; ++i) {
        switch (m_lastOrder.solids[i]) {
        case ToolSolid::Tool:
            glLoadMatrixf(at.data());
            glCallList(m_toolList);
            break;
        case ToolSolid::Shank: {
            simulate::Matrix4 raised = at;
            simulate::translate(raised, 0, 0, m_toolLength);
            glLoadMatrixf(raised.data());
            glCallList(m_shankList);
            break;
        }
        case ToolSolid::Holder: {
            simulate::Matrix4 raised = at;
            simulate::translate(raised, 0, 0, m_holderZ);
            glLoadMatrixf(raised.data());
            glCallList(m_holderList);
            break;
        }
        }
    }
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

}  // namespace toolpath
