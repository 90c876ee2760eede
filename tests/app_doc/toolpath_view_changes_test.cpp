// Turning, moving and scaling the tool-path view in the program window, on the X display:
// the view-change commands, the Control drags and the mouse modes, the wheel, the zoom
// window's band and the axes in the lower-left corner, read back as view state and pixels.
#include "program_fixture.h"

#include "app/frame/toolpath_view_install.h"

#include "docview/command_ids.h"
#include "docview/simulation_messages.h"
#include "platform/ini_file.h"
#include "support/hang_bound.h"
#include "toolpath/ui/simu_view.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <atomic>
#include <chrono>
#include <thread>

namespace doctest {
namespace {

using controls::ViewState;
using toolpath::SimuView;
using toolpath::ViewMouse;

// The twelve view commands that the first test checks both ways: disabled after a click in the
// editor, and enabled after a press in the view.
constexpr int kViewCommands[] = {cmd::ViewTop,    cmd::ViewFront,  cmd::ViewLeft,  cmd::ViewRight,
                                 cmd::ViewIso,    cmd::ViewBottom, cmd::ViewBack,  cmd::ZoomFit,
                                 cmd::RotateMode, cmd::PanMode,    cmd::ZoomMode,  cmd::ZoomWindow};

// Builds the simulator settings text, with lines ending in CR LF. It sets the background to 10,
// 20, 30 as an encoded struct, turns the shortcut menu on and turns the corner axes on or off as
// asked.
std::string simulatorIni(bool showAxes)
{
    const std::array<std::uint8_t, 4> background{10, 20, 30, 0};
    return "[Setting]\r\ncolBG=" + platform::encodeStruct(background) + "\r\nbShortcutMenu=1\r\nbDisplayCoordinate=" +
           (showAxes ? "1" : "0") + "\r\n";
}

struct ToolpathViewChangesTest : ProgramTest {
    // Writes the settings, starts the program without a close confirmation, installs the tool-path
    // view and opens a two-move program. It then starts that program's simulation and waits for
    // the view to be exposed. It returns null at the first step that fails, so each test can end
    // with a single ASSERT_NE.
    SimuView* startView(bool showAxes = true)
    {
        appFolder.write("Config/Simulator.ini", simulatorIni(showAxes));
        if (!start("ConfirmWhenCloseDoc=0\r\n")) {
            return nullptr;
        }
        quorel::InstallToolpathView(*documents, app());
        app().MainFrame()->resize(1000, 700);
        QApplication::setActiveWindow(app().MainFrame());
        app().OpenDocumentByName(file("v.nc", "G0 X0 Y0 Z10\r\nG1 X50 F100\r\nM30\r\n"));
        quorel::CChildFrame* frame = documents->ActiveFrame();
        if (frame == nullptr || !table().execute(cmd::StartSimulation)) {
            return nullptr;
        }
        // The view is reached through the frame's tool-path slot, and the dynamic_cast gives null
        // when that slot holds no SimuView.
        auto* view = dynamic_cast<SimuView*>(frame->ToolpathView());
        if (view == nullptr || !QTest::qWaitForWindowExposed(view, testsupport::kHangBoundMs)) {
            return nullptr;
        }
        settle();
        return view;
    }
    quorel::CommandTable& table() { return app().MainFrame()->Commands(); }
    // updateStates runs before the query so that the answer reflects the focus and view as they
    // are now, not as they were at an earlier refresh.
    bool enabled(int id)
    {
        table().updateStates();
        return table().action(id)->isEnabled();
    }
    bool run(int id) { return table().execute(id); }
    // Runs five rounds of event processing, each capped at 20 ms, so about 100 ms at most. This
    // lets queued repaints, focus changes and posted events run before a test reads state or
    // pixels.
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    // The model point under a client point, and where that model point is now.
    static std::array<float, 3> modelUnder(const SimuView& view, QPoint at)
    {
        // The state is copied, so the conversion cannot disturb the view. The client point is
        // first made relative to the centre and then carried back into model space.
        ViewState state = view.Viewport().View();
        float x = 0, y = 0, z = 0;
        state.windowToCentred(at.x(), at.y(), x, y);
        state.eyeToModel(x, y, z);
        return {x, y, z};
    }
    // The inverse of modelUnder. The pan and zoom tests take a model point before a change and
    // check where this puts it afterwards. With a client of W by H, eye (0, 0) lands at (W/2,
    // H/2), and eye y = 10 lands at H/2 − 10, because client y grows downwards.
    static QPointF clientOf(const SimuView& view, const std::array<float, 3>& model)
    {
        const ViewState state = view.Viewport().View();
        float x = model[0], y = model[1], z = model[2];
        state.modelToEye(x, y, z);
        return {x + state.clientWidth() / 2, state.clientHeight() / 2 - y};
    }
    static void move(SimuView* view, QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseEvent(QTest::MouseMove, view, Qt::NoButton, modifiers, at);
    }
    // A move with no button held, as the pointer gives it to a view that tracks the mouse.
    static void hover(SimuView* view, QPoint at)
    {
        // Built by hand with no button and none held, sent at once, and followed by settle, so any
        // repaint the move causes has run before a framebuffer grab.
        QMouseEvent event(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
        settle();
    }
};

// True if any pixel in the square of side 2·radius+1 around the point has the colour, comparing
// RGB only. Points outside the image are skipped. Radius 1 checks 9 pixels, which allows a drawn
// line to sit one pixel off.
bool colourNear(const QImage& image, QPoint at, QRgb colour, int radius)
{
    for (int y = at.y() - radius; y <= at.y() + radius; ++y) {
        for (int x = at.x() - radius; x <= at.x() + radius; ++x) {
            if (image.rect().contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(ToolpathViewChangesTest, TheViewCommandsFollowAPressInTheViewThenTurnAndFitTheViewKeepingItsZoom)
{
    SimuView* view = startView();
    ASSERT_NE(view, nullptr);
    // A click in the editor takes the commands away; a press in the view gives them back.
    QTest::mouseClick(documents->ActiveFrame()->EditorView()->viewport(), Qt::LeftButton);
    settle();
    for (const int id : kViewCommands) {
        EXPECT_FALSE(enabled(id)) << id << " after a click in the editor";
    }
    // A left click at the centre makes the view active, so its commands come back.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
    settle();
    for (const int id : kViewCommands) {
        EXPECT_TRUE(enabled(id)) << id;
    }
    ASSERT_TRUE(run(cmd::ViewFront));
    EXPECT_EQ(view->Viewport().View().viewKind(), controls::kFrontView);
    ASSERT_TRUE(run(cmd::ViewIso));
    const ViewState iso = view->Viewport().View();
    EXPECT_EQ(iso.viewKind(), controls::kFreeView);
    // The zoom scales the matrix, so dividing the first entry by the zoom compares the iso view's
    // turn alone.
    EXPECT_FLOAT_EQ(iso.modelView()[0] / iso.zoom(), 0.745f);
    ASSERT_TRUE(run(cmd::ViewTop));
    EXPECT_EQ(view->Viewport().View().viewKind(), controls::kTopView);

    // With a scene box of 100 x 50, fit fills the client with it less 5 %, centred.
    view->Viewport().SetSceneBox(0, 100, 0, 50, 0, 0);
    ASSERT_TRUE(run(cmd::ZoomFit));
    const ViewState fitted = view->Viewport().View();
    const float expected = 0.95f * std::min(fitted.clientWidth() / 100.0f, fitted.clientHeight() / 50.0f);
    EXPECT_FLOAT_EQ(fitted.zoom(), expected);
    // The box centre (50, 25, 0) must land within a pixel of the client centre.
    const QPointF centre = clientOf(*view, {50, 25, 0});
    EXPECT_NEAR(centre.x(), fitted.clientWidth() / 2, 1.0);
    EXPECT_NEAR(centre.y(), fitted.clientHeight() / 2, 1.0);
    // A standard view keeps the zoom.
    ASSERT_TRUE(run(cmd::ViewRight));
    EXPECT_FLOAT_EQ(view->Viewport().View().zoom(), expected);
    EXPECT_EQ(view->Viewport().View().viewKind(), controls::kRightView);
}

TEST_F(ToolpathViewChangesTest, DuringARunFitAndTheStandardViewsAskItToStopAndSaySo)
{
    SimuView* view = startView();
    ASSERT_NE(view, nullptr);
    // The click makes the view active, so its commands are in play before the run starts.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
    view->Viewport().SetSceneBox(0, 100, 0, 50, 0, 0);
    std::atomic<bool> stopped{false};
    // A worker that spins until KeepRunning turns false, then flags that it has stopped.
    ASSERT_TRUE(view->StartWorker([view, &stopped] {
        while (view->KeepRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        stopped = true;
    }));
    EXPECT_FALSE(enabled(cmd::ZoomFit)) << "not while a run goes on";
    EXPECT_FALSE(enabled(cmd::ViewFront));
    const simulate::Matrix4 before = view->Viewport().View().modelView();
    // The handlers are called directly, past the disabled commands. Each one refuses, posts the
    // stop-first message once (so two in all) and leaves the matrix untouched.
    view->OnFit();
    view->OnStandardView(controls::StandardView::Front);
    EXPECT_EQ(messages.count(QString::fromUtf8(quorel::msg::kStopSimulationFirst)), 2);
    EXPECT_EQ(view->Viewport().View().modelView(), before);
    QElapsedTimer timer;
    timer.start();
    // Pumps events for up to 20 s until the worker is done. The stopped flag shows that the
    // refusals also asked the run to stop.
    while (view->IsRunning() && timer.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_TRUE(stopped);
}

TEST_F(ToolpathViewChangesTest, ControlDragsRotatePanAndZoomAndTheWheelZooms)
{
    SimuView* view = startView();
    ASSERT_NE(view, nullptr);
    // A 40 by 40 box, 10 deep, around the origin gives the drags a scene to act on.
    view->Viewport().SetSceneBox(-20, 20, -20, 20, 0, 10);
    // The press point is off centre, so zooming about the press point can be told apart from
    // zooming about the centre.
    const QPoint at = view->rect().center() + QPoint(-40, 30);

    // Control and the left button: one pixel sideways out of the top view turns half a
    // degree about both axes.
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    ASSERT_TRUE(run(cmd::ViewTop));
    // A Control press alone keeps the top view; only the first move leaves it.
    QTest::mousePress(view, Qt::LeftButton, Qt::ControlModifier, at);
    ASSERT_EQ(view->Viewport().View().viewKind(), controls::kTopView);
    move(view, at + QPoint(1, 0), Qt::ControlModifier);
    EXPECT_EQ(view->Viewport().View().rotationAboutX(), 0.5);
    EXPECT_EQ(view->Viewport().View().rotationAboutY(), 0.5);
    EXPECT_EQ(view->Viewport().View().viewKind(), controls::kFreeView);
    move(view, at + QPoint(3, 0), Qt::ControlModifier);
    EXPECT_EQ(view->Viewport().View().rotationAboutX(), 0.0);
    EXPECT_EQ(view->Viewport().View().rotationAboutY(), 1.0);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::ControlModifier, at + QPoint(3, 0));
    // Back to the top view, so the pan starts from a known orientation.
    ASSERT_TRUE(run(cmd::ViewTop));

    // Control and the middle button: the scene follows the mouse.
    const std::array<float, 3> grabbed = modelUnder(*view, at);
    QTest::mousePress(view, Qt::MiddleButton, Qt::ControlModifier, at);
    move(view, at + QPoint(30, -20), Qt::ControlModifier);
    QTest::mouseRelease(view, Qt::MiddleButton, Qt::ControlModifier, at + QPoint(30, -20));
    const QPointF panned = clientOf(*view, grabbed);
    EXPECT_NEAR(panned.x(), at.x() + 30, 1e-3);
    EXPECT_NEAR(panned.y(), at.y() - 20, 1e-3);

    // Control and the right button: one step per message about the press point.
    const std::array<float, 3> pressed = modelUnder(*view, at);
    const float zoom = view->Viewport().View().zoom();
    QTest::mousePress(view, Qt::RightButton, Qt::ControlModifier, at);
    // A move of 40 pixels up is one zoom message, giving one step in of 2.5 %.
    move(view, at + QPoint(0, -40), Qt::ControlModifier);
    EXPECT_FLOAT_EQ(view->Viewport().View().zoom(), zoom * 1.025f) << "up zooms in by one step";
    move(view, at + QPoint(0, -10), Qt::ControlModifier);
    // The step out takes 2.5 % of the zoom it starts from. For example, 10 goes to 10.25 and then
    // to 10.25 − 0.25625 = 9.99375, which is not back to 10.
    EXPECT_FLOAT_EQ(view->Viewport().View().zoom(), zoom * 1.025f - zoom * 1.025f * 0.025f) << "down zooms out";
    const QPointF stayed = clientOf(*view, pressed);
    EXPECT_NEAR(stayed.x(), at.x(), 1e-2);
    EXPECT_NEAR(stayed.y(), at.y(), 1e-2);
    // The release after the drag skips the menu's default handling, once.
    QMouseEvent up(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::RightButton, Qt::NoButton, {});
    // The release starts out accepted. After the drag the view keeps it accepted, and that is how
    // the skipped default handling shows.
    up.setAccepted(true);
    QApplication::sendEvent(view, &up);
    EXPECT_TRUE(up.isAccepted());
    // Any menu that opened is closed before the next press.
    if (QMenu* menu = view->ShortcutMenu()) {
        menu->close();
    }
    // A fresh press with no drag resets the flag, so this release comes back ignored.
    QTest::mousePress(view, Qt::RightButton, {}, at);
    QMouseEvent again(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::RightButton, Qt::NoButton, {});
    again.setAccepted(true);
    QApplication::sendEvent(view, &again);
    EXPECT_FALSE(again.isAccepted()) << "a release without a drag goes on to the default handling";
    if (QMenu* menu = view->ShortcutMenu()) {
        menu->close();
    }

    // The wheel: one notch in, whatever its size, about the cursor.
    const float beforeWheel = view->Viewport().View().zoom();
    const std::array<float, 3> under = modelUnder(*view, at);
    // An angle delta of 360 is three standard 120-unit notches, yet the zoom grows by one step of
    // 1.1 only. For example, 10 becomes 11.
    QWheelEvent wheel(at, view->mapToGlobal(at), {}, QPoint(0, 360), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_FLOAT_EQ(view->Viewport().View().zoom(), beforeWheel * 1.1f);
    const QPointF kept = clientOf(*view, under);
    EXPECT_NEAR(kept.x(), at.x(), 1e-2);
    EXPECT_NEAR(kept.y(), at.y(), 1e-2);
}

TEST_F(ToolpathViewChangesTest, AModeCommandArmsItsModeTheLeftPressMakesItActiveAndTheReleaseEndsIt)
{
    SimuView* view = startView();
    ASSERT_NE(view, nullptr);
    const QPoint at = view->rect().center();
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    // A mode command only arms the mode. The left press makes it active, and the release turns it
    // off, so each command serves one drag.
    ASSERT_TRUE(run(cmd::PanMode));
    EXPECT_EQ(view->Mouse().PanMode(), ViewMouse::Mode::Armed);
    const std::array<float, 3> grabbed = modelUnder(*view, at);
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    EXPECT_EQ(view->Mouse().PanMode(), ViewMouse::Mode::Active);
    move(view, at + QPoint(-50, 10));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at + QPoint(-50, 10));
    EXPECT_EQ(view->Mouse().PanMode(), ViewMouse::Mode::Off);
    // The pan was 50 pixels left and 10 down; only the horizontal position is checked here.
    EXPECT_NEAR(clientOf(*view, grabbed).x(), at.x() - 50, 1e-3);
    // Without a mode and without Control a left drag changes nothing.
    const simulate::Matrix4 before = view->Viewport().View().modelView();
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    move(view, at + QPoint(20, 20));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at + QPoint(20, 20));
    EXPECT_EQ(view->Viewport().View().modelView(), before);
    // The rotate mode turns with the left button alone.
    ASSERT_TRUE(run(cmd::RotateMode));
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    EXPECT_EQ(view->Mouse().RotateMode(), ViewMouse::Mode::Active);
    // Four pixels down give 2.0 about X: half a degree per pixel, as with the Control drag.
    move(view, at + QPoint(0, 4));
    EXPECT_EQ(view->Viewport().View().rotationAboutX(), 2.0);
    QTest::mouseRelease(view, Qt::LeftButton, {}, at + QPoint(0, 4));
    EXPECT_EQ(view->Mouse().RotateMode(), ViewMouse::Mode::Off);
}

TEST_F(ToolpathViewChangesTest, TheZoomWindowDrawsARedBandIgnoresAZeroWidthAndFillsTheViewWithTheWindow)
{
    SimuView* view = startView();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
    // The zoom before arming, which the window zoom below multiplies.
    const float startZoom = view->Viewport().View().zoom();
    ASSERT_TRUE(run(cmd::ZoomWindow));
    ASSERT_TRUE(view->Mouse().ZoomWindowArmed());
    const QPoint first(100, 100);
    // The first click takes the first corner, at (100, 100).
    QTest::mouseClick(view, Qt::LeftButton, {}, first);
    // A move to (100, 200) already shows the band, even though it has zero width.
    hover(view, QPoint(100, 200));
    EXPECT_TRUE(view->Mouse().BandShown());
    // A window of zero width: the press does nothing and the band stays.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(100, 200));
    EXPECT_TRUE(view->Mouse().ZoomWindowArmed());
    EXPECT_TRUE(view->Mouse().BandShown());
    EXPECT_EQ(view->Viewport().View().zoom(), startZoom);

    // The band now runs from (100, 100) to (300, 200), which is 200 by 100.
    hover(view, QPoint(300, 200));
    const QImage band = view->grabFramebuffer();
    const QRgb red = qRgb(255, 0, 0);
    // (200, 100) is the middle of the top edge and (300, 150) the middle of the right edge. The
    // centre (200, 150) must have no red within 3 pixels.
    EXPECT_TRUE(colourNear(band, QPoint(200, 100), red, 1)) << "the top edge";
    EXPECT_TRUE(colourNear(band, QPoint(300, 150), red, 1)) << "the right edge";
    EXPECT_FALSE(colourNear(band, QPoint(200, 150), red, 3)) << "an outline only";

    // The second press fills the view with the 200 x 100 window, its centre in the middle.
    const std::array<float, 3> windowCentre = modelUnder(*view, QPoint(200, 150));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(300, 200));
    const ViewState zoomed = view->Viewport().View();
    // The narrower fit decides, with no margin. For example, a 1000 by 600 client gives min(5, 6)
    // = 5 times the start zoom.
    EXPECT_FLOAT_EQ(zoomed.zoom(), startZoom * std::min(zoomed.clientWidth() / 200.0f, zoomed.clientHeight() / 100.0f));
    const QPointF centre = clientOf(*view, windowCentre);
    EXPECT_NEAR(centre.x(), zoomed.clientWidth() / 2, 1e-2);
    EXPECT_NEAR(centre.y(), zoomed.clientHeight() / 2, 1e-2);
    EXPECT_FALSE(view->Mouse().ZoomWindowArmed());
    EXPECT_FALSE(view->Mouse().BandShown());
    // Lets the repaint without the band run before the second grab.
    settle();
    EXPECT_FALSE(colourNear(view->grabFramebuffer(), QPoint(200, 100), red, 1)) << "the band is gone";
}

// The main frame's services, but the simulation toolbar without its speed slider.
class FrameWithoutSlider : public quorel::IFrameServices {
public:
    // Forwards every service to the wrapped frame except the simulation speed slider, which it
    // reports as null. It holds a reference, so the wrapped frame must outlive it.
    explicit FrameWithoutSlider(quorel::IFrameServices& frame) : m_frame(frame) {}
    const simulate::UnitCircleTable& UnitCircleTable() const override { return m_frame.UnitCircleTable(); }
    controls::CSliderButton* SimulationSpeedSlider() const override { return nullptr; }
    controls::CSliderButton* CuttingSpeedSlider() const override { return m_frame.CuttingSpeedSlider(); }
    QComboBox* DisplayLayerCombo() const override { return m_frame.DisplayLayerCombo(); }
    void OnSetPaneText(int pane, const QString& text) override { m_frame.OnSetPaneText(pane, text); }
    void SetBusy(bool busy) override { m_frame.SetBusy(busy); }
    bool IsBusy() const override { return m_frame.IsBusy(); }

private:
    quorel::IFrameServices& m_frame;
};

TEST_F(ToolpathViewChangesTest, ALeftPressIsIgnoredWithoutTheSpeedSlider)
{
    // Starts the program so that the app and a document exist; the view under test is built
    // separately below.
    ASSERT_NE(startView(), nullptr);
    FrameWithoutSlider frame(*app().MainFrame());
    const quorel::CommandGroups<SimuView> groups = toolpath::SimuViewCommandGroups();
    // The services use the slider-less frame, with null and empty values in the remaining slots.
    toolpath::SimuViewServices services{app(), frame, activeDocument()->ProgramText(), nullptr, {}, {}, {}, {}, {},
                                        groups};
    SimuView view(std::move(services));
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, testsupport::kHangBoundMs));
    settle();
    // Arms the rotate mode, as the command would.
    view.OnDynamicRotate();
    // With no speed slider, the press only enables the commands: the rotate mode stays armed and
    // never becomes active.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_TRUE(view.IsSimulationLoaded()) << "the press still enables the commands";
    EXPECT_EQ(view.Mouse().RotateMode(), ViewMouse::Mode::Armed) << "but is otherwise ignored";
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(200, 150));
    // Armed again, this time for the zoom window. The click takes no first corner, so the move
    // afterwards shows no band.
    view.OnZoomWindow();
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(100, 100));
    hover(static_cast<SimuView*>(&view), QPoint(200, 200));
    EXPECT_FALSE(view.Mouse().BandShown()) << "no first corner was taken";
}

// The axes in the lower-left corner of the top view: X white to the right, Y cyan
// upwards, from 30 pixels in; each letter 58 pixels out along its axis.
TEST_F(ToolpathViewChangesTest, TheAxesStandInTheLowerLeftCornerOnlyWithTheSetting)
{
    // One pass with the setting on and one with it off. ExitInstance at the end of each pass lets
    // startView start the program afresh.
    for (const bool showAxes : {true, false}) {
        SCOPED_TRACE(showAxes ? "bDisplayCoordinate=1" : "bDisplayCoordinate=0");
        SimuView* view = startView(showAxes);
        ASSERT_NE(view, nullptr);
        QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
        ASSERT_TRUE(run(cmd::ViewTop));
        settle();
        const QImage pixels = view->grabFramebuffer();
        const int h = pixels.height();
        const QRgb white = qRgb(255, 255, 255);
        const QRgb cyan = qRgb(0, 255, 255);
        // (55, h−30) lies 25 pixels along X, and (30, h−55) lies 25 pixels up Y. The letter gets a
        // radius of 3 because glyph pixels are sparse.
        EXPECT_EQ(colourNear(pixels, QPoint(30 + 25, h - 30), white, 1), showAxes) << "the X axis";
        EXPECT_EQ(colourNear(pixels, QPoint(30, h - 55), cyan, 1), showAxes) << "the Y axis";
        EXPECT_EQ(colourNear(pixels, QPoint(30 + 58, h - 30), white, 3), showAxes) << "the letter X";
        // Holds in both passes: 12 pixels past the letter there is no white, with the axes on or
        // off.
        EXPECT_FALSE(colourNear(pixels, QPoint(30 + 58 + 12, h - 30), white, 2)) << "nothing past the letter";
        app().ExitInstance();
    }
}

}  // namespace
}  // namespace doctest
