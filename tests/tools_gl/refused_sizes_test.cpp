// Sizes the tool, shank and holder checks refuse draw nothing: counted in GL's feedback
// mode, which returns every vertex that reaches the window. The sizes the checks accept
// at the edge of each rule draw, so the count is not empty for want of a picture.
#include "solid_lists.h"

#include "controls/viewport_fixture.h"
#include "tools/gl/bull_tool_b.h"
#include "tools/gl/chamfer_tool_b.h"
#include "tools/gl/cylinder_tool_b.h"
#include "tools/gl/holder_b.h"
#include "tools/gl/shank_b.h"
#include "tools/gl/sphere_tool_b.h"
#include "tools/gl/taper_tool_b.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using toolsgltest::SolidDrawing;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Each factory returns a drawing that builds its solid on the given circle table, sets the sizes
// with Initial and draws, so any size can be fed to the checks.
SolidDrawing cylinder(float r, float length)
{
    return [=](const simulate::UnitCircleTable& circle, bool shaded) {
        tools::CylinderToolB tool(circle);
        tool.Initial(r, length, shaded);
        tool.Draw();
    };
}

SolidDrawing ball(float r, float length)
{
    return [=](const simulate::UnitCircleTable& circle, bool shaded) {
        tools::CSphereToolB tool(circle);
        tool.Initial(r, length, shaded);
        tool.Draw();
    };
}

SolidDrawing bull(float r, float corner, float length)
{
    return [=](const simulate::UnitCircleTable& circle, bool shaded) {
        tools::CBullToolB tool(circle);
        tool.Initial(r, corner, length, shaded);
        tool.Draw();
    };
}

SolidDrawing taper(float top, float bottom, float angle, float length)
{
    return [=](const simulate::UnitCircleTable& circle, bool shaded) {
        tools::CTaperToolB tool(circle);
        tool.Initial(top, bottom, angle, length, shaded);
        tool.Draw();
    };
}

SolidDrawing chamfer(float r, float angle, float length)
{
    return [=](const simulate::UnitCircleTable& circle, bool shaded) {
        tools::ChamferToolB tool(circle);
        tool.Initial(r, angle, length, shaded);
        tool.Draw();
    };
}

SolidDrawing holder(float top, float bottom, float cone, float length)
{
    return [=](const simulate::UnitCircleTable& circle, bool shaded) {
        tools::CHolderB part(circle);
        part.Initial(top, bottom, cone, length, shaded);
        part.Draw();
    };
}

SolidDrawing shank(float top, float bottom, float cone, float length)
{
    return [=](const simulate::UnitCircleTable& circle, bool shaded) {
        tools::CShankB part(circle);
        part.Initial(top, bottom, cone, length, shaded);
        part.Draw();
    };
}

// A solid whose good sizes are replaced by refused ones draws nothing either.
SolidDrawing cylinderRefusedAfterGood()
{
    return [](const simulate::UnitCircleTable& circle, bool shaded) {
        tools::CylinderToolB tool(circle);
        tool.Initial(5, 20, shaded);
        // The zero length follows an accepted size, so the drawing must drop the geometry that the
        // first call set up.
        tool.Initial(5, 0, shaded);
        tool.Draw();
    };
}

// drawn says whether the sizes must produce at least one vertex.
struct SizeCase {
    const char* name;
    SolidDrawing solid;
    bool drawn;
};

// The number of feedback values the solid's list gives in the front view at zoom 1.
GLint feedbackValues(controlstest::ViewportWindow& window, const SolidDrawing& solid, bool shaded)
{
    // Holds 1 << 20 = 1048576 floats; a solid that needed more would make glRenderMode return a
    // negative count.
    std::vector<GLfloat> buffer(1 << 20);
    // Stays -1 unless the scene callback runs, which the test's non-negative check catches.
    GLint values = -1;
    window.scene = [&](controls::COpenGLViewport&) {
        // Compiling only records the drawing, so the vertices counted come from the glCallList
        // replay inside feedback mode.
        const GLuint list = toolsgltest::compileLikeTheViews(solid, shaded, QColor(200, 200, 200));
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        glCallList(list);
        // Leaving feedback mode returns how many values were written, counting each token and the
        // three coordinates of each vertex under GL_3D.
        values = glRenderMode(GL_RENDER);
        // Deleting the list stops the many cases from piling up lists on the context.
        glDeleteLists(list, 1);
    };
    (void)window.pixels();
    // The callback captures buffer and values by reference, so it is cleared before they go out of
    // scope.
    window.scene = nullptr;
    return values;
}

TEST(RefusedSizes, DrawNoVertexWhileTheSizesAtTheEdgeOfEachRuleDraw)
{
    // Across these cases, radii and lengths must be positive, finite and below a limit, and a
    // ball's length must exceed its radius. A bull-nose corner must be above 0, at most the radius
    // and below the length, and angles must lie strictly between 0 and 90. A taper's top radius
    // must exceed its bottom, and the cone height may equal the length but not exceed it:
    // taper(10, 5, 45, ·) has height 5, so length 5 draws and 4.99 does not.
    const SizeCase cases[] = {
        {"flat, radius 0", cylinder(0, 20), false},
        {"flat, negative radius", cylinder(-5, 20), false},
        {"flat, radius not a number", cylinder(kNaN, 20), false},
        {"flat, infinite radius", cylinder(kInf, 20), false},
        {"flat, radius 10000", cylinder(10000, 20), false},
        {"flat, length 0", cylinder(5, 0), false},
        {"flat, length not a number", cylinder(5, kNaN), false},
        {"flat, length 50000", cylinder(5, 50000), false},
        {"flat, refused after good sizes", cylinderRefusedAfterGood(), false},
        {"flat, accepted", cylinder(5, 20), true},
        {"ball, length equal to the radius", ball(5, 5), false},
        {"ball, radius not a number", ball(kNaN, 20), false},
        {"ball, length just above the radius", ball(5, 5.001f), true},
        {"bull-nose, corner radius 0", bull(5, 0, 20), false},
        {"bull-nose, corner radius above the radius", bull(5, 6, 20), false},
        {"bull-nose, corner radius equal to the length", bull(5, 2, 2), false},
        {"bull-nose, corner radius not a number", bull(5, kNaN, 20), false},
        {"bull-nose, corner radius equal to the radius", bull(5, 5, 20), true},
        {"taper, angle 0", taper(10, 5, 0, 30), false},
        {"taper, angle 90", taper(10, 5, 90, 30), false},
        {"taper, angle above 90", taper(10, 5, 135, 30), false},
        {"taper, negative angle", taper(10, 5, -45, 30), false},
        {"taper, angle not a number", taper(10, 5, kNaN, 30), false},
        {"taper, top radius equal to the bottom radius", taper(5, 5, 45, 30), false},
        {"taper, top radius below the bottom radius", taper(4, 5, 45, 30), false},
        {"taper, cone height above the length", taper(10, 5, 45, 4.99f), false},
        {"taper, cone height far beyond any length", taper(9999, 1, 1e-30f, 49999), false},
        {"taper, angle too small to have a tangent", taper(10, 5, 1e-44f, 30), false},
        {"taper, cone height equal to the length", taper(10, 5, 45, 5), true},
        {"chamfer, angle 0", chamfer(5, 0, 20), false},
        {"chamfer, angle 90", chamfer(5, 90, 20), false},
        {"chamfer, cone height above the length", chamfer(5, 45, 4.99f), false},
        {"chamfer, infinite length", chamfer(5, 45, kInf), false},
        {"chamfer, cone height equal to the length", chamfer(5, 45, 5), true},
        {"chamfer, angle just under 90", chamfer(5, 89.999f, 20), true},
        {"holder, cone height 0", holder(15, 8, 0, 15), false},
        {"holder, cone height above the length", holder(15, 8, 16, 15), false},
        {"holder, cone height 10000", holder(15, 8, 10000, 20000), false},
        {"holder, bottom radius 0", holder(15, 0, 5, 15), false},
        {"holder, top radius not a number", holder(kNaN, 8, 5, 15), false},
        {"holder, cone height equal to the length", holder(15, 8, 15, 15), true},
        {"shank, length 0", shank(8, 5, 0, 0), false},
        {"shank, narrowing upwards", shank(5, 8, 5, 10), true},
    };
    // One 400 by 400 window in front view serves every case; only the display list is built again
    // for each.
    controlstest::ViewportWindow window(400, 400);
    window.viewport().ViewFront();
    for (const SizeCase& c : cases) {
        // Both modes are checked because compileLikeTheViews takes a separate branch for each.
        for (const bool shaded : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (shaded ? ", shaded" : ", wireframe"));
            const GLint values = feedbackValues(window, c.solid, shaded);
            // A negative count means the buffer overflowed, which would leave an empty result
            // meaningless, so the test stops there.
            ASSERT_GE(values, 0) << "feedback buffer too small";
            if (c.drawn) {
                EXPECT_GT(values, 0);
            } else {
                EXPECT_EQ(values, 0);
            }
        }
    }
}

}  // namespace
