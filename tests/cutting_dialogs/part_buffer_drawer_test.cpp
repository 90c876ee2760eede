// The preview's part drawn from its vertex buffer gives the same pixels as the part's
// triangles drawn one by one from a compiled display list, lit the same way, with and without
// normals, and after the part moved.
#include "preview_fixture.h"

#include "cutting/dialogs/part_buffer_drawer.h"
#include "modelgate/triangles_handle.h"

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include <optional>

namespace {

using cutting::dialogs::PartBufferDrawer;
using previewtest::Point;

constexpr int kSide = 96;
// GL's current normal before a frame: tilted, so a part without normals is lit unevenly.
constexpr GLfloat kTiltedNormal[3] = {0.6f, 0.0f, 0.8f};

// A pyramid without normals beside the box below: the current normal lights it.
modelgate::TrianglesHandle makeUnnormalledPart()
{
    modelgate::TrianglesHandle part(QLTriangles::InitialB(0, 0, 32));
    const float apex[3] = {7.5f, 7.5f, 3.0f};
    const float corners[5][3] = {{6, 6, 0}, {9, 6, 0}, {9, 9, 0}, {6, 9, 0}, {6, 6, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(part->AddTriangle(corners[k], corners[k + 1], apex));
    }
    EXPECT_EQ(part->GetNormals(), nullptr);
    return part;
}

class PartBufferDrawing : public testing::Test {
protected:
    void SetUp() override
    {
        m_surface.create();
        ASSERT_TRUE(m_context.create());
        ASSERT_TRUE(m_context.makeCurrent(&m_surface));
        m_target.emplace(kSide, kSide, QOpenGLFramebufferObject::Depth);
        ASSERT_TRUE(m_target->bind());
        glViewport(0, 0, kSide, kSide);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-12, 12, -12, 12, -40, 40);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(-55.0f, 1, 0, 0);
        glRotatef(-35.0f, 0, 0, 1);
        glEnable(GL_DEPTH_TEST);
    }
    void TearDown() override
    {
        m_drawer.Release();
        m_target.reset();
        m_context.doneCurrent();
    }

    // One frame: the parts drawn in order by draw, then read back.
    QImage frame(const std::vector<QLTriangles*>& parts, const std::function<void(QLTriangles*)>& draw)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glNormal3fv(kTiltedNormal);
        for (QLTriangles* part : parts) {
            draw(part);
        }
        glFinish();
        return m_target->toImage();
    }

    // The drawing the buffer replaces: the part's own triangles compiled into a list.
    static void drawThroughList(QLTriangles* part)
    {
        const GLuint list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        part->DrawTriangles();
        glEndList();
        glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        glCallList(list);
        glPopAttrib();
        glDeleteLists(list, 1);
    }

    void drawThroughBuffer(QLTriangles* part)
    {
        m_drawer.MarkDirty();
        m_drawer.Draw(part);
    }

    QImage listFrame(const std::vector<QLTriangles*>& parts) { return frame(parts, drawThroughList); }
    QImage bufferFrame(const std::vector<QLTriangles*>& parts)
    {
        return frame(parts, [this](QLTriangles* part) { drawThroughBuffer(part); });
    }

    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
    std::optional<QOpenGLFramebufferObject> m_target;
    PartBufferDrawer m_drawer;
};

}  // namespace

TEST_F(PartBufferDrawing, DrawsThePixelsOfTheListWithAndWithoutNormals)
{
    auto box = previewtest::makeBoxPart({-6, -4, -3}, {5, 6, 4});
    auto pyramid = makeUnnormalledPart();
    const QImage black = frame({}, [](QLTriangles*) {});

    struct Case {
        const char* what;
        std::vector<QLTriangles*> parts;
    };
    // The last case draws the unnormalled part after the box: it is lit by the normal the
    // box's last triangle leaves current.
    for (const Case& c : {Case{"box with normals", {box.get()}}, Case{"pyramid without normals", {pyramid.get()}},
                          Case{"pyramid after the box", {box.get(), pyramid.get()}}}) {
        SCOPED_TRACE(c.what);
        const QImage expected = listFrame(c.parts);
        EXPECT_NE(expected, black) << "the part is in view";
        if (c.parts.size() > 1) {
            EXPECT_NE(expected, listFrame({box.get()})) << "the pyramid is not hidden by the box";
        }
        EXPECT_EQ(bufferFrame(c.parts), expected);
    }
}

TEST_F(PartBufferDrawing, ADirtyDrawerShowsThePartWhereItMovedAKeptOneDrawsAgain)
{
    auto box = previewtest::makeBoxPart({-6, -4, -3}, {5, 6, 4});
    const QImage before = bufferFrame({box.get()});
    // Kept: drawn again from the same buffer, without a new upload.
    EXPECT_EQ(frame({box.get()}, [this](QLTriangles* part) { m_drawer.Draw(part); }), before);

    float* vertices = box->GetVertices();
    for (unsigned v = 0; v < box->GetVertexCount(); ++v) {
        vertices[3 * v] += 3.0f;
    }
    const QImage moved = bufferFrame({box.get()});
    EXPECT_NE(moved, before);
    EXPECT_EQ(moved, listFrame({box.get()}));
}

TEST_F(PartBufferDrawing, NoPartOrAnEmptyPartDrawsNothing)
{
    const QImage black = frame({}, [](QLTriangles*) {});
    auto empty = modelgate::makeTriangles();
    EXPECT_EQ(bufferFrame({nullptr}), black);
    EXPECT_EQ(bufferFrame({empty.get()}), black);
}
