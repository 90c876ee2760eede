#pragma once

// The tool-path view's screen distance: measuring from the opening of "屏幕距离" until it
// closes; a left press chooses a point on the view plane, the mouse move draws the rubber
// line, the marks go with a repaint of the trace while their points stay.
//
// Threads: all on the UI thread.

#include "toolpath/screen_measure.h"

#include "controls/gl/opengl_viewport.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

namespace quorel {
class IToolpathRunControl;
}

namespace toolpath {

class CScreenDistanceDlg;

class ScreenMeasurer {
public:
    // Finds the active document's view, which a close stops: the window stays open
    // without one (unless the owner is gone). stopAndRedraw ends a measurement on screen.
    using ActiveRunControl = std::function<quorel::IToolpathRunControl*()>;
    // The owner (the view) and its viewport outlive the measurer.
    ScreenMeasurer(QObject& owner, controls::COpenGLViewport& viewport, ActiveRunControl activeView,
                   std::function<void()> stopAndRedraw);

    // Opens the window; false while measuring already.
    bool StartMeasuring();
    bool IsMeasuring() const { return m_measuring; }
    const ScreenMeasure& Measure() const { return m_measure; }
    // The view's left press and mouse move at a client point.
    void MeasureClick(QPoint at);
    void MoveMeasureBand(QPoint at);
    // Both points forgotten and the marks taken off the screen.
    void ClearMeasureFlags();
    // Closes this view's window, ends the measurement and redraws.
    void CloseScreenDistance();
    // The trace was drawn again: the marks are off the screen, their points kept.
    void ViewRedrawn() { m_measure.ViewRedrawn(); }
    // A new program: a window still open measures nothing until it is opened again.
    void Forget();

private:
    void EndMeasuring();
    // The model point on the view plane under a client point.
    Point3 ViewPlanePoint(QPoint at);

    QObject& m_owner;
    controls::COpenGLViewport& m_viewport;
    ActiveRunControl m_activeView;
    std::function<void()> m_stopAndRedraw;
    bool m_measuring = false;
    ScreenMeasure m_measure;
    QPointer<CScreenDistanceDlg> m_window;
};

}  // namespace toolpath
