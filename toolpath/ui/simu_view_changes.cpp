// The tool-path view's view changes: the standard views, fit, the mouse-mode commands and
// the mouse and wheel messages that turn, move and scale the view.
#include "toolpath/ui/simu_view.h"

#include "docview/simulation_messages.h"
#include "platform/ui/message_box.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace toolpath {

namespace {

void sayStopFirst()
{
    platform::ui::showMessage(QString::fromUtf8(quorel::msg::kStopSimulationFirst), QMessageBox::Information);
}

}  // namespace

bool SimuView::StopRunForViewChange()
{
    m_worker.SetKeepRunning(false);
    return IsRunning();
}

void SimuView::OnStandardView(controls::StandardView view)
{
    if (StopRunForViewChange()) {
        sayStopFirst();
        return;
    }
    // The rotation is replaced; the zoom and the offset on the screen stay.
    m_viewport.ChangeView([view](controls::ViewState& state) { state.setStandardView(view); });
    InvalidateTrace();
}

void SimuView::OnFit()
{
    if (StopRunForViewChange()) {
        sayStopFirst();
        return;
    }
    // An empty scene (nothing loaded) leaves the view as it is.
    if (m_viewport.ChangeView([](controls::ViewState& state) { return state.zoomToFit(); })) {
        InvalidateTrace();
    }
}

void SimuView::OnDynamicRotate()
{
    EndPickModes();
    m_worker.SetKeepRunning(false);
    ResetMouseModes();
    m_mouse.ArmRotate();
}

void SimuView::OnDynamicPan()
{
    EndPickModes();
    m_worker.SetKeepRunning(false);
    ResetMouseModes();
    m_mouse.ArmPan();
}

void SimuView::OnDynamicZoom()
{
    EndPickModes();
    m_worker.SetKeepRunning(false);
    ResetMouseModes();
    m_mouse.ArmZoom();
}

void SimuView::OnZoomWindow()
{
    m_worker.SetKeepRunning(false);
    EndPickModes();
    ResetMouseModes();
    m_mouse.ArmZoomWindow();
}

void SimuView::ShowStep(ViewMouse::Step step)
{
    switch (step) {
    case ViewMouse::Step::None:
        return;
    case ViewMouse::Step::BandMoved:
        m_viewport.RequestFrame();  // the band only: the kept trace stands
        return;
    case ViewMouse::Step::Zoomed:
    case ViewMouse::Step::Rotated:
    case ViewMouse::Step::Panned:
    case ViewMouse::Step::ZoomedToWindow:
        InvalidateTrace();
        return;
    }
}

void SimuView::OnLButtonDown(QMouseEvent* event)
{
    m_model.EnableCommands(true);
    // Without the speed slider on the simulation toolbar the press does nothing more.
    if (m_services.frame.SimulationSpeedSlider() == nullptr) {
        event->accept();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const bool running = IsRunning();
    if (m_pickPath && !running && !event->modifiers().testFlag(Qt::ControlModifier)) {
        const QPoint at = event->position().toPoint();
        PickMoveAt(at.x(), at.y());
        event->accept();
        return;
    }
    ShowStep(m_mouse.LeftPress(event->position().toPoint(), running));
    if (running) {
        event->accept();
        return;
    }
    m_measurer.MeasureClick(event->position().toPoint());
    QOpenGLWidget::mousePressEvent(event);
}

void SimuView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pickPath && m_settings.previewSelection) {
        const QPoint at = event->position().toPoint();
        HighlightMoveAt(at.x(), at.y());
    }
    const ViewMouse::Step step = m_mouse.Move(event->position().toPoint(), event->buttons(),
                                              event->modifiers().testFlag(Qt::ControlModifier));
    if (step == ViewMouse::Step::Zoomed) {
        MarkRightDrag();
    }
    if (step == ViewMouse::Step::None) {
        m_measurer.MoveMeasureBand(event->position().toPoint());
    }
    ShowStep(step);
    QOpenGLWidget::mouseMoveEvent(event);
}

void SimuView::wheelEvent(QWheelEvent* event)
{
    ShowStep(m_mouse.Wheel(event->position().toPoint(), event->angleDelta().y()));
    event->accept();
}

}  // namespace toolpath
