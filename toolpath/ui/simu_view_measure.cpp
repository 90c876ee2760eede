// The tool-path view's screen distance: measuring while "屏幕距离" is open, a left press
// choosing a point on the view plane, the mouse move drawing the rubber line, and the
// end of the measurement when the window closes.
#include "toolpath/ui/simu_view.h"

#include "toolpath/ui/screen_distance_dlg.h"

namespace toolpath {

bool SimuView::StartMeasuring()
{
    if (m_measuring) {
        return false;
    }
    const QPointer<SimuView> opener(this);
    CScreenDistanceDlg::Hooks hooks;
    hooks.restart = [opener] {
        if (opener != nullptr) {
            opener->DrawMeasureMarks();
        }
    };
    // Closing asks for the active document's view: without one the window stays open,
    // unless the view that opened it is gone (nothing could close it then).
    hooks.close = [opener, finder = m_services.activeView] {
        SimuView* active = finder ? finder() : opener.data();
        if (active == nullptr) {
            return opener == nullptr;
        }
        active->SetRunFlag(false);
        if (opener != nullptr) {
            opener->EndMeasuring();
        }
        return true;
    };
    CScreenDistanceDlg* window = OpenScreenDistanceWindow(std::move(hooks));
    m_measureWindow = window;
    // However the window goes (another view's command may close it), this view ends.
    // The window is half destroyed then: its link is dropped without being read.
    connect(window, &QObject::destroyed, this, [this] {
        m_measureWindow.clear();
        EndMeasuring();
    });
    ClearMeasureFlags();
    m_measuring = true;
    return true;
}

void SimuView::EndMeasuring()
{
    if (!m_measuring) {
        return;
    }
    m_measuring = false;
    ClearMeasureFlags();
    // A window closed now is deleted later: its end is this one, not a later measurement's.
    if (!m_measureWindow.isNull()) {
        disconnect(m_measureWindow.data(), &QObject::destroyed, this, nullptr);
    }
    m_measureWindow.clear();
    StopAndRedraw();
}

void SimuView::ClearMeasureFlags()
{
    const bool shown = m_measure.MarksShown() || m_measure.BandShown();
    m_measure.Restart();
    if (shown) {
        m_viewport.RequestFrame();
    }
}

void SimuView::DrawMeasureMarks() { ClearMeasureFlags(); }

void SimuView::CloseScreenDistance()
{
    if (!m_measuring) {
        return;
    }
    ClearMeasureFlags();
    if (m_measureWindow != nullptr && m_measureWindow == ScreenDistanceWindow()) {
        CloseScreenDistanceWindow();
    }
    EndMeasuring();
}

Point3 SimuView::ViewPlanePoint(QPoint at)
{
    // A point the view cannot invert gives the scene centre.
    return m_viewport.ChangeView([at](controls::ViewState& view) {
        Point3 p{};
        view.windowToCentred(at.x(), at.y(), p[0], p[1]);
        view.eyeToModel(p[0], p[1], p[2]);
        return p;
    });
}

void SimuView::MeasureClick(QPoint at)
{
    if (!m_measuring || m_measureWindow == nullptr) {
        return;
    }
    const MeasureButton pressed = m_measureWindow->Pressed();
    if (pressed == MeasureButton::None) {
        return;
    }
    m_measureWindow->Show(m_measure.Click(pressed, ViewPlanePoint(at)));
    m_viewport.RequestFrame();
}

void SimuView::MoveMeasureBand(QPoint at)
{
    if (!m_measuring || m_measureWindow == nullptr) {
        return;
    }
    if (m_measure.MoveBand(m_measureWindow->Pressed(), ViewPlanePoint(at))) {
        m_viewport.RequestFrame();
    }
}

}  // namespace toolpath
