/*
 * Builds the test solids and compiles them the way the views do. Each factory returns a
 * SolidDrawing that sets one solid's fixed sizes with Initial and draws it on the shared
 * unit-circle table. compileLikeTheViews wraps such a drawing in a new display list, shaded or
 * wireframe, on the current context.
 */
#include "solid_lists.h"

#include "tools/gl/bull_tool_b.h"
#include "tools/gl/chamfer_tool_b.h"
#include "tools/gl/cylinder_tool_b.h"
#include "tools/gl/holder_b.h"
#include "tools/gl/shank_b.h"
#include "tools/gl/sphere_tool_b.h"
#include "tools/gl/taper_tool_b.h"

namespace toolsgltest {

// Built on first use and shared by every drawing; C++ runs the static's initialisation once.
const simulate::UnitCircleTable& unitCircle()
{
    static const simulate::UnitCircleTable table = simulate::BuildUnitCircleTable();
    return table;
}

SolidDrawing flatD10L20()
{
    return [](const simulate::UnitCircleTable& circle, bool shaded) {
        tools::CylinderToolB tool(circle);
        tool.Initial(5, 20, shaded);
        tool.Draw();
    };
}

SolidDrawing ballD10L20()
{
    return [](const simulate::UnitCircleTable& circle, bool shaded) {
        tools::CSphereToolB tool(circle);
        tool.Initial(5, 20, shaded);
        tool.Draw();
    };
}

SolidDrawing bullD10R2L20()
{
    return [](const simulate::UnitCircleTable& circle, bool shaded) {
        tools::CBullToolB tool(circle);
        tool.Initial(5, 2, 20, shaded);
        tool.Draw();
    };
}

SolidDrawing taperTop10Bottom5Angle45L30()
{
    return [](const simulate::UnitCircleTable& circle, bool shaded) {
        tools::CTaperToolB tool(circle);
        tool.Initial(10, 5, 45, 30, shaded);
        tool.Draw();
    };
}

SolidDrawing chamferR5Angle45L20()
{
    return [](const simulate::UnitCircleTable& circle, bool shaded) {
        tools::ChamferToolB tool(circle);
        tool.Initial(5, 45, 20, shaded);
        tool.Draw();
    };
}

SolidDrawing shankTop8Bottom5Cone5L10()
{
    return [](const simulate::UnitCircleTable& circle, bool shaded) {
        tools::CShankB shank(circle);
        shank.Initial(8, 5, 5, 10, shaded);
        shank.Draw();
    };
}

SolidDrawing holderTop15Bottom8Cone5L15()
{
    return [](const simulate::UnitCircleTable& circle, bool shaded) {
        tools::CHolderB holder(circle);
        holder.Initial(15, 8, 5, 15, shaded);
        holder.Draw();
    };
}

GLuint compileLikeTheViews(const SolidDrawing& solid, bool shaded, const QColor& colour, GLenum light)
{
    const GLfloat rgba[4] = {static_cast<GLfloat>(colour.redF()), static_cast<GLfloat>(colour.greenF()),
                             static_cast<GLfloat>(colour.blueF()), 0.0f};
    const GLuint list = glGenLists(1);
    // Called before glNewList, so the light's colour takes effect now and is not recorded;
    // replaying the list does not set it.
    if (shaded) {
        glLightfv(light, GL_DIFFUSE, rgba);
    }
    glNewList(list, GL_COMPILE);
    if (shaded) {
        // Pushing the lighting and enable bits lets the pop return lighting and the light to their
        // earlier state after the solid.
        glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
        glEnable(GL_LIGHTING);
        glEnable(light);
        solid(unitCircle(), true);
        glPopAttrib();
    } else {
        // The wireframe colour takes the first three components of rgba.
        glColor3fv(rgba);
        solid(unitCircle(), false);
    }
    glEndList();
    return list;
}

}  // namespace toolsgltest
