#pragma once

// The tool-path view's mouse view changes: the rotate, pan and zoom modes that a command
// arms and the left press makes active (the left release ends them), the same drags with
// Control held (left rotates, middle pans, right zooms), the wheel, and the zoom window
// with its band. Each mouse message does one step of constant work on the viewport's
// view; the view asks for the frame the result says.

#include "controls/gl/opengl_viewport.h"

#include <QPoint>
#include <QPointF>

#include <array>
#include <functional>

namespace toolpath {

class ViewMouse {
public:
    enum class Mode { Off, Armed, Active };
    // What a message did: the view changed (the trace is drawn again), or only the band.
    enum class Step { None, Rotated, Panned, Zoomed, BandMoved, ZoomedToWindow };

    // stopRun clears the run's keep-running flag and says whether a run is active; a drag
    // step or a wheel turn during a run does nothing else. smallestLength: a zoom window's
    // sides must exceed it.
    ViewMouse(controls::COpenGLViewport& viewport, std::function<bool()> stopRun, float smallestLength);

    // Every mode off, the band gone.
    void Reset();
    // After a reset: a mode command arms its mode.
    void ArmRotate() { m_rotate = Mode::Armed; }
    void ArmPan() { m_pan = Mode::Armed; }
    void ArmZoom() { m_zoom = Mode::Armed; }
    void ArmZoomWindow() { m_zoomWindow = true; }

    // Client points. running: the press only arms (no zoom window, no rotation centre).
    Step LeftPress(QPoint at, bool running);
    void LeftRelease();
    void MiddlePress(QPoint at);
    // A Control drag with the right button zooms about this press point.
    void RightPress(QPoint at);
    Step Move(QPoint at, Qt::MouseButtons buttons, bool control);
    Step Wheel(QPoint at, int delta);

    Mode RotateMode() const { return m_rotate; }
    Mode PanMode() const { return m_pan; }
    Mode ZoomMode() const { return m_zoom; }
    bool ZoomWindowArmed() const { return m_zoomWindow; }
    // The band from the first corner to the mouse, in centred pixels, once it was moved.
    bool BandShown() const { return m_bandShown; }
    QPointF BandFirst() const { return m_first; }
    QPointF BandSecond() const { return m_second; }

private:
    QPointF Centred(QPoint at);
    Step Rotate(QPoint at);
    Step Pan(QPoint at);
    Step DragZoom(QPoint at);
    Step MoveBand(QPoint at);
    Step ZoomWindow();

    controls::COpenGLViewport& m_viewport;
    std::function<bool()> m_stopRun;
    float m_smallestLength;
    Mode m_rotate = Mode::Off;
    Mode m_pan = Mode::Off;
    Mode m_zoom = Mode::Off;
    bool m_zoomWindow = false;
    bool m_bandShown = false;
    int m_windowClicks = 0;
    QPoint m_lastRotate;
    QPoint m_lastPanZoom;
    QPoint m_zoomCentre;
    QPointF m_first;
    QPointF m_second;
    // Taken at the left press: the scene box's centre keeps its place while rotating.
    std::array<float, 3> m_rotationCentre{};
};

}  // namespace toolpath
