/*
 * Turns mouse messages into changes of the viewport's ViewState, always through ChangeView.
 * Rotate, pan and zoom each go Off, then Armed by a command, then Active on a left press, and back
 * to Off on the left release. The zoom window counts its clicks and keeps the band's corners in
 * centred coordinates. Move dispatches in a fixed priority: rotate, then pan, then zoom, then the
 * band. Each call returns a Step telling the caller what changed.
 */
#include "toolpath/ui/view_mouse.h"

namespace toolpath {

using controls::ViewState;

ViewMouse::ViewMouse(controls::COpenGLViewport& viewport, std::function<bool()> stopRun, float smallestLength)
    : m_viewport(viewport), m_stopRun(std::move(stopRun)), m_smallestLength(smallestLength)
{
}

void ViewMouse::Reset()
{
    // The last points are left as they are. Each press sets them again before they are used.
    m_rotate = m_pan = m_zoom = Mode::Off;
    m_zoomWindow = false;
    m_bandShown = false;
    m_windowClicks = 0;
}

QPointF ViewMouse::Centred(QPoint at)
{
    // ChangeView returns the lambda's result: the client point converted to centred coordinates.
    return m_viewport.ChangeView([at](ViewState& view) {
        float x = 0.0f;
        float y = 0.0f;
        view.windowToCentred(at.x(), at.y(), x, y);
        return QPointF(x, y);
    });
}

ViewMouse::Step ViewMouse::LeftPress(QPoint at, bool running)
{
    m_lastRotate = at;
    // The pan and zoom anchor moves here only in a pan or zoom mode. A Control drag takes its
    // anchor from MiddlePress or RightPress.
    if (m_pan != Mode::Off || m_zoom != Mode::Off) {
        m_lastPanZoom = m_zoomCentre = at;
    }
    // Only one armed mode becomes active per press, with rotate taking precedence.
    if (m_rotate == Mode::Armed) {
        m_rotate = Mode::Active;
    } else if (m_pan == Mode::Armed) {
        m_pan = Mode::Active;
    } else if (m_zoom == Mode::Armed) {
        m_zoom = Mode::Active;
    }
    // During a run the modes still activate and the rotate anchor is set, but the rotation centre
    // from the last press is kept.
    if (running) {
        return Step::None;
    }
    Step step = Step::None;
    // The first press sets both corners to the press point. Once the band has moved, the next
    // press zooms to it.
    if (m_zoomWindow) {
        if (!m_bandShown) {
            ++m_windowClicks;
            m_first = m_second = Centred(at);
        } else {
            step = ZoomWindow();
        }
    }
    m_rotationCentre = m_viewport.ChangeView([](ViewState& view) { return view.sceneCentre(); });
    return step;
}

void ViewMouse::LeftRelease()
{
    m_lastRotate = QPoint();
    m_rotate = m_pan = m_zoom = Mode::Off;
}

void ViewMouse::MiddlePress(QPoint at) { m_lastPanZoom = at; }

void ViewMouse::RightPress(QPoint at) { m_lastPanZoom = m_zoomCentre = at; }

ViewMouse::Step ViewMouse::Move(QPoint at, Qt::MouseButtons buttons, bool control)
{
    // Either a Control drag with the button or an active mode selects the step. The first match
    // wins.
    if ((buttons.testFlag(Qt::LeftButton) && control) || m_rotate == Mode::Active) {
        return Rotate(at);
    }
    if ((buttons.testFlag(Qt::MiddleButton) && control) || m_pan == Mode::Active) {
        return Pan(at);
    }
    if ((buttons.testFlag(Qt::RightButton) && control) || m_zoom == Mode::Active) {
        return DragZoom(at);
    }
    // The band follows the mouse only after exactly one click.
    if (m_zoomWindow && m_windowClicks == 1) {
        return MoveBand(at);
    }
    return Step::None;
}

ViewMouse::Step ViewMouse::Rotate(QPoint at)
{
    if (m_stopRun()) {
        return Step::None;
    }
    // Each message rotates by the movement since the previous one, not since the press.
    const QPoint moved = at - m_lastRotate;
    m_lastRotate = at;
    m_viewport.ChangeView(
        [&](ViewState& view) { view.rotate(moved.x(), moved.y(), m_rotationCentre); });
    return Step::Rotated;
}

ViewMouse::Step ViewMouse::Pan(QPoint at)
{
    if (m_stopRun()) {
        return Step::None;
    }
    const QPoint moved = at - m_lastPanZoom;
    m_lastPanZoom = at;
    // The vertical movement goes in with its sign flipped, as client y grows downward.
    m_viewport.ChangeView([moved](ViewState& view) { view.pan(moved.x(), -moved.y()); });
    return Step::Panned;
}

ViewMouse::Step ViewMouse::DragZoom(QPoint at)
{
    if (m_stopRun()) {
        return Step::None;
    }
    // The zoom centre stays at the press point for the whole drag.
    const QPointF centre = Centred(m_zoomCentre);
    // One step per message, whatever the distance: up zooms in.
    const bool up = at.y() < m_lastPanZoom.y();
    // With no vertical movement both flags are false.
    const bool down = at.y() > m_lastPanZoom.y();
    m_lastPanZoom = at;
    m_viewport.ChangeView([&](ViewState& view) {
        view.dragZoom(static_cast<float>(centre.x()), static_cast<float>(centre.y()), up, down);
    });
    return Step::Zoomed;
}

ViewMouse::Step ViewMouse::MoveBand(QPoint at)
{
    if (m_stopRun()) {
        return Step::None;
    }
    m_second = Centred(at);
    m_bandShown = true;
    return Step::BandMoved;
}

ViewMouse::Step ViewMouse::ZoomWindow()
{
    const bool zoomed = m_viewport.ChangeView([this](ViewState& view) {
        return view.zoomToWindow(static_cast<float>(m_first.x()), static_cast<float>(m_first.y()),
                                 static_cast<float>(m_second.x()), static_cast<float>(m_second.y()), m_smallestLength);
    });
    // A window too thin leaves the mode and the band: the next press tries again.
    if (!zoomed) {
        return Step::None;
    }
    // A successful zoom ends the mode and clears the band.
    Reset();
    return Step::ZoomedToWindow;
}

ViewMouse::Step ViewMouse::Wheel(QPoint at, int delta)
{
    if (m_stopRun()) {
        return Step::None;
    }
    // The wheel zooms about the cursor, with delta passed as a float.
    const QPointF cursor = Centred(at);
    m_viewport.ChangeView([&](ViewState& view) {
        view.wheelZoom(static_cast<float>(cursor.x()), static_cast<float>(cursor.y()), static_cast<float>(delta));
    });
    return Step::Zoomed;
}

}  // namespace toolpath
