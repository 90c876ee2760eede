// An imported part shown in an OpenGL viewport, as the cutting view and the part preview
// show it: lit, fitted in the isometric view, with the axis triad. Set QUOREL_SCREENSHOT
// to a file name to keep the picture.
#include "part_files.h"

#include "app/doc/part_commands.h"
#include "app/doc/quorel_doc.h"

#include "controls/viewport_fixture.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QElapsedTimer>

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

TEST(PartInViewport, ImportedPartFillsTheFittedIsometricView)
{
    testsupport::TempDir folder;
    ASSERT_TRUE(parttest::writeCylinderStep(folder / "cylinder.step", 30, 60));
    auto document = quorel::CQuorelDoc::Create(quorel::DocumentServices{});
    quorel::ImportPart(*document, quorel::PartIoStatus{}, [&](const QString&, const std::string&) {
        return std::optional<quorel::PartImportChoice>(quorel::PartImportChoice{
            QString::fromStdString((folder / "cylinder.step").string()), "0.05", QColor(200, 160, 60), 1});
    });
    QElapsedTimer timer;
    timer.start();
    while (document->m_bBusy.load() && timer.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QLTriangles* part = document->GetPartTriangles();
    ASSERT_GT(part->GetTriangleCount(), 100u);

    controlstest::ViewportWindow window(640, 480);
    ASSERT_TRUE(window.initialised());
    const QColor colour = document->m_crPart;
    window.scene = [&](controls::COpenGLViewport& viewport) {
        glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        glColor3f(colour.redF(), colour.greenF(), colour.blueF());
        part->DrawTriangles();
        glPopAttrib();
        viewport.DrawAxes(false);
    };
    float box[6];
    part->GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    window.viewport().SetSceneBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    window.viewport().ViewIso();
    window.viewport().ZoomToFit();

    const QImage image = window.pixels();
    if (const QByteArray file = qgetenv("QUOREL_SCREENSHOT"); !file.isEmpty()) {
        image.save(QString::fromLocal8Bit(file));
    }
    // The part covers the middle, centred; its bounding box (larger than the cylinder's
    // outline) fills 95 % of the window in one direction.
    const QRgb middle = image.pixel(320, 240);
    EXPECT_GT(qRed(middle), qBlue(middle));
    QRect covered;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 40 && qRed(p) > qBlue(p) + 20) {
                covered |= QRect(x, y, 1, 1);
            }
        }
    }
    const double filled = std::max(covered.width() / 640.0, covered.height() / 480.0);
    EXPECT_GT(filled, 0.75);
    EXPECT_LE(filled, 0.96);
    EXPECT_NEAR(covered.center().x(), 320, 3);
    EXPECT_NEAR(covered.center().y(), 240, 3);
    EXPECT_TRUE(controlstest::colourNear(image, 30, 480 - 30, Qt::white, 2));
}

}  // namespace
