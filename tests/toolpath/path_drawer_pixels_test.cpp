// The path drawer's trace against the plainest drawing of the same records: every
// segment on its own (GL_LINES, both ends in its kind's colour, smooth shading), arcs
// through the same points, transforms loaded as the drawer loads them. Joined moves go
// to the GL as strips whose vertices carry the colour of the segment they end, so these
// programs change kind along joined paths, run arcs backwards (clockwise), jump, turn the
// frame (G68), change tools and fill more than one batch; every colour and depth value
// must be the same.
#include "../nc/run_fixture.h"

#include "controls/gl/view_state.h"
#include "simulate/arc_vertices.h"
#include "toolpath/path_items.h"
#include "toolpath/scene_box.h"
#include "toolpath/ui/path_drawer.h"

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Both drawings and the depth read share this picture size.
constexpr int kWidth = 480;
constexpr int kHeight = 360;

// The table is built once and shared by the drawer and the reference drawing, so arcs give
// identical points.
const simulate::UnitCircleTable& circle()
{
    static const simulate::UnitCircleTable table = simulate::BuildUnitCircleTable();
    return table;
}

// Each kind gets a distinct colour, so a vertex carrying the wrong kind's colour changes pixels.
toolpath::ViewSettings colours()
{
    toolpath::ViewSettings settings;
    settings.rapid = {1, 0, 0};
    settings.feed = {0, 1, 0};
    settings.clockwise = {0, 0.5f, 1};
    settings.counterClockwise = {1, 0, 1};
    settings.other = {1, 1, 0};
    return settings;
}

// Rows of short feeds with a counter-clockwise quarter every 16th line, joined end to
// start all the way: more segments than one batch holds.
std::string finishingPass(int lines)
{
    // Absolute coordinates in the XY plane, a rapid to Z5, then a plunge at F1200; the generated
    // moves start from i = 5.
    std::string text = "%\r\nG90 G54 G17\r\nG0 X0 Y0 Z5\r\nG1 Z0 F1200\r\n";
    double x = 0;
    double y = 0;
    char line[64];
    for (int i = 5; i < lines; ++i) {
        // On every 16th line a counter-clockwise R2 arc climbs 2 in X and Y, for example at i =
        // 16.
        if (i % 16 == 0) {
            x += 2.0;
            y += 2.0;
            std::snprintf(line, sizeof line, "G3X%.3fY%.3fR2.0\r\n", x, y);
        } else {
            // Feeds step 0.3 in X; past 60 the row wraps to X0 one unit higher in Y, a long feed
            // back that stays joined.
            x += 0.3;
            if (x > 60.0) {
                x = 0;
                y += 1.0;
            }
            // Z varies with the line, for example i = 6 gives 222 % 500, so Z = -0.222, which
            // makes the depth test matter.
            std::snprintf(line, sizeof line, "G1X%.3fY%.3fZ%.3f\r\n", x, y, -((i * 37) % 500) / 1000.0);
        }
        text += line;
    }
    return text + "M30\r\n%\r\n";
}

// Jumps between random points with the modal clockwise arc in force: chords drawn
// backwards, hardly any two segments joined.
std::string scatteredArcs(int lines)
{
    // The first fifteen generated lines carry no G word and stay G0 rapids; from i = 16 on they
    // inherit whichever arc word came last: G3 at 16, 48 and so on, G2 at multiples of 32.
    std::string text = "%\r\nG90 G17 G0 X0 Y0 Z0\r\n";
    char line[96];
    for (int i = 1; i < lines; ++i) {
        // Multiplying by 37 and 53 modulo 97 and 89 scatters the endpoints: i = 1 gives (37, 53),
        // i = 2 gives (74, 17).
        const int x = (i * 37) % 97;
        const int y = (i * 53) % 89;
        if (i % 16 == 0) {
            std::snprintf(line, sizeof line, "%sX%d.5Y%dI%d.5J-%d.25\r\n", i % 32 == 0 ? "G2" : "G3", x, y, i % 13,
                          i % 11);
        } else {
            // Y is always negative and Z cycles through 0 to 4, so nearly every move jumps away
            // from the previous one.
            std::snprintf(line, sizeof line, "X%d.%dY-%d.%dZ%d\r\n", x, i % 10, y, i % 7, i % 5);
        }
        text += line;
    }
    return text + "M30\r\n%\r\n";
}

// Every kind one after the other: full circles both ways, a helix, drilling cycles, a
// rotated frame, tool changes between joined moves.
constexpr const char* kEveryKind =
    "%\r\n"
    "G90 G17 G0 X0 Y0 Z10\r\n"
    "T1 M6\r\n"
    "G1 Z0 F500\r\n"
    "G1 X20 Y0\r\n"
    "G2 X20 Y0 I10 J0\r\n"
    "G3 X20 Y0 I-10 J0\r\n"
    "G3 X40 Y0 Z-5 I10 J0\r\n"
    "G2 X60 Y20 Z-8 I0 J20\r\n"
    "G0 Z10\r\n"
    "T2 M6\r\n"
    "G0 X70 Y10\r\n"
    "G98 G81 X70 Y10 Z-10 R2 F80\r\n"
    "X80 Y10\r\n"
    "G83 X90 Y20 Z-12 R2 Q3 F80\r\n"
    "G80\r\n"
    "G68 X30 Y30 R30\r\n"
    "G0 X0 Y0\r\n"
    "G1 X30 Y0 F300\r\n"
    "G2 X40 Y10 I0 J10\r\n"
    "G1 Y40\r\n"
    "G3 X20 Y40 I-10 J0\r\n"
    "G69\r\n"
    "G0 X0 Y50\r\n"
    "G18 G2 X20 Z10 I10 K0\r\n"
    "G19 G3 Y70 Z0 J10 K0\r\n"
    "G17 G1 X0 Y0 Z0\r\n"
    "M30\r\n"
    "%\r\n";

// An offscreen context with a framebuffer that has a depth buffer; make must succeed before begin,
// colour or depth are used.
class GlPicture {
public:
    bool make()
    {
        // The surface exists before the context is made current on it, and the framebuffer needs
        // that current context.
        m_surface.create();
        if (!m_context.create() || !m_context.makeCurrent(&m_surface)) {
            return false;
        }
        m_fbo =
            std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight, QOpenGLFramebufferObject::CombinedDepthStencil);
        return m_fbo->isValid();
    }
    // Cleared, with the view's matrices and the trace's state.
    void begin(const controls::ViewState& view, float lineWidth)
    {
        // The framebuffer is bound before the viewport and the clear, so both land in it and not
        // in the surface.
        m_fbo->bind();
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(view.projection().data());
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(view.modelView().data());
        glEnable(GL_DEPTH_TEST);
        // With GL_LEQUAL a later fragment at equal depth replaces an earlier one, as at the shared
        // ends of joined segments; both drawings use the same rule.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_LIGHTING);
        glShadeModel(GL_SMOOTH);
        glLineWidth(lineWidth);
        glClearColor(0, 0, 0, 1);
        // Opaque black, so lit pixels are the ones with non-zero RGB.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    QImage colour() const
    {
        // glFinish ensures the drawing is complete before the framebuffer is copied out.
        glFinish();
        return m_fbo->toImage();
    }
    std::vector<float> depth() const
    {
        std::vector<float> values(static_cast<std::size_t>(kWidth) * kHeight);
        // Reads the bound framebuffer's depth as floats, one value per pixel.
        glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_FLOAT, values.data());
        return values;
    }

private:
    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
    std::unique_ptr<QOpenGLFramebufferObject> m_fbo;
};

// The moves one segment at a time, each on its own.
void drawSegmentBySegment(const nc::PathRecordsView& records, const toolpath::ViewSettings& settings, float zoom,
                          const simulate::Matrix4& modelView)
{
    // transform gathers the frame changes in order, starting from identity.
    simulate::Matrix4 transform = simulate::identityMatrix();
    // Loads item 0's matrix the same way the drawer starts.
    glLoadMatrixf(toolpath::MultiplyItemTransform(records, 0, transform, modelView).data());
    std::vector<simulate::Point3f> points;
    for (std::uint32_t i = 0; i < records.items.size(); ++i) {
        const nc::PathItem& item = records.items[i];
        // Items after the program end are not drawn.
        if (item.kind == nc::kItemProgramEnd) {
            break;
        }
        if (item.kind == nc::kItemTransformChange) {
            std::optional<std::uint32_t> outOfRange;
            // A frame change updates transform, but the loaded matrix changes only when outOfRange
            // stays empty.
            const simulate::Matrix4 m = toolpath::MultiplyItemTransform(records, i, transform, modelView, &outOfRange);
            if (!outOfRange) {
                glLoadMatrixf(m.data());
            }
            continue;
        }
        // Kinds for which KindColour gives no colour are left out.
        const toolpath::ColourF* colour = toolpath::KindColour(settings, item.kind);
        if (colour == nullptr) {
            continue;
        }
        points.clear();
        // Arcs become counter-clockwise spans, with a clockwise arc's span flagged so its points
        // run backwards; points come at the current zoom from the shared table.
        if (item.kind == nc::kItemCwArc || item.kind == nc::kItemCcwArc) {
            simulate::CcwArc(
                circle(),
                toolpath::CcwSpan(records.arcs[static_cast<std::size_t>(item.index)], item.kind == nc::kItemCwArc),
                zoom, points);
        } else {
            const nc::PathLine& line = records.lines[static_cast<std::size_t>(item.index)];
            points = {{line.startX, line.startY, line.startZ}, {line.endX, line.endY, line.endZ}};
        }
        // One colour for the whole segment: GL_LINES draws each consecutive pair on its own, with
        // no strip joining one segment to the next.
        glColor3fv(colour->data());
        glBegin(GL_LINES);
        for (std::size_t k = 1; k < points.size(); ++k) {
            glVertex3fv(&points[k - 1].x);
            glVertex3fv(&points[k].x);
        }
        glEnd();
    }
    // Leaves the plain view matrix loaded, as it was found.
    glLoadMatrixf(modelView.data());
}

struct PictureCase {
    const char* name;
    std::string program;
    float lineWidth;
    float closeUp;  // zoom beyond the fitted view: segments leave the picture
};

// Test output shows the case name instead of the struct's bytes.
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class PathDrawerPixelsTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PathDrawerPixelsTest, TraceIsSegmentBySegmentPixelForPixel)
{
    const PictureCase& c = GetParam();
    // The program goes through the test interpreter; more than 10 items guard against a case that
    // draws almost nothing.
    nctest::Interpreter interpreter;
    const nctest::RunOutcome run = interpreter.Run(c.program);
    ASSERT_TRUE(run.ok);
    const nc::PathRecordsView records = run.results.View();
    ASSERT_GT(records.items.size(), 10u);

    GlPicture gl;
    ASSERT_TRUE(gl.make());
    controls::ViewState view;
    // A fixed-depth projection whose depth comes from the program's extents, as the tool-path view
    // computes it.
    view.setProjectionRule(controls::ProjectionRule::FixedDepth);
    view.setFixedDepth(toolpath::projectionDepth(run.extents));
    view.initialise(kWidth, kHeight);
    const nc::PathExtents& box = run.extents;
    view.setSceneBox(box.minX, box.maxX, box.minY, box.maxY, box.minZ, box.maxZ);
    view.setStandardView(controls::StandardView::Iso);
    view.zoomToFit();
    const float closeUpZoom = view.zoom() * c.closeUp;
    // dragZoom steps until the zoom reaches closeUp times the fitted zoom; a closeUp of 1 leaves
    // the fitted view, and both drawings use the final zoom.
    while (view.zoom() < closeUpZoom) {
        view.dragZoom(0, 0, true, false);
    }
    const toolpath::ViewSettings settings = colours();

    gl.begin(view, c.lineWidth);
    toolpath::PathDrawer drawer(circle());
    simulate::Matrix4 drawing = simulate::identityMatrix();
    const toolpath::PathScene scene{records, &settings, view.zoom(), view.modelView()};
    // The whole item range in one call, with the drawing matrix starting at identity like the
    // reference's transform.
    drawer.DrawToolPath(scene, 0, static_cast<std::uint32_t>(records.items.size()), {}, drawing);
    const QImage drawn = gl.colour();
    const std::vector<float> drawnDepth = gl.depth();
    // The drawer's GL resources are released while its context is still current, before the
    // reference drawing.
    drawer.Release();

    // begin clears colour and depth again, so the reference starts from the same empty picture.
    gl.begin(view, c.lineWidth);
    drawSegmentBySegment(records, settings, view.zoom(), view.modelView());
    const QImage expected = gl.colour();
    const std::vector<float> expectedDepth = gl.depth();

    int lit = 0;
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Alpha is masked off, so only non-black RGB counts as lit.
            lit += (expected.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
            if (drawn.pixel(x, y) != expected.pixel(x, y)) {
                // Only the first differing pixel is kept, for the failure message.
                if (differing++ == 0) {
                    first = {x, y};
                }
            }
        }
    }
    EXPECT_GT(lit, 500) << "the program should cover part of the picture";
    EXPECT_EQ(differing, 0) << "first at (" << first.x() << ", " << first.y() << "): drawn " << std::hex
                            << drawn.pixel(first) << ", segment by segment " << expected.pixel(first);
    // Depth must match exactly, float for float, not within a tolerance.
    EXPECT_TRUE(drawnDepth == expectedDepth) << "the depth buffers differ";
}

// 20000 lines fill more than one batch; line widths of 1, 2 and 4 and close-ups of up to 6 times
// the fitted zoom put segments partly outside the picture.
INSTANTIATE_TEST_SUITE_P(Programs, PathDrawerPixelsTest,
                         ::testing::Values(PictureCase{"FinishingPassBeyondOneBatch", finishingPass(20000), 2.0f, 1.0f},
                                           PictureCase{"FinishingPassOnePixel", finishingPass(3000), 1.0f, 1.0f},
                                           PictureCase{"FinishingPassWidestCloseUp", finishingPass(3000), 4.0f, 6.0f},
                                           PictureCase{"ScatteredArcs", scatteredArcs(3000), 2.0f, 1.0f},
                                           PictureCase{"ScatteredArcsOnePixelCloseUp", scatteredArcs(3000), 1.0f, 3.0f},
                                           PictureCase{"EveryKind", kEveryKind, 2.0f, 1.0f},
                                           PictureCase{"EveryKindOnePixel", kEveryKind, 1.0f, 1.0f},
                                           PictureCase{"EveryKindWidestCloseUp", kEveryKind, 4.0f, 2.5f}),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             // The case name becomes the test's name suffix.
                             return std::string(info.param.name);
                         });

}  // namespace
