// Mouse view changes on a real window, read back as pixels and flags.
#include "viewport_fixture.h"

#include "tests/support/hang_bound.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using controls::COpenGLViewport;
using controlstest::ViewportWindow;

namespace {

// A pure colour that the black background never produces, so areaOf finds only the marker.
const QColor kRed(255, 0, 0);

// A 4 x 4 marker around the model point (x, y) in the top view.
std::function<void(COpenGLViewport&)> markerAt(float x, float y)
{
    // x and y are captured by value, so the scene stays valid after markerAt returns. In the
    // starting view the model origin sits at the window centre with one pixel per unit and y
    // pointing up, as the tests below rely on.
    return [x, y](COpenGLViewport&) {
        const float min[3] = {x - 2, y - 2, -1};
        const float max[3] = {x + 2, y + 2, 1};
        controlstest::drawBox(min, max, kRed);
    };
}

TEST(ViewportMouse, PanMovesTheSceneByTheMousePixels)
{
    ViewportWindow window(400, 300);
    window.scene = markerAt(0, 0);
    auto& viewport = window.viewport();
    // A Ctrl+middle drag of (+30, −20) pixels moves the marker centre from (200,150) to (230,130).
    // The view-changed flag stays set during the drag, and release clears it and marks a redraw
    // pending.
    viewport.OnButtonDown(100, 100);
    viewport.OnMouseMove(Qt::MiddleButton, Qt::ControlModifier, 130, 80);
    const QRect area = controlstest::areaOf(window.pixels(), kRed);
    EXPECT_NEAR(area.center().x(), 200 + 30, 1);
    EXPECT_NEAR(area.center().y(), 150 - 20, 1);
    EXPECT_EQ(*viewport.GetViewChangedFlag(), 1);
    viewport.OnButtonUp();
    EXPECT_EQ(*viewport.GetViewChangedFlag(), 0);
    EXPECT_EQ(*viewport.GetRedrawPendingFlag(), 1);
}

TEST(ViewportMouse, MenuModesWorkWithTheLeftButtonAndEndOnRelease)
{
    ViewportWindow window(400, 300);
    window.scene = markerAt(0, 0);
    auto& viewport = window.viewport();
    // Pan mode lasts for a single left-button drag. That drag moves the marker 50 pixels left, and
    // the second plain drag must leave it at x = 150.
    viewport.SetPanMode();
    EXPECT_TRUE(viewport.IsMouseModeActive());
    viewport.OnLButtonDown(200, 150);
    viewport.OnMouseMove(Qt::LeftButton, Qt::NoModifier, 150, 150);
    viewport.OnLButtonUp();
    EXPECT_FALSE(viewport.IsMouseModeActive());
    // Without a mode and without Ctrl a drag changes nothing.
    viewport.OnLButtonDown(150, 150);
    viewport.OnMouseMove(Qt::LeftButton, Qt::NoModifier, 100, 100);
    viewport.OnLButtonUp();
    const QRect area = controlstest::areaOf(window.pixels(), kRed);
    EXPECT_NEAR(area.center().x(), 200 - 50, 1);
    EXPECT_NEAR(area.center().y(), 150, 1);
}

TEST(ViewportMouse, ZoomWindowBringsTheRectangleToTheCentre)
{
    ViewportWindow window(400, 300);
    window.scene = markerAt(100, 50);  // at window (300, 100)
    auto& viewport = window.viewport();
    // The first left click starts the rubber band and the second one at (320,115) closes a 40 x 30
    // rectangle centred on the marker's (300,100). 400/40 = 300/30 = 10, so the 4-unit marker
    // becomes 40 pixels wide.
    viewport.SetZoomWindowMode();
    viewport.OnLButtonDown(280, 85);
    viewport.OnMouseMove(Qt::LeftButton, Qt::NoModifier, 320, 115);
    viewport.OnLButtonDown(320, 115);
    EXPECT_FALSE(viewport.IsMouseModeActive());
    // 40 x 30 pixels fill 400 x 300: ten times larger, centred.
    EXPECT_NEAR(viewport.Zoom(), 10.0f, 1e-4f);
    const QRect area = controlstest::areaOf(window.pixels(), kRed);
    EXPECT_NEAR(area.center().x(), 200, 1);
    EXPECT_NEAR(area.center().y(), 150, 1);
    EXPECT_NEAR(area.width(), 40, 2);
}

TEST(ViewportMouse, ThinZoomWindowOnlyEndsTheRubberBand)
{
    ViewportWindow window(400, 300);
    auto& viewport = window.viewport();
    viewport.SetZoomWindowMode();
    // Both clicks share x = 100, so the rectangle has zero width: the zoom stays at 1 but the mode
    // still ends.
    viewport.OnLButtonDown(100, 100);
    viewport.OnLButtonDown(100, 180);
    EXPECT_EQ(viewport.Zoom(), 1.0f);
    EXPECT_FALSE(viewport.IsMouseModeActive());
}

TEST(ViewportMouse, CtrlLeftDragRotatesAboutTheSceneCentre)
{
    ViewportWindow window(400, 300);
    auto& viewport = window.viewport();
    const float min[3] = {-50, -50, -50};
    const float max[3] = {50, 50, 50};
    // The scene box is centred on the origin, so the origin transformed by ModelToEye must stay at
    // eye (0,0) after rotating.
    viewport.SetSceneBox(min[0], max[0], min[1], max[1], min[2], max[2]);
    viewport.ViewFront();
    viewport.OnLButtonDown(200, 150);
    // A one-pixel Ctrl+left drag is expected to give exactly 0.5 about both axes and to switch the
    // view kind to free.
    viewport.OnMouseMove(Qt::LeftButton, Qt::ControlModifier, 201, 150);
    const controls::ViewState view = viewport.View();
    EXPECT_EQ(view.rotationAboutX(), 0.5);
    EXPECT_EQ(view.rotationAboutY(), 0.5);
    EXPECT_EQ(view.viewKind(), controls::kFreeView);
    float x = 0, y = 0, z = 0;
    viewport.ModelToEye(&x, &y, &z);
    EXPECT_NEAR(x, 0.0f, 1e-3f);
    EXPECT_NEAR(y, 0.0f, 1e-3f);
}

TEST(ViewportMouse, DeferredViewsOnlyMarkARedrawPending)
{
    // With deferred redraws a view change only raises the pending flag, and ResetMouseState lowers
    // it again.
    ViewportWindow window(400, 300, true);
    auto& viewport = window.viewport();
    viewport.ViewIso();
    EXPECT_EQ(*viewport.GetRedrawPendingFlag(), 1);
    viewport.ResetMouseState();
    EXPECT_EQ(*viewport.GetRedrawPendingFlag(), 0);
}

TEST(ViewportMouse, WorkerWaitsForTheFrameItAskedFor)
{
    ViewportWindow window(200, 100);
    std::atomic<int> paints{0};
    window.scene = [&](COpenGLViewport&) { ++paints; };
    auto& viewport = window.viewport();
    QApplication::processEvents();
    const int before = paints;
    std::atomic<bool> drawn{false};
    std::atomic<bool> done{false};
    // The worker blocks in WaitForFrame, while the UI thread below must keep handling events so
    // that the requested paint can run.
    std::thread worker([&] {
        const std::uint64_t ticket = viewport.RequestFrame();
        drawn = viewport.WaitForFrame(ticket, std::chrono::seconds(20));
        done = true;
    });
    // The loop pumps events in 20 ms slices instead of joining at once, because no frame is
    // painted while this thread is blocked.
    while (!done) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    worker.join();
    EXPECT_TRUE(drawn);
    EXPECT_GT(paints.load(), before);
}

// Paint events handed to one widget: the repaints scheduled for it.
class PaintEventCount : public QObject {
public:
    explicit PaintEventCount(QWidget& widget) : m_widget(widget) { m_widget.installEventFilter(this); }
    ~PaintEventCount() override { m_widget.removeEventFilter(this); }
    int count() const { return m_count; }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_widget && event->type() == QEvent::Paint) {
            ++m_count;
        }
        return false;
    }

private:
    QWidget& m_widget;
    int m_count = 0;
};

// While the owner holds its picture a frame asked for, on the UI thread or from a worker,
// schedules no repaint at all (its composition alone would cost a software renderer); once
// the hold ends a request is drawn again.
TEST(ViewportMouse, AFrameAskedForWhileTheOwnerHoldsItsPictureSchedulesNoRepaint)
{
    constexpr int kQuietMs = 300;
    ViewportWindow window(200, 100);
    auto& viewport = window.viewport();
    bool holds = true;
    viewport.SetFrameHold([&holds] { return holds; });
    // The quiet wait lets the paints caused by showing the window finish before counting starts,
    // so they are not counted.
    QTest::qWait(kQuietMs);
    const PaintEventCount repaints(window);
    viewport.RequestFrame();
    // The request from a second thread is joined at once, so both requests are made before the
    // quiet period.
    std::thread([&viewport] { viewport.RequestFrame(); }).join();
    QTest::qWait(kQuietMs);
    EXPECT_EQ(repaints.count(), 0);

    holds = false;
    viewport.RequestFrame();
    // After the hold is lifted, a single request must reach a paint within the hang bound.
    EXPECT_TRUE(QTest::qWaitFor([&repaints] { return repaints.count() > 0; }, testsupport::kHangBoundMs));
}

TEST(ViewportMouse, WakeLetsAWorkerWaitingForAFrameGoWithoutOne)
{
    ViewportWindow window(200, 100);
    auto& viewport = window.viewport();
    QApplication::processEvents();
    std::atomic<bool> waiting{false};
    std::atomic<bool> released{false};
    std::thread worker([&] {
        const std::uint64_t ticket = viewport.RequestFrame();
        // The main thread spins until this flag is set, so the worker already holds its ticket
        // when the wake is sent.
        waiting = true;
        released = viewport.WaitForFrame(ticket, std::chrono::seconds(60));
    });
    while (!waiting) {
        std::this_thread::yield();
    }
    // No events are handled here, so no frame can be drawn: only the wake ends the wait.
    viewport.WakeFrameWaiters();
    worker.join();
    EXPECT_TRUE(released);
}

}  // namespace
