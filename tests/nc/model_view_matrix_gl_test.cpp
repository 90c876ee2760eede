// The interpreter's own model-view matrix against the real fixed-function matrix stack:
// the same translations and rotations must give the same floats, so the transform
// records equal what the stack would have produced.
#include "nc/model_view_matrix.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <random>

namespace {

// Each test gets an offscreen surface with a current GL context and an identity model-view matrix,
// so both sides start from the same state. TearDown releases the context.
class MatrixStack : public testing::Test {
protected:
    void SetUp() override
    {
        m_surface.create();
        ASSERT_TRUE(m_context.create());
        ASSERT_TRUE(m_context.makeCurrent(&m_surface));
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override { m_context.doneCurrent(); }

    static nc::Matrix4f stackMatrix()
    {
        nc::Matrix4f m{};
        // Reads the 16 floats of the model-view matrix, column-major, into the array, which must
        // hold 16 contiguous floats.
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
        return m;
    }

    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
};

TEST_F(MatrixStack, SameFloatsAsTheStackForMixedSteps)
{
    // Each of 300 steps translates or rotates about X, Y or Z with equal chance, on both sides.
    // Every third rotation uses a round angle.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> offset(-500.0f, 500.0f);
    std::uniform_real_distribution<float> angle(-360.0f, 360.0f);
    const float roundAngles[] = {90.0f, -90.0f, 45.0f, 30.0f, 180.0f, 0.0f, 12.5f};

    nc::Matrix4f ours = nc::IdentityMatrix();
    for (int step = 0; step < 300; ++step) {
        const int kind = static_cast<int>(random() % 4);
        if (kind == 0) {
            const float x = offset(random), y = offset(random), z = offset(random);
            nc::TranslateMatrix(ours, x, y, z);
            glTranslatef(x, y, z);
        } else {
            const float a = step % 3 == 0 ? roundAngles[random() % 7] : angle(random);
            const nc::Axis axis = kind == 1 ? nc::Axis::X : kind == 2 ? nc::Axis::Y : nc::Axis::Z;
            nc::RotateMatrix(ours, a, axis);
            glRotated(a, kind == 1 ? 1.0 : 0.0, kind == 2 ? 1.0 : 0.0, kind == 3 ? 1.0 : 0.0);
        }
        const nc::Matrix4f stack = stackMatrix();
        for (int i = 0; i < 16; ++i) {
            // The comparison is exact, not approximate, so the model-view code must round each
            // float the same way as the GL stack, which is given the angle as a double.
            ASSERT_EQ(ours[i], stack[i]) << "step " << step << " element " << i;
        }
    }
}

TEST_F(MatrixStack, QuarterTurnAboutZ)
{
    glRotated(90.0, 0, 0, 1);
    nc::Matrix4f ours = nc::IdentityMatrix();
    nc::RotateMatrix(ours, 90.0f, nc::Axis::Z);
    EXPECT_EQ(ours, stackMatrix());
    // The first column of a 90-degree turn about Z is (cos 90, sin 90, 0) ≈ (0, 1, 0). The
    // tolerance allows for cos 90 not being exactly zero in float.
    const nc::PathMatrix record = nc::ToPathMatrix(ours);
    EXPECT_NEAR(record.m[0], 0.0f, 1e-6f);
    EXPECT_NEAR(record.m[1], 1.0f, 1e-6f);
    EXPECT_NEAR(record.m[2], 0.0f, 1e-6f);
}

}  // namespace
