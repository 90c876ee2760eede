#include "toolpath/ui/screen_measurer.h"

#include "toolpath/ui/screen_distance_dlg.h"

#include "docview/program_view_roles.h"

#include <utility>

namespace toolpath {

ScreenMeasurer::ScreenMeasurer(QObject& owner, controls::COpenGLViewport& viewport, ActiveRunControl activeView,
                               std::function<void()> stopAndRedraw)
    : m_owner(owner),
      m_viewport(viewport),
      m_activeView(std::move(activeView)),
      m_stopAndRedraw(std::move(stopAndRedraw))
{
}

bool ScreenMeasurer::StartMeasuring()
{
    if (m_measuring) {
        return false;
    }
    const QPointer<QObject> opener(&m_owner);
    CScreenDistanceDlg::Hooks hooks;
    hooks.restart = [this, opener] {
        if (opener != nullptr) {
            ClearMeasureFlags();
        }
    };
    // Closing asks for the active document's view: without one the window stays open,
    // unless the view that opened it is gone (nothing could close it then).
    hooks.close = [this, opener, finder = m_activeView] {
        quorel::IToolpathRunControl* active = finder ? finder() : nullptr;
        if (active == nullptr && !finder && opener != nullptr) {
            active = dynamic_cast<quorel::IToolpathRunControl*>(opener.data());
        }
        if (active == nullptr) {
            return opener == nullptr;
        }
        active->SetRunFlag(false);
        if (opener != nullptr) {
            EndMeasuring();
        }
        return true;
    };
    CScreenDistanceDlg* window = OpenScreenDistanceWindow(std::move(hooks));
    m_window = window;
    // However the window goes (another view's command may close it), this view ends.
    // The window is half destroyed then: its link is dropped without being read.
    QObject::connect(window, &QObject::destroyed, &m_owner, [this] {
        m_window.clear();
        EndMeasuring();
    });
    ClearMeasureFlags();
    m_measuring = true;
    return true;
}

void ScreenMeasurer::EndMeasuring()
{
    if (!m_measuring) {
        return;
    }
    m_measuring = false;
    ClearMeasureFlags();
    // A window closed now is deleted later: its end is this one, not a later measurement's.
    if (!m_window.isNull()) {
        QObject::disconnect(m_window.data(), &QObject::destroyed, &m_owner, nullptr);
    }
    m_window.clear();
    m_stopAndRedraw();
}

void ScreenMeasurer::ClearMeasureFlags()
{
    const bool shown = m_measure.MarksShown() || m_measure.BandShown();
    m_measure.Restart();
    if (shown) {
        m_viewport.RequestFrame();
    }
}

void ScreenMeasurer::CloseScreenDistance()
{
    if (!m_measuring) {
        return;
    }
    ClearMeasureFlags();
    if (m_window != nullptr && m_window == ScreenDistanceWindow()) {
        CloseScreenDistanceWindow();
    }
    EndMeasuring();
}

void ScreenMeasurer::Forget()
{
    m_measuring = false;
    m_measure.Restart();
}

Point3 ScreenMeasurer::ViewPlanePoint(QPoint at)
{
    // A point the view cannot invert gives the scene centre.
    return m_viewport.ChangeView([at](controls::ViewState& view) {
        Point3 p{};
        view.windowToCentred(at.x(), at.y(), p[0], p[1]);
        view.eyeToModel(p[0], p[1], p[2]);
        return p;
    });
}

void ScreenMeasurer::MeasureClick(QPoint at)
{
    if (!m_measuring || m_window == nullptr) {
        return;
    }
    const MeasureButton pressed = m_window->Pressed();
    if (pressed == MeasureButton::None) {
        return;
    }
    m_window->Show(m_measure.Click(pressed, ViewPlanePoint(at)));
    m_viewport.RequestFrame();
}

void ScreenMeasurer::MoveMeasureBand(QPoint at)
{
    if (!m_measuring || m_window == nullptr) {
        return;
    }
    if (m_measure.MoveBand(m_window->Pressed(), ViewPlanePoint(at))) {
        m_viewport.RequestFrame();
    }
}

}  // namespace toolpath
