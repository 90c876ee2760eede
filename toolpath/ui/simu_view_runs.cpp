// The tool-path view's simulation runs: the run, step, pause and speed commands, the
// repeat key, and the one run at a time on the view's worker.
//
// Threads: the commands, the preparation of a run and its end run on the UI thread; the
// run itself on the worker, which has the run engine to itself until the join. The
// worker and paintGL share only what the viewport's lock guards (the queued trace pieces,
// the tool, the current transform); the move reports reach the UI thread queued, in
// order. The end (join, the possible-move flags, running cleared, the caret) is queued
// back to the UI thread by the worker.
#include "toolpath/ui/simu_view.h"

#include "toolpath/keep_running_progress.h"
#include "toolpath/move_info.h"
#include "toolpath/ui/sim_panel_dlg.h"

#include "controls/widgets/slider_button.h"
#include "docview/command_ids.h"

#include <QApplication>
#include <QKeyEvent>

#include <mutex>

#include <GL/gl.h>

namespace toolpath {
namespace {

constexpr int kForgotten = -1;
constexpr int kCloseAllMeasureWindows = 0;
constexpr float kMicron = 0.001f;  // the shortest arc worth animating, in program units

}  // namespace

SimulationRun& SimuView::Run()
{
    if (m_run == nullptr) {
        m_run = std::make_unique<SimulationRun>(m_model.Records(), m_services.frame.UnitCircleTable(), m_runSink,
                                                m_waitClock, kMicron);
        m_run->Animator().SetSpeed(m_speed);
        m_run->SetEndShown(m_model.ShownTo());
        m_run->SetCurrentMove(m_model.CurrentMove());
    }
    return *m_run;
}

void SimuView::PushRunState()
{
    SimulationRun& run = Run();
    m_model.ApplyTo(run);
    run.SetToolShown(m_toolShown.load());
    MoveAnimator& animator = run.Animator();
    animator.SetMultiAxis(IsMultiAxis());
    animator.SetZoomScale(m_viewport.Zoom());
    animator.SetSpeed(m_speed);
    std::lock_guard lock(m_viewport.Lock());
    run.SetCurrentTransform(m_currentTransform);
    animator.SetToolPosition(m_toolPosition);
    animator.SetToolAngles(m_rotary.angle4, m_rotary.angle5);
}

void SimuView::PullRunState()
{
    const SimulationRun& run = Run();
    m_model.TakeFrom(run);
    m_toolShown.store(run.ToolShown());
}

ToolPlaceOnMove SimuView::GetToolPlaceOnMove()
{
    if (IsRunning()) {
        return kToolElsewhere;  // the run owns the engine
    }
    PushRunState();
    return Run().GetToolPlaceOnMove();
}

bool SimuView::RunCommandStart()
{
    CloseMeasureWindows(kCloseAllMeasureWindows);
    EndPickModes();
    if (IsRunning()) {
        // A second press stops the run; nothing else happens.
        SetRunFlag(false);
        return false;
    }
    return true;
}

void SimuView::OnRunForward()
{
    if (!RunCommandStart()) {
        return;
    }
    PushRunState();
    if (!Run().PrepareForward(m_lastRepeatable == kForgotten)) {
        return;
    }
    m_model.SetBackwardPossible(true);
    m_lastRepeatable = cmd::RunForward;
    PullRunState();
    StartRun(true);
}

void SimuView::OnRunBackward()
{
    if (!RunCommandStart() || !m_model.HasMoves() || !m_model.CanGoBack()) {
        return;
    }
    m_lastRepeatable = cmd::RunBackward;
    m_model.SetForwardPossible(true);
    m_toolShown.store(true);
    PushRunState();
    StartRun(false);
}

void SimuView::StartRun(bool forward)
{
    SimulationRun* run = &Run();
    const std::atomic<bool>& keepRunning = m_worker.KeepRunningFlag();
    const bool started = StartWorker(
        [run, &keepRunning, forward] {
            const KeepRunningProgress progress(keepRunning);
            if (forward) {
                run->RunForward(progress);
            } else {
                run->RunBackward(progress);
            }
        },
        [this, forward] { OnRunEnded(forward); });
    if (!started) {
        PullRunState();
    }
}

void SimuView::OnRunEnded(bool forward)
{
    PullRunState();
    if (forward) {
        m_model.SetForwardPossible(Run().ForwardPossible());
    } else {
        m_model.SetBackwardPossible(Run().BackwardPossible());
    }
    SyncEditorCaret();
}

void SimuView::OnPause()
{
    CloseMeasureWindows(kCloseAllMeasureWindows);
    SetRunFlag(false);
}

void SimuView::OnStepForward()
{
    if (!RunCommandStart()) {
        return;
    }
    PushRunState();
    const bool fresh = m_lastRepeatable == kForgotten;
    if (!Run().StepForward(m_stepInterval, fresh)) {
        return;
    }
    m_lastRepeatable = cmd::StepForward;
    m_model.SetBackwardPossible(true);
    PullRunState();
    m_model.SetForwardPossible(Run().ForwardPossible());
}

void SimuView::OnStepBackward()
{
    if (!RunCommandStart() || !m_model.CanGoBack()) {
        return;
    }
    PushRunState();
    if (!Run().StepBackward(m_stepInterval)) {
        return;
    }
    m_lastRepeatable = cmd::StepBack;
    PullRunState();
    m_model.SetBackwardPossible(Run().BackwardPossible());
    m_model.SetForwardPossible(Run().ForwardPossible());
}

void SimuView::SetSpeed(int speed)
{
    m_speed = speed;
    if (m_run != nullptr) {
        m_run->Animator().SetSpeed(speed);  // a run reads it at its next move
    }
}

void SimuView::OnSpeed()
{
    controls::CSliderButton* slider = m_services.frame.SimulationSpeedSlider();
    // While the slider is dragged its release brings the value.
    if (slider == nullptr || QApplication::mouseButtons().testFlag(Qt::LeftButton)) {
        return;
    }
    SetSpeed(slider->Value());
    setFocus(Qt::OtherFocusReason);
}

void SimuView::ApplySpeed()
{
    if (controls::CSliderButton* slider = m_services.frame.SimulationSpeedSlider()) {
        slider->SetValue(m_speed, true);
    }
    SetSpeed(m_speed);
}

void SimuView::StopAndRedraw()
{
    SetRunFlag(false);
    InvalidateTrace();
}

void SimuView::ShowMove(std::uint32_t move)
{
    if (m_checking.load()) {
        return;
    }
    // A move that does not move the tool leaves the list and the editor as they were.
    const std::optional<MoveInfo> info = moveInfo(m_model.Records(), move);
    if (!info) {
        return;
    }
    if (m_panel != nullptr) {
        m_panel->MoveList().Show(*info);
    }
    quorel::IProgramEditorView* editor = m_services.editorView ? m_services.editorView() : nullptr;
    if (editor == nullptr || !info->values) {
        return;
    }
    // A pick in the path selects its line; a line clicked in the locate mode stays the
    // editor's selection.
    if (m_editorSync && !m_pickProgram) {
        editor->SelectLine(m_model.Records().items[info->move].line);
    }
    editor->SyncCaret();
}

void SimuView::SyncEditorCaret()
{
    if (quorel::IProgramEditorView* editor = m_services.editorView ? m_services.editorView() : nullptr) {
        editor->SyncCaret();
    }
}

void SimuView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        // The view's own handler: a disabled command (forward while running) still runs,
        // which is how a second press stops a run.
        if (const quorel::CommandHandler* handler = m_lastRepeatable > 0 ? m_commands.find(m_lastRepeatable) : nullptr) {
            handler->run();
            event->accept();
            return;
        }
    }
    if (key == Qt::Key_Escape) {
        m_lastRepeatable = kForgotten;
        event->ignore();  // goes on to the frame
        return;
    }
    QOpenGLWidget::keyPressEvent(event);
}

void SimuView::DrawQueuedTrace()
{
    // paintGL holds the viewport's lock: the worker adds nothing meanwhile.
    if (m_traceQueue.Empty()) {
        return;
    }
    if (!m_trace.IsValid()) {
        m_traceQueue.Clear();  // nothing keeps them; the next full redraw draws the range
        return;
    }
    m_trace.BeginDraw();
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glLineWidth(static_cast<float>(m_settings.lineWidthPixels));
    m_traceQueue.DrawAndClear(MakePathScene(), m_pathDrawer);
    glPopAttrib();
    m_trace.EndDraw(defaultFramebufferObject());
}

void SimuView::hideEvent(QHideEvent* event)
{
    m_framesWanted.store(false);
    QOpenGLWidget::hideEvent(event);
}

}  // namespace toolpath
