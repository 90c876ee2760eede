// The loaded program drawn in the tool-path view, on the X display: each move in the
// colour of its kind under the program's transforms, the envelope box, the piece of the
// move a run stopped in, and the tool presented over the kept trace. Pixels are read
// back and compared with where the program puts its moves.
#include "program_fixture.h"

#include "app/frame/toolpath_view_install.h"

#include "controls/gl/view_state.h"
#include "docview/command_ids.h"
#include "modelgate/modelgate.h"
#include "nc/factory_controller.h"
#include "support/hang_bound.h"
#include "toolpath/ui/simu_view.h"

#include <QTest>

#include <GL/gl.h>

#include <array>
#include <string>

namespace doctest {
namespace {

using toolpath::MoveEnd;
using toolpath::SimuView;

// The factory colours: G0 red, G1 green, G2 azure, G3 magenta, other yellow, black ground.
constexpr QRgb kRapid = qRgb(255, 0, 0);
constexpr QRgb kFeed = qRgb(0, 255, 0);
constexpr QRgb kClockwise = qRgb(0, 128, 255);
constexpr QRgb kCounterClockwise = qRgb(255, 0, 255);
constexpr QRgb kOther = qRgb(255, 255, 0);
constexpr QRgb kBackground = qRgb(0, 0, 0);

// Two-pixel lines (LineWidth 1), no axes over the path.
constexpr std::string_view kSimulatorIni =
    "[Setting]\r\ncolG0=FF000000FF\r\ncolG1=00FF0000FF\r\ncolG2=0080FF007F\r\ncolG3=FF00FF00FE\r\n"
    "colOther=FFFF0000FE\r\ncolPreSel=FFFFFF00FD\r\ncolBG=0000000000\r\ncolPart=C0C0C00040\r\n"
    "bDisplayCoordinate=0\r\nbShortcutMenu=0\r\nbDisplayProgress=0\r\nLineWidth=1\r\n";

// Compares only the low 24 bits of each QRgb, that is red, green and blue. A pixel read back from
// the framebuffer therefore matches whatever its alpha is.
bool sameRgb(QRgb a, QRgb b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

// Searches the (2·radius+1)-pixel square centred on the point and skips pixels outside the image.
// The default radius 1 absorbs pixelOf's rounding and the line width; radius 0 tests the single
// pixel only.
bool colourNear(const QImage& image, QPoint at, QRgb colour, int radius = 1)
{
    for (int y = at.y() - radius; y <= at.y() + radius; ++y) {
        for (int x = at.x() - radius; x <= at.x() + radius; ++x) {
            if (image.rect().contains(x, y) && sameRgb(image.pixel(x, y), colour)) {
                return true;
            }
        }
    }
    return false;
}

// Only the background within radius of the point.
bool backgroundAround(const QImage& image, QPoint at, int radius = 2)
{
    // Points outside the image count as background, so a point off the picture passes. The default
    // radius 2 checks a 5×5 square.
    for (int y = at.y() - radius; y <= at.y() + radius; ++y) {
        for (int x = at.x() - radius; x <= at.x() + radius; ++x) {
            if (image.rect().contains(x, y) && !sameRgb(image.pixel(x, y), kBackground)) {
                return false;
            }
        }
    }
    return true;
}

// The pixels that are not background, as a mask.
QImage drawnMask(const QImage& image)
{
    // A one-bit image with 1 where anything but the background was drawn. Two masks compare equal
    // when the same pixels are drawn, whatever their colours.
    QImage mask(image.size(), QImage::Format_Mono);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            mask.setPixel(x, y, sameRgb(image.pixel(x, y), kBackground) ? 0 : 1);
        }
    }
    return mask;
}

// load must come first: it writes the configuration, starts the program, installs the view and
// opens the first document. Every helper then works on the SimuView it returned; open may add more
// documents afterwards.
struct ToolpathDrawingTest : ProgramTest {
    // Returns null when start, the document's frame, the StartSimulation command or the view's
    // exposure fails, so each test begins with ASSERT_NE on the result.
    SimuView* load(std::string_view program)
    {
        // The factory controller (its rotation G68, its cycles); programs start with "%".
        const std::string controller = appFolder.write("Controller/Fanuc.ctl", nc::FactoryControllerFile()).string();
        // The simulator settings are kSimulatorIni followed by a [MachAndController] section whose
        // configuration key holds the path of the controller file written just above.
        appFolder.write("Config/Simulator.ini",
                        std::string(kSimulatorIni) + "[MachAndController]\r\nconfiguration=" + controller + "\r\n");
        if (!start("ConfirmWhenCloseDoc=0\r\n")) {
            return nullptr;
        }
        quorel::InstallToolpathView(*documents, app());
        // A fixed main-frame size keeps the client area, and with it every pixel position the
        // tests compute, the same from run to run.
        app().MainFrame()->resize(1000, 700);
        QApplication::setActiveWindow(app().MainFrame());
        return open("drawn.nc", program);
    }
    // A further program in a window of its own.
    SimuView* open(std::string_view name, std::string_view program)
    {
        // The body is wrapped between two "%" lines.
        app().OpenDocumentByName(file(name, "%\r\n" + std::string(program) + "%\r\n"));
        quorel::CChildFrame* frame = documents->ActiveFrame();
        if (frame == nullptr) {
            return nullptr;
        }
        // The new frame is made the active subwindow before the command is executed, so
        // StartSimulation runs with this document's window active.
        app().MainFrame()->MdiArea()->setActiveSubWindow(frame);
        if (!app().MainFrame()->Commands().execute(cmd::StartSimulation)) {
            return nullptr;
        }
        // The cast gives null when the frame's tool-path view is not a SimuView.
        auto* view = dynamic_cast<SimuView*>(frame->ToolpathView());
        // Waits at most kHangBoundMs for the view to be exposed; an unexposed view would give no
        // framebuffer to read.
        if (view == nullptr || !QTest::qWaitForWindowExposed(view, testsupport::kHangBoundMs)) {
            return nullptr;
        }
        settle();
        return view;
    }
    static void settle()
    {
        // Five passes of event processing, each bounded to 20 ms, let queued repaints and posted
        // events run before a picture is read.
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    // With QUOREL_SCREENSHOT set, the picture is kept as <prefix>-<name>.png.
    static void keep(const QImage& image, const char* name)
    {
        // Nothing is saved when the variable is unset or empty; otherwise the file is the
        // variable's value, a dash, the name and ".png".
        if (!qEnvironmentVariableIsEmpty("QUOREL_SCREENSHOT")) {
            image.save(qEnvironmentVariable("QUOREL_SCREENSHOT") + '-' + QLatin1String(name) + ".png");
        }
    }
    static void look(SimuView* view, controls::StandardView standard)
    {
        // The fit runs after the standard view is chosen, so the whole path fills the view from
        // that direction; pixelOf must be called after look so it uses the fitted state.
        view->OnStandardView(standard);
        view->OnFit();
        settle();
    }
    // Where a model point shows in the view's client area.
    static QPoint pixelOf(const SimuView& view, float x, float y, float z)
    {
        // A copy of the view state converts the point in place into eye coordinates. The result is
        // then moved to the client-area centre with y flipped, because image rows grow downwards.
        // For example, eye (0, 0) lands at (width/2, height/2), and eye y 10 lands 10 rows above
        // the centre.
        const controls::ViewState state = view.Viewport().View();
        state.modelToEye(x, y, z);
        return QPointF(x + state.clientWidth() / 2, state.clientHeight() / 2 - y).toPoint();
    }
    // The index of the first item of the kind (the item count when there is none).
    static std::uint32_t firstOfKind(const SimuView& view, std::int32_t kind, std::uint32_t from = 0)
    {
        // A linear scan starting at from; when nothing matches it returns items.size(), which
        // callers check with ASSERT_LT before using the index.
        const nc::PathRecordsView records = view.Records();
        std::uint32_t i = from;
        while (i < records.items.size() && records.items[i].kind != kind) {
            ++i;
        }
        return i;
    }
    static std::string kinds(const SimuView& view)
    {
        // The kinds are space-separated, and the string serves only as a failure message.
        std::string text;
        for (const nc::PathItem& item : view.Records().items) {
            text += std::to_string(item.kind) + ' ';
        }
        return text;
    }
    // The settings' tool as another kind, in a flat colour.
    static toolpath::ViewSettings toolOfKind(const SimuView& view, int kind, toolpath::ColourF4 colour)
    {
        // Both drawingToolKind and tool.kind are set, and the shank and holder are both hidden and
        // undefined, so only the bare tool is drawn. The length 20 is what the line tool is
        // measured against.
        toolpath::ViewSettings settings = view.Settings();
        settings.drawingToolKind = kind;
        settings.tool.kind = kind;
        settings.toolLight = colour;
        settings.toolLength = 20.0f;
        settings.shankShown = settings.holderShown = false;
        settings.tool.shankDefined = settings.tool.holderDefined = 0;
        return settings;
    }
};

// Rapid up the y axis, a feed across, a clockwise and a counter-clockwise quarter, then a
// drilling cycle at (100, 40).
constexpr std::string_view kEveryKind =
    "G90 G17 G0 X0 Y0 Z0\r\n"
    "G0 X0 Y40\r\n"
    "G1 X40 Y40 F100\r\n"
    "G2 X60 Y20 I0 J-20\r\n"
    "G3 X80 Y40 I0 J20\r\n"
    "G0 X100 Y40 Z10\r\n"
    "G98 G81 X100 Y40 Z-20 R2 F50\r\n"
    "G80\r\n"
    "M30\r\n";

TEST_F(ToolpathDrawingTest, EveryMoveKindShowsItsColourOnTheMove)
{
    // The range shows every item at first.
    SimuView* view = load(kEveryKind);
    ASSERT_NE(view, nullptr);
    view->SetShowEnvelope(false);  // its edges run along some of the moves, nearer the eye
    look(view, controls::StandardView::Top);
    const QImage top = view->grabFramebuffer();
    keep(top, "every-kind");
    // 20·cos 45° ≈ 14.14: the offset from an arc's centre to the middle of a radius-20 quarter.
    // The clockwise arc from (40, 40) to (60, 20) has centre (40, 20) and midpoint (54.14, 34.14).
    // The counter-clockwise one from (60, 20) to (80, 40) has centre (60, 40) and midpoint (74.14,
    // 25.86).
    const float diagonal = 20.0f * 0.70710678f;
    // Each point checked is the middle of its move: the rapid from (0, 0) to (0, 40) passes (0,
    // 20), and the feed from (0, 40) to (40, 40) passes (20, 40).
    EXPECT_TRUE(colourNear(top, pixelOf(*view, 0, 20, 0), kRapid)) << kinds(*view);
    EXPECT_TRUE(colourNear(top, pixelOf(*view, 20, 40, 0), kFeed));
    EXPECT_TRUE(colourNear(top, pixelOf(*view, 40 + diagonal, 20 + diagonal, 0), kClockwise));
    EXPECT_TRUE(colourNear(top, pixelOf(*view, 60 + diagonal, 40 - diagonal, 0), kCounterClockwise));
    // Inside the quarters, where neither arc runs.
    EXPECT_TRUE(backgroundAround(top, pixelOf(*view, 45, 25, 0)));

    // The cycle's feed leg, seen from the front with the range ending on it (the retract
    // runs back over it).
    const std::uint32_t leg = firstOfKind(*view, nc::kItemCycleFeed);
    // The feed leg must exist before it is used as a range end.
    ASSERT_LT(leg, view->Records().items.size()) << kinds(*view);
    // The range end is one past the leg, so the leg is the last item drawn.
    view->SetShownRange(0, leg + 1);
    look(view, controls::StandardView::Front);
    const QImage front = view->grabFramebuffer();
    keep(front, "cycle-front");
    // Seen from the front, x runs across and z runs up. The leg goes from R2 down to Z-20 at x
    // 100, and z -10 lies between those ends; cycle items take the "other" colour.
    EXPECT_TRUE(colourNear(front, pixelOf(*view, 100, 40, -10), kOther));
}

// A feed before any rotation, then the coordinate system turned 90° about the origin and a
// feed along its y axis, which lands on the world's -x axis.
constexpr std::string_view kRotated =
    "G90 G17 G0 X0 Y-20 Z0\r\n"
    "G1 X40 Y-20 F100\r\n"
    "G68 X0 Y0 R90\r\n"
    "G0 X0 Y0\r\n"
    "G1 X0 Y30\r\n"
    "G69\r\n"
    "M30\r\n";

TEST_F(ToolpathDrawingTest, ATransformChangeDrawsTheLaterMovesRotatedAndTheEarlierOnesUntransformed)
{
    SimuView* view = load(kRotated);
    ASSERT_NE(view, nullptr);
    // The rotation must have been recorded as an item of its own, or the test would not exercise
    // it.
    ASSERT_LT(firstOfKind(*view, nc::kItemTransformChange), view->Records().items.size()) << kinds(*view);
    look(view, controls::StandardView::Top);
    const QImage top = view->grabFramebuffer();
    keep(top, "rotated");
    // The unrotated feed from (0, -20) to (40, -20) has its middle at (20, -20).
    EXPECT_TRUE(colourNear(top, pixelOf(*view, 20, -20, 0), kFeed)) << "before the rotation, as programmed";
    // Program (0, 30), turned 90° about the origin, is world (-30, 0), so the feed from the origin
    // is centred at (-15, 0).
    EXPECT_TRUE(colourNear(top, pixelOf(*view, -15, 0, 0), kFeed)) << "turned onto -x";
    EXPECT_TRUE(backgroundAround(top, pixelOf(*view, 0, 15, 0))) << "not where it would be unturned";
}

TEST_F(ToolpathDrawingTest, AProgramEndInTheShownRangeEndsTheDrawingThere)
{
    // The G1 after M30 goes from (40, 0) to (20, 30).
    SimuView* view = load("G90 G17 G0 X0 Y0 Z0\r\nG1 X40 Y0 F100\r\nM30\r\nG1 X20 Y30\r\n");
    ASSERT_NE(view, nullptr);
    const std::uint32_t end = firstOfKind(*view, nc::kItemProgramEnd);
    // At least one item must follow the end, or there would be nothing for the end to cut off.
    ASSERT_LT(end + 1, view->Records().items.size()) << kinds(*view);
    // The shown range covers every item, so anything missing after the end is left out because of
    // the end, not because of the range.
    ASSERT_EQ(view->ShownTo(), view->Records().items.size());
    look(view, controls::StandardView::Top);
    const QImage ended = view->grabFramebuffer();
    keep(ended, "program-end");
    EXPECT_TRUE(colourNear(ended, pixelOf(*view, 20, 0, 0), kFeed)) << "before the end";
    // (30, 15) is the middle of the move after M30.
    EXPECT_TRUE(backgroundAround(ended, pixelOf(*view, 30, 15, 0))) << "after the end";
}

TEST_F(ToolpathDrawingTest, AToolChangeLeavesNoMark)
{
    SimuView* view = load("G90 G17 G0 X0 Y0 Z0\r\nG1 X40 Y0 F100\r\nT2 M6\r\nG1 X40 Y30\r\nM30\r\n");
    ASSERT_NE(view, nullptr);
    const std::uint32_t change = firstOfKind(*view, nc::kItemToolChange);
    ASSERT_LT(change, view->Records().items.size()) << kinds(*view);
    // The view is fitted once before the two grabs, so only the range differs between them.
    look(view, controls::StandardView::Top);
    // The range stops just before the tool change.
    view->SetShownRange(0, change);
    settle();
    const QImage before = view->grabFramebuffer();
    EXPECT_TRUE(colourNear(before, pixelOf(*view, 20, 0, 0), kFeed));
    // The range now includes the change but not the G1 after it. An identical picture means the
    // change item draws nothing.
    view->SetShownRange(0, change + 1);
    settle();
    EXPECT_EQ(view->grabFramebuffer(), before);
}

// The G2 from (20, 0) to (0, 20) about the origin passes (0, -20) and (-20, 0). The G3 back
// returns over the same three quarters the other way.
TEST_F(ToolpathDrawingTest, AClockwiseArcAndTheCounterClockwiseArcBackThroughTheSamePointsGiveTheSamePixels)
{
    // Three quarters about the origin between (20, 0) and (0, 20), once each way.
    SimuView* view = load("G90 G17 G0 X20 Y0 Z0\r\nG2 X0 Y20 I-20 J0 F100\r\nG3 X20 Y0 I0 J-20\r\nM30\r\n");
    ASSERT_NE(view, nullptr);
    look(view, controls::StandardView::Top);
    QImage masks[2];
    int i = 0;
    for (const std::int32_t kind : {nc::kItemCwArc, nc::kItemCcwArc}) {
        const std::uint32_t arc = firstOfKind(*view, kind);
        ASSERT_LT(arc, view->Records().items.size()) << kinds(*view);
        // Each pass shows one arc only.
        view->SetShownRange(arc, arc + 1);
        settle();
        const QImage image = view->grabFramebuffer();
        keep(image, i == 0 ? "cw" : "ccw");
        // (-20, 0) lies on both arcs.
        EXPECT_TRUE(colourNear(image, pixelOf(*view, -20, 0, 0), i == 0 ? kClockwise : kCounterClockwise));
        // (14, 14) lies on the quarter between (20, 0) and (0, 20) that neither arc sweeps, about
        // 19.8 from the origin.
        EXPECT_TRUE(backgroundAround(image, pixelOf(*view, 14, 14, 0))) << "the quarter not swept";
        masks[i++] = drawnMask(image);
    }
    // The masks ignore colour, so equal masks mean both directions light exactly the same pixels.
    EXPECT_EQ(masks[0], masks[1]);
}

TEST_F(ToolpathDrawingTest, TheEnvelopeIsDrawnAtItsCornersOnlyWhileShownAndWithItems)
{
    SimuView* view = load("G90 G17 G0 X0 Y0 Z0\r\nG1 X40 Y30 Z-5 F100\r\nM30\r\n");
    ASSERT_NE(view, nullptr);
    look(view, controls::StandardView::Top);
    // Both 128 and 127 are accepted for the envelope's middle component, allowing for rounding.
    const QRgb envelope = qRgb(255, 128, 255);
    const QRgb envelopeLow = qRgb(255, 127, 255);
    const auto envelopeAt = [&](const QImage& image, float x, float y) {
        const QPoint at = pixelOf(*view, x, y, 0);
        return colourNear(image, at, envelope) || colourNear(image, at, envelopeLow);
    };
    EXPECT_TRUE(view->EnvelopeShown());
    const QImage shown = view->grabFramebuffer();
    // The feed from (0, 0, 0) to (40, 30, -5) gives a box of x 0..40 and y 0..30. The corners (40,
    // 0) and (0, 30) lie off the feed, so colour there comes from the box.
    EXPECT_TRUE(envelopeAt(shown, 40, 0));
    EXPECT_TRUE(envelopeAt(shown, 0, 30));
    EXPECT_TRUE(envelopeAt(shown, 20, 0)) << "along its edge";
    view->SetShowEnvelope(false);
    settle();
    const QImage hidden = view->grabFramebuffer();
    EXPECT_FALSE(envelopeAt(hidden, 40, 0));
    EXPECT_FALSE(envelopeAt(hidden, 0, 30));

    // A program of tool changes alone records no drawable items, although the envelope stays
    // switched on.
    SimuView* none = open("tools.nc", "T1 M6\r\nT2 M6\r\nM30\r\n");
    ASSERT_NE(none, nullptr);
    ASSERT_EQ(none->Counts().items, 0);
    EXPECT_TRUE(none->EnvelopeShown());
    const QImage empty = none->grabFramebuffer();
    // Every third pixel in each direction is sampled; any drawn box edge or corner would have to
    // fall among them.
    for (int y = 0; y < empty.height(); y += 3) {
        for (int x = 0; x < empty.width(); x += 3) {
            ASSERT_TRUE(sameRgb(empty.pixel(x, y), kBackground)) << x << ',' << y;
        }
    }
}

TEST_F(ToolpathDrawingTest, TheEdgeStopsMoveOutsideTheRangeIsDrawnToTheStopPointOnly)
{
    // A rapid from (0, 5) to (0, 0), then a feed from (0, 0) to (10, 0).
    SimuView* view = load("G90 G17 G0 X0 Y5 Z0\r\nG0 X0 Y0\r\nG1 X10 Y0 F100\r\nM30\r\n");
    ASSERT_NE(view, nullptr);
    const std::uint32_t feed = firstOfKind(*view, nc::kItemFeed);
    ASSERT_LT(feed, view->Records().items.size()) << kinds(*view);
    view->SetShowEnvelope(false);  // its edge runs along the feed
    look(view, controls::StandardView::Top);
    // The range ends before the feed, so only the edge stop can draw any part of the feed.
    view->SetShownRange(0, feed);
    // The stop point (6, 0, 0) lies on the feed, at item index feed.
    view->SetEdgeStop({{6, 0, 0}, feed, true});
    settle();
    const QImage image = view->grabFramebuffer();
    keep(image, "edge-stop");
    // Points at x 3 and 5.5, both before the stop point, must show the feed's colour.
    EXPECT_TRUE(colourNear(image, pixelOf(*view, 3, 0, 0), kFeed));
    EXPECT_TRUE(colourNear(image, pixelOf(*view, 5.5f, 0, 0), kFeed));
    // Radius 0 checks the one pixel at x 7, just past the stop, so the line's width near 6 cannot
    // make it pass.
    EXPECT_FALSE(colourNear(image, pixelOf(*view, 7, 0, 0), kFeed, 0));
    EXPECT_TRUE(backgroundAround(image, pixelOf(*view, 8.5f, 0, 0), 1)) << "beyond the stop point";
}

TEST_F(ToolpathDrawingTest, PresentingTheToolDrawsItOverTheKeptTraceWhichStaysAsItWas)
{
    SimuView* view = load(kEveryKind);
    ASSERT_NE(view, nullptr);
    look(view, controls::StandardView::Top);
    const QRgb white = qRgb(255, 255, 255);
    // The flat white colour {1, 1, 1, 0} makes the point tool the only white in a picture whose
    // moves are red, green, azure, magenta and yellow.
    ASSERT_TRUE(view->SetTool(toolOfKind(*view, tools::kind::Point, {1, 1, 1, 0})));
    view->SetToolShown(true);
    settle();
    // The trace is captured once the tool is shown but before it is presented, so later
    // comparisons show that presenting changes only the framebuffer.
    const QImage traceBefore = view->TraceImage();
    ASSERT_FALSE(traceBefore.isNull());

    const simulate::Point3f p{20, 30, 0};
    const simulate::Point3f p2{70, 10, 0};
    view->PresentTool(p.x, p.y, p.z);
    settle();
    const QImage atP = view->grabFramebuffer();
    keep(atP, "point-tool");
    // The cross's arms end 5 pixels out on the diagonals.
    const QPoint centre = pixelOf(*view, p.x, p.y, p.z);
    EXPECT_TRUE(colourNear(atP, centre, white));
    // (4, 4) and (-4, 4) with radius 1 reach the arm ends 5 pixels out on the diagonals.
    EXPECT_TRUE(colourNear(atP, centre + QPoint(4, 4), white));
    EXPECT_TRUE(colourNear(atP, centre + QPoint(-4, 4), white));
    EXPECT_EQ(view->TraceImage(), traceBefore) << "the trace holds no tool";
    // Presenting the tool is expected to leave the frame counter at 0.
    EXPECT_EQ(view->FrameCounter(), 0);

    view->PresentTool(p2.x, p2.y, p2.z);
    settle();
    const QImage atP2 = view->grabFramebuffer();
    keep(atP2, "point-tool-moved");
    EXPECT_TRUE(colourNear(atP2, pixelOf(*view, p2.x, p2.y, p2.z), white));
    // A radius of 6 covers the whole of the old cross, whose arms reach 5 pixels.
    EXPECT_TRUE(backgroundAround(atP2, centre, 6)) << "gone from p";
    EXPECT_EQ(view->TraceImage(), traceBefore);
}

TEST_F(ToolpathDrawingTest, APointToolIsATenPixelCrossAtEveryZoomAndALineToolRunsUpItsLength)
{
    SimuView* view = load(kEveryKind);
    ASSERT_NE(view, nullptr);
    look(view, controls::StandardView::Top);
    const QRgb white = qRgb(255, 255, 255);
    ASSERT_TRUE(view->SetTool(toolOfKind(*view, tools::kind::Point, {1, 1, 1, 0})));
    view->SetToolShown(true);
    view->PresentTool(20, 20, 0);
    settle();
    const auto crossArea = [&] {
        // A default QRect starts empty, and uniting it with each white pixel leaves the bounding
        // box of all of them.
        QRect area;
        const QImage image = view->grabFramebuffer();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (sameRgb(image.pixel(x, y), white)) {
                    area |= QRect(x, y, 1, 1);
                }
            }
        }
        return area;
    };
    const QRect fitted = crossArea();
    // 10 across, widened by the 3-pixel pen along one direction of the diagonal.
    EXPECT_GE(fitted.width(), 10);
    EXPECT_LE(fitted.width(), 13);
    EXPECT_GE(fitted.height(), 10);
    EXPECT_LE(fitted.height(), 13);
    // Five wheel steps of 120, one standard notch each, zoom in about the client point (0, 0).
    for (int step = 0; step < 5; ++step) {
        view->Viewport().ChangeView([](controls::ViewState& state) { state.wheelZoom(0, 0, 120); });
    }
    view->InvalidateTrace();
    settle();
    const QRect zoomed = crossArea();
    // A tolerance of one pixel allows for rasterising the diagonals.
    EXPECT_NEAR(zoomed.width(), fitted.width(), 1) << "the same at another zoom";
    EXPECT_NEAR(zoomed.height(), fitted.height(), 1) << "the same at another zoom";

    // A line tool from the point up +z by its length (20), seen from the front.
    ASSERT_TRUE(view->SetTool(toolOfKind(*view, tools::kind::Line, {1, 1, 1, 0})));
    look(view, controls::StandardView::Front);
    view->PresentTool(20, 40, 0);
    settle();
    const QImage front = view->grabFramebuffer();
    // The line runs from (20, 40, 0) up +z to z 20, so z 10 and z 19 lie on it, while z 23 with
    // radius 1 stays clear of its end.
    EXPECT_TRUE(colourNear(front, pixelOf(*view, 20, 40, 10), white));
    EXPECT_TRUE(colourNear(front, pixelOf(*view, 20, 40, 19), white));
    EXPECT_FALSE(colourNear(front, pixelOf(*view, 20, 40, 23), white, 1)) << "no further than its length";
}

TEST_F(ToolpathDrawingTest, TheToolAtAMoveIsAtALineOrArcEndAndNowhereForOtherItems)
{
    SimuView* view = load("G90 G17 G0 X0 Y0 Z0\r\nG1 X40 Y0 F100\r\nT2 M6\r\nG2 X0 Y40 I-40 J0\r\n"
                          "G68 X0 Y0 R0\r\nG1 X0 Y50\r\nG69\r\nM30\r\n");
    ASSERT_NE(view, nullptr);
    const std::uint32_t arc = firstOfKind(*view, nc::kItemCwArc);
    ASSERT_LT(arc, view->Records().items.size()) << kinds(*view);
    // A kind is checked only when the program produced it; each check covers both ends of the
    // move.
    for (const std::int32_t kind : {nc::kItemToolChange, nc::kItemProgramEnd, nc::kItemTransformChange}) {
        const std::uint32_t item = firstOfKind(*view, kind);
        if (item < view->Records().items.size()) {
            EXPECT_FALSE(view->PresentToolAtMove(item, MoveEnd::End)) << "kind " << kind;
            EXPECT_FALSE(view->PresentToolAtMove(item, MoveEnd::Start)) << "kind " << kind;
        }
    }
    // One past the last item is refused as well.
    EXPECT_FALSE(view->PresentToolAtMove(static_cast<std::uint32_t>(view->Records().items.size()), MoveEnd::End));

    const QRgb white = qRgb(255, 255, 255);
    ASSERT_TRUE(view->SetTool(toolOfKind(*view, tools::kind::Point, {1, 1, 1, 0})));
    view->SetToolShown(true);
    look(view, controls::StandardView::Top);
    // The G2 from (40, 0) with I-40 has its centre at the origin, so its end is (0, 40, 0).
    ASSERT_TRUE(view->PresentToolAtMove(arc, MoveEnd::End));
    settle();
    EXPECT_EQ(view->ToolPosition(), (simulate::Point3f{0, 40, 0}));
    // The test checks a cross arm rather than the centre pixel.
    EXPECT_TRUE(colourNear(view->grabFramebuffer(), pixelOf(*view, 0, 40, 0) + QPoint(4, 4), white));
}

// A wireframe flat mill with shank and holder in flat colours.
toolpath::ViewSettings solidTool(const SimuView& view)
{
    // display 0 on each part draws wireframe, and each part has a flat colour of its own.
    toolpath::ViewSettings settings = view.Settings();
    tools::ToolRecord& tool = settings.tool;
    tool.kind = tools::kind::Cylinder;
    tool.toolDims = {"10", "", "", "20"};
    tool.display = 0;
    tool.shankDefined = 1;
    tool.shankDisplay = 0;
    tool.shankColour = tools::rgb(0, 0, 255);
    tool.shankDims = {"14", "10", "2", "10"};
    tool.holderDefined = 1;
    tool.holderDisplay = 0;
    tool.holderColour = tools::rgb(255, 0, 0);
    tool.holderDims = {"30", "30", "1", "15"};
    settings.drawingToolKind = tools::kind::Cylinder;
    settings.toolLight = {0.5f, 0.5f, 0.5f, 0};
    settings.shankShown = settings.holderShown = true;
    return settings;
}

TEST_F(ToolpathDrawingTest, SolidsSeenWithTheirAxisPointingAwayAreDrawnHolderFirstAndTransparencyBlends)
{
    SimuView* view = load(kEveryKind);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SetTool(solidTool(*view)));
    view->SetToolTransparent(false);
    view->SetToolShown(true);
    view->PresentTool(20, 20, 0);
    look(view, controls::StandardView::Bottom);
    // The grab forces a render, and LastOrder reports the order that render used.
    view->grabFramebuffer();
    using enum toolpath::ToolSolid;
    // From the bottom the tool's axis points away, so the holder, the part farthest from the eye,
    // is drawn first.
    const toolpath::ToolSolidOrder away = view->Tool().LastOrder();
    ASSERT_EQ(away.count, 3u);
    EXPECT_EQ(away.solids, (std::array{Holder, Shank, Tool}));
    EXPECT_FALSE(away.blend);

    look(view, controls::StandardView::Top);
    view->grabFramebuffer();
    // From the top the order is reversed.
    EXPECT_EQ(view->Tool().LastOrder().solids, (std::array{Tool, Shank, Holder}));

    // From the front the tool's outline (grey, flat) shows; blended over black it darkens.
    look(view, controls::StandardView::Front);
    const QPoint side = pixelOf(*view, 20 + 5, 20, 10);  // on the mill's right outline
    const auto greyNear = [&](const QImage& image, int level) {
        return colourNear(image, side, qRgb(level, level, level), 2);
    };
    const QImage opaque = view->grabFramebuffer();
    // A flat light of 0.5 gives grey 128 or 127.
    EXPECT_TRUE(greyNear(opaque, 128) || greyNear(opaque, 127));
    view->SetToolTransparent(true);
    settle();
    const QImage blended = view->grabFramebuffer();
    EXPECT_TRUE(view->Tool().LastOrder().blend);
    EXPECT_FALSE(greyNear(blended, 128) || greyNear(blended, 127));
    // Blended over the black background, the grey roughly halves, so 63 to 65 is accepted.
    EXPECT_TRUE(greyNear(blended, 64) || greyNear(blended, 63) || greyNear(blended, 65));
}

TEST_F(ToolpathDrawingTest, TheFittedIsometricPathShowsThePartAndTheShadedToolAtItsPosition)
{
    SimuView* view = load(kEveryKind);
    ASSERT_NE(view, nullptr);
    // The part is two triangles forming the rectangle x -10..110, y -10..50 at z -25, lying under
    // the whole path.
    QLTriangles* part = activeDocument()->GetPartTriangles();
    const float a[3] = {-10, -10, -25}, b[3] = {110, -10, -25}, c[3] = {110, 50, -25}, d[3] = {-10, 50, -25};
    ASSERT_TRUE(part->AddTriangle(a, b, c));
    ASSERT_TRUE(part->AddTriangle(a, c, d));
    // The view is updated after the triangles are added to the document's part, then the part is
    // shown.
    view->UpdatePart();
    view->ShowPart(true);
    toolpath::ViewSettings tool = solidTool(*view);
    // display 1 on each part switches all three from wireframe to shaded.
    tool.tool.display = tool.tool.shankDisplay = tool.tool.holderDisplay = 1;
    tool.toolLight = {0.9f, 0.8f, 0.1f, 0};
    ASSERT_TRUE(view->SetTool(tool));
    view->SetToolTransparent(false);
    view->SetToolShown(true);
    // The counter-clockwise arc ends at (80, 40, 0), so the tool stands over that point.
    ASSERT_TRUE(view->PresentToolAtMove(firstOfKind(*view, nc::kItemCcwArc), MoveEnd::End));
    look(view, controls::StandardView::Iso);
    const QImage iso = view->grabFramebuffer();
    keep(iso, "iso-part-tool");
    // The tool stands over the arc's end; the part lies under the path.
    const QPoint toolAt = pixelOf(*view, 80, 40, 10);
    EXPECT_FALSE(sameRgb(iso.pixel(toolAt), kBackground));
    // (100, -5) lies on the part but away from every move, so only the part can colour it.
    EXPECT_FALSE(sameRgb(iso.pixel(pixelOf(*view, 100, -5, -25)), kBackground)) << "the part";
    EXPECT_TRUE(colourNear(iso, pixelOf(*view, 20, 40, 0), kFeed));
}

TEST_F(ToolpathDrawingTest, ARotaryTableTurnsThePartInEachFrameAndRtcpNeverDoes)
{
    SimuView* view = load("G90 G17 G0 X0 Y0 Z0\r\nG1 X40 Y0 F100\r\nM30\r\n");
    ASSERT_NE(view, nullptr);
    // A flat square part at x 10..30, y -40..-20, z 0.
    QLTriangles* part = activeDocument()->GetPartTriangles();
    const float a[3] = {10, -40, 0}, b[3] = {30, -40, 0}, c[3] = {30, -20, 0}, d[3] = {10, -20, 0};
    ASSERT_TRUE(part->AddTriangle(a, b, c));
    ASSERT_TRUE(part->AddTriangle(a, c, d));
    view->UpdatePart();
    view->ShowPart(true);
    look(view, controls::StandardView::Top);
    const auto partAt = [&](const QImage& image, float x, float y) {
        return !sameRgb(image.pixel(pixelOf(*view, x, y, 0)), kBackground);
    };
    const QImage still = view->grabFramebuffer();
    ASSERT_TRUE(partAt(still, 20, -30));

    // A 4th axis along z through the origin, at 180°: the part comes to x -30..-10, y 20..40.
    toolpath::RotaryAxes table;
    // machineKind 2 with its fourth axis along z through the origin is the configuration the test
    // treats as a rotary table.
    table.machineKind = 2;
    table.axis4Direction = {0, 0, 1};
    table.angle4 = 180;
    view->SetRotaryAxes(table);
    settle();
    const QImage turned = view->grabFramebuffer();
    EXPECT_FALSE(partAt(turned, 20, -30));
    EXPECT_TRUE(partAt(turned, -20, 30));
    // The part is absent from the kept trace, so the trace keeps only the path.
    EXPECT_TRUE(sameRgb(view->TraceImage().pixel(pixelOf(*view, 20, -30, 0)), kBackground))
        << "a turning part is not kept in the trace";
    // Each frame draws it at the angle in force.
    view->PresentToolMultiAxis(0, 0, 0, 90, 0);
    settle();
    EXPECT_TRUE(partAt(view->grabFramebuffer(), 30, 20));

    // With rtcp set on the same table, the part is drawn where it lies, however the table is
    // turned.
    table.rtcp = true;
    view->SetRotaryAxes(table);
    settle();
    EXPECT_TRUE(partAt(view->grabFramebuffer(), 20, -30)) << "RTCP: the part stays";
}

}  // namespace
}  // namespace doctest
