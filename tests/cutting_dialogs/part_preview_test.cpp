// The part preview under Xvfb: its envelope, the picked point's marker and text, and what a
// marker paint draws, counted by the context.
#include "preview_fixture.h"

#include "cutting/dialogs/part_preview_wnd.h"
#include "platform/ui/message_box.h"
#include "support/hang_bound.h"
#include "support/paint_now.h"

#include <QLineEdit>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QTest>

#include <GL/gl.h>
#include <gtest/gtest.h>

#ifndef GL_PRIMITIVES_GENERATED
// The OpenGL query target that counts primitives, defined here for system GL headers that lack it.
#define GL_PRIMITIVES_GENERATED 0x8C87
#endif

namespace {

using cutting::EnvelopeKind;
using cutting::dialogs::CPartPreviewWnd;
using previewtest::Point;
using previewtest::windowPointOf;

constexpr int kSide = 400;

// The preview shown on its own with a position field, isometric and fitted.
struct ShownPreview {
    // Sets the preview up over the part with the line edit it writes picked points into, and fits
    // an isometric view before showing it. The wait and one frame grab make sure it has painted
    // before a test clicks.
    explicit ShownPreview(QLTriangles* part)
    {
        preview.resize(kSide, kSide);
        EXPECT_TRUE(preview.Setup(part, &position, 0.001f));
        preview.ShowIsoFitted();
        preview.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&preview, testsupport::kHangBoundMs));
        (void)previewtest::framePixels(preview);
    }
    // Declared before the preview, so the edit the preview writes into is destroyed after it.
    QLineEdit position;
    CPartPreviewWnd preview;
};

void click(CPartPreviewWnd& preview, const Point& p)
{
    QTest::mouseClick(&preview, Qt::LeftButton, Qt::NoModifier, windowPointOf(preview, p));
}

// The primitives the preview's context draws while one paint runs, painted now.
template <class Action>
unsigned primitivesDrawnBy(CPartPreviewWnd& preview, Action action)
{
    // The query calls need the preview's context current. The action runs between begin and end,
    // so the paint it causes, and the paintNow inside the query, are both counted. The context is
    // made current again after painting so the query ends on the context it began on, and
    // GL_QUERY_RESULT waits until the count is ready.
    preview.makeCurrent();
    QOpenGLExtraFunctions* gl = preview.context()->extraFunctions();
    GLuint query = 0;
    gl->glGenQueries(1, &query);
    gl->glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    action();
    testsupport::paintNow(preview);
    preview.makeCurrent();
    gl->glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint count = 0;
    gl->glGetQueryObjectuiv(query, GL_QUERY_RESULT, &count);
    gl->glDeleteQueries(1, &query);
    preview.doneCurrent();
    return count;
}

TEST(PartPreview, ClickOnACornerWritesItsPointAndMarksIt)
{
    auto part = previewtest::makeBoxPart({-4, -5.25f, 0}, {10, 6, 3});
    ShownPreview shown(part.get());
    // (max x, min y, min z) at the front of the isometric view.
    click(shown.preview, {10, -5.25f, 0});
    // The picked point is written as x,y,z with four decimals each.
    EXPECT_EQ(shown.position.text().toStdString(), "10.0000,-5.2500,0.0000");
    const QImage frame = previewtest::framePixels(shown.preview);
    EXPECT_TRUE(previewtest::magentaNear(frame, windowPointOf(shown.preview, {10, -5.25f, 0})));
}

TEST(PartPreview, EnvelopeSwitchForgetsThePickTransparencyKeepsIt)
{
    auto part = previewtest::makeBoxPart({0, 0, 0}, {10, 10, 10});
    ShownPreview shown(part.get());
    const Point corner{10, 10, 10};
    click(shown.preview, corner);
    ASSERT_EQ(shown.position.text().toStdString(), "10.0000,10.0000,10.0000");

    // Turning transparency on keeps the pick, its text and its marker; switching the envelope kind
    // discards all three.
    shown.preview.SetTransparent(true);
    float x = 0, y = 0, z = 0;
    EXPECT_TRUE(shown.preview.GetSelectedPoint(x, y, z));
    EXPECT_EQ(shown.position.text().toStdString(), "10.0000,10.0000,10.0000");
    EXPECT_TRUE(previewtest::magentaNear(previewtest::framePixels(shown.preview), windowPointOf(shown.preview, corner)));

    shown.preview.SetEnvelopeMode(EnvelopeKind::Cylinder);
    EXPECT_FALSE(shown.preview.GetSelectedPoint(x, y, z));
    EXPECT_TRUE(shown.position.text().isEmpty());
    EXPECT_FALSE(previewtest::magentaNear(previewtest::framePixels(shown.preview), windowPointOf(shown.preview, corner)));
}

TEST(PartPreview, RefreshForgetsThePick)
{
    auto part = previewtest::makeBoxPart({0, 0, 0}, {10, 10, 10});
    ShownPreview shown(part.get());
    click(shown.preview, {10, 10, 10});
    ASSERT_FALSE(shown.position.text().isEmpty());
    // A refresh discards the pick and empties the position edit, as an envelope switch does.
    shown.preview.Refresh();
    float x = 0, y = 0, z = 0;
    EXPECT_FALSE(shown.preview.GetSelectedPoint(x, y, z));
    EXPECT_TRUE(shown.position.text().isEmpty());
}

TEST(PartPreview, FlatPartShowsAWireCylinderAndNoTranslucentOne)
{
    const QRgb black = QColor(Qt::black).rgb();
    const QRgb blue = QColor(Qt::blue).rgb();
    for (const bool flat : {true, false}) {
        auto part = flat ? previewtest::makeFlatSquare(-10, -10, 10, 10, 0)
                         : previewtest::makeBoxPart({-10, -10, 0}, {10, 10, 20});
        ShownPreview shown(part.get());
        // Both parts get the top view, the cylinder envelope and transparency; the picker then
        // holds two circles, and the first gives the radius.
        shown.preview.RunCommand(cutting::dialogs::kPreviewTop);
        shown.preview.SetEnvelopeMode(EnvelopeKind::Cylinder);
        shown.preview.SetTransparent(true);
        ASSERT_EQ(shown.preview.Picker().Circles().size(), 2u);
        const float r = shown.preview.Picker().Circles()[0].r;
        const QImage frame = previewtest::framePixels(shown.preview);
        // Between the square's side and the circle, just inside the outline.
        const QPoint between = windowPointOf(shown.preview, {0, r * 0.95f, 0});
        if (flat) {
            EXPECT_EQ(frame.pixel(between), black);
            bool outline = false;
            // The outline is looked for within two pixels above and below the point at radius r,
            // allowing for its rounding.
            for (int dy = -2; dy <= 2; ++dy) {
                outline |= frame.pixel(windowPointOf(shown.preview, {0, r, 0}) + QPoint(0, dy)) == blue;
            }
            EXPECT_TRUE(outline);
        } else {
            EXPECT_NE(frame.pixel(between), black) << "the translucent solid fills the disk";
        }
    }
}

TEST(PartPreview, EnclosingCircleNotFoundReportsFailure)
{
    // Every vertex on the z axis: no circle encloses them.
    using T = testsupport::Triangle;
    auto part = testsupport::makeMesh({T{Point{0, 0, 0}, Point{0, 0, 1}, Point{0, 0, 2}}});
    // The interceptor is installed after the preview is set up, so only what the envelope switch
    // reports is recorded.
    ShownPreview shown(part.get());
    QStringList messages;
    platform::ui::ScopedMessageInterceptor intercept([&](const platform::ui::MessageRequest& request) {
        messages << request.text;
        return int(QMessageBox::Ok);
    });
    shown.preview.SetEnvelopeMode(EnvelopeKind::Cylinder);
    EXPECT_EQ(messages, QStringList{QStringLiteral("操作失败!")});
    // When no circle is found, no circle is kept.
    EXPECT_TRUE(shown.preview.Picker().Circles().empty());
}

TEST(PartPreview, AMarkerPaintDrawsNoPartTriangle)
{
    auto part = previewtest::makeBoxPart({0, 0, 0}, {10, 10, 10});
    ShownPreview shown(part.get());
    const unsigned full = primitivesDrawnBy(shown.preview, [&] { shown.preview.Refresh(); });
    // A full paint draws at least the part's twelve triangles.
    EXPECT_GE(full, part->GetTriangleCount());

    const Point first{10, 10, 10};
    const Point second{0, 0, 0};
    click(shown.preview, first);
    (void)previewtest::framePixels(shown.preview);
    const unsigned marker = primitivesDrawnBy(shown.preview, [&] { click(shown.preview, second); });
    // The marker paint draws at most one primitive; the new marker appears at the second point and
    // the first is gone.
    EXPECT_LE(marker, 1u) << "only the marker's point";
    const QImage frame = previewtest::framePixels(shown.preview);
    EXPECT_TRUE(previewtest::magentaNear(frame, windowPointOf(shown.preview, second)));
    EXPECT_FALSE(previewtest::magentaNear(frame, windowPointOf(shown.preview, first)));
}

}  // namespace
