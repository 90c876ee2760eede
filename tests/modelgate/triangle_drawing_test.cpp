// The container's drawing in a real GL context: the primitives it sends are counted
// with GL's feedback mode, and one triangle is drawn and read back as pixels.
#include "modelgate/triangles_handle.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

namespace {

// Gives each test its own offscreen GL context, made current in SetUp and released in TearDown.
class TriangleDrawing : public testing::Test {
protected:
    void SetUp() override
    {
        m_surface.create();
        ASSERT_TRUE(m_context.create());
        ASSERT_TRUE(m_context.makeCurrent(&m_surface));
        // Identity matrices map vertex coordinates straight to clip space, so the points used
        // below, within -1..1, are on screen.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override { m_context.doneCurrent(); }

    // Polygons that reach the rasteriser while draw runs.
    template <typename Draw>
    int polygonsDrawn(Draw draw)
    {
        // 4096 floats is far more than the few polygons these tests produce.
        std::vector<GLfloat> feedback(4096);
        glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D, feedback.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        // Leaving feedback mode returns how many floats were written to the buffer.
        const GLint used = glRenderMode(GL_RENDER);
        int polygons = 0;
        for (GLint i = 0; i < used;) {
            const auto token = static_cast<GLint>(feedback[i]);
            if (token == GL_POLYGON_TOKEN) {
                ++polygons;
                // A polygon token is followed by its vertex count and then three floats per vertex
                // (GL_3D), all of which are skipped.
                i += 2 + 3 * static_cast<GLint>(feedback[i + 1]);
            } else {
                i += 1 + 3;  // point or line tokens do not occur here
            }
        }
        return polygons;
    }

    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
};

}  // namespace

TEST_F(TriangleDrawing, DrawTrianglesSendsOnlyWholeTriangles)
{
    modelgate::TrianglesHandle triangles = modelgate::makeTriangles(10);
    const float points[4][3] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0}, {0.9f, 0.9f, 0}};
    const float normal[3] = {0, 0, 1};
    for (const auto& point : points) {
        triangles->AddVertex(point);
    }
    triangles->AddNormal(normal);
    ASSERT_EQ(triangles->GetVertexCount(), 4u);
    // Four vertices hold one whole triangle; the fourth vertex is not sent.
    EXPECT_EQ(polygonsDrawn([&] { triangles->DrawTriangles(); }), 1);

    modelgate::TrianglesHandle empty = modelgate::makeTriangles();
    // An empty container sends no primitives.
    EXPECT_EQ(polygonsDrawn([&] { empty->DrawTriangles(); }), 0);
}

TEST_F(TriangleDrawing, DrawTrianglesFillsTheTriangle)
{
    modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
    // The triangle covers the lower-left half of clip space, below the line x + y = 0.
    const float a[3] = {-1, -1, 0}, b[3] = {1, -1, 0}, c[3] = {-1, 1, 0}, normal[3] = {0, 0, 1};
    ASSERT_TRUE(triangles->AddTriangle(a, b, c));
    triangles->AddNormal(normal);

    QOpenGLFramebufferObject target(64, 64);
    ASSERT_TRUE(target.bind());
    glViewport(0, 0, 64, 64);
    const GLint viewport[4] = {0, 0, 64, 64};
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    triangles->DrawTriangles();
    glFinish();
    unsigned char lowerLeft[4] = {}, upperRight[4] = {};
    // Pixel (2, 2) maps to about (-0.92, -0.92) in clip space, inside the triangle, so its red
    // channel takes the white draw colour.
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, lowerLeft);
    // Pixel (61, 61) maps to about (0.92, 0.92), above x + y = 0, so it keeps the black clear
    // colour.
    glReadPixels(viewport[2] - 3, viewport[3] - 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, upperRight);
    EXPECT_EQ(lowerLeft[0], 255);
    EXPECT_EQ(upperRight[0], 0);
}

TEST_F(TriangleDrawing, DrawGridDrawsOneStripPerRowPair)
{
    // 3 columns, 3 rows: two strips of six vertices, four triangles each.
    modelgate::TrianglesHandle grid(QLTriangles::Initial(3, 3, 12));
    const float normal[3] = {0, 0, 1}, colour[3] = {1, 1, 1};
    for (int strip = 0; strip < 2; ++strip) {
        for (int column = 0; column < 3; ++column) {
            const float lower[3] = {column * 0.5f - 0.5f, strip * 0.5f - 0.5f, 0};
            const float upper[3] = {column * 0.5f - 0.5f, strip * 0.5f, 0};
            if (column == 0) {
                grid->AddVertexPair(lower, upper);
            } else {
                // Later pairs in each strip go in with flags 1 and 0, while the first pair of a
                // strip carries none.
                grid->AddVertexPairWithFlags(lower, upper, 1, 0);
            }
            grid->AddNormalTwice(normal);
            grid->AddColorTwice(colour);
        }
    }
    ASSERT_EQ(grid->GetVertexCount(), 12u);
    // Two strips of six vertices give four triangles each, so 8 polygons.
    EXPECT_EQ(polygonsDrawn([&] { grid->DrawGrid(); }), 8);

    modelgate::TrianglesHandle oneRow(QLTriangles::Initial(3, 1, 12));
    // A single row has no row pair to join, so nothing is drawn.
    EXPECT_EQ(polygonsDrawn([&] { oneRow->DrawGrid(); }), 0);
}

TEST_F(TriangleDrawing, DrawStripDrawsEveryCountedVertex)
{
    modelgate::TrianglesHandle strip(QLTriangles::InitialB(2, 2, 8));
    const float points[5][3] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0, -0.5f, 0}, {0, 0.5f, 0}, {0.5f, -0.5f, 0}};
    for (const auto& point : points) {
        strip->AddVertex(point);
    }
    const float normal[3] = {0, 0, 1};
    // The test enables the vertex array client state itself around DrawStrip and turns it off
    // afterwards, so other draws in the context do not inherit it.
    glEnableClientState(GL_VERTEX_ARRAY);
    // Five strip vertices form 5 - 2 = 3 triangles.
    EXPECT_EQ(polygonsDrawn([&] { strip->DrawStrip(normal); }), 3);
    glDisableClientState(GL_VERTEX_ARRAY);
}
