// The seven solids side by side, shaded above and wireframe below, seen from the front and
// a little above, as a user sees them in the views. Set QUOREL_SCREENSHOT to a file name
// to keep the picture.
#include "solid_lists.h"

#include "controls/viewport_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 560;
constexpr float kZoom = 4.5f;
constexpr float kSpacing = 36.0f;  // program units between the solids' axes
constexpr float kTilt = 20.0f;     // degrees the view looks down

TEST(SolidsSideBySide, SevenSolidsShadedAndWireframe)
{
    const std::array<toolsgltest::SolidDrawing, 7> solids = {
        toolsgltest::flatD10L20(),
        toolsgltest::ballD10L20(),
        toolsgltest::bullD10R2L20(),
        toolsgltest::taperTop10Bottom5Angle45L30(),
        toolsgltest::chamferR5Angle45L20(),
        toolsgltest::shankTop8Bottom5Cone5L10(),
        toolsgltest::holderTop15Bottom8Cone5L15(),
    };
    const QColor colours[7] = {QColor(230, 60, 40),  QColor(230, 160, 40),  QColor(200, 200, 60), QColor(60, 190, 90),
                               QColor(60, 160, 220), QColor(170, 170, 170), QColor(150, 90, 210)};
    controlstest::ViewportWindow window(kWidth, kHeight);
    window.viewport().ViewFront();
    window.scene = [&](controls::COpenGLViewport& viewport) {
        glScalef(kZoom, kZoom, kZoom);
        glRotatef(kTilt, 1.0f, 0.0f, 0.0f);
        for (std::size_t i = 0; i < solids.size(); ++i) {
            for (const bool shaded : {true, false}) {
                const GLuint list = toolsgltest::compileLikeTheViews(solids[i], shaded, colours[i]);
                glPushMatrix();
                glTranslatef((static_cast<float>(i) - 3.0f) * kSpacing, 0.0f, shaded ? 4.0f : -44.0f);
                glCallList(list);
                glPopMatrix();
                glDeleteLists(list, 1);
            }
        }
        viewport.DrawAxes(false);
    };
    const QImage image = window.pixels();
    if (const QByteArray file = qgetenv("QUOREL_SCREENSHOT"); !file.isEmpty()) {
        image.save(QString::fromLocal8Bit(file));
    }
    // Every solid is there in both rows, each in its own colour's hue.
    for (std::size_t i = 0; i < solids.size(); ++i) {
        SCOPED_TRACE(i);
        const int centreX = kWidth / 2 + static_cast<int>((static_cast<float>(i) - 3.0f) * kSpacing * kZoom);
        const QRect column(centreX - 60, 0, 120, kHeight);
        QRect shaded;
        QRect wireframe;
        for (int y = column.top(); y <= column.bottom(); ++y) {
            for (int x = column.left(); x <= column.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (p == colours[i].rgb()) {
                    wireframe |= QRect(x, y, 1, 1);
                } else if (p != QColor(Qt::black).rgb() && y < kHeight / 2) {
                    shaded |= QRect(x, y, 1, 1);
                }
            }
        }
        EXPECT_GT(shaded.height(), 50);
        EXPECT_GT(wireframe.height(), 50);
        EXPECT_LT(shaded.bottom(), kHeight / 2);
        EXPECT_GT(wireframe.top(), kHeight / 2);
    }
}

}  // namespace
