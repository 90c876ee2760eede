// The tool-path view's side of its runs (run_controller.h): a command's start and the
// pause, the tool's state handed to the engine and back, the move reports, the repeat
// key, and the trace pieces a run queued drawn into the kept trace.
//
// Threads: all on the UI thread except the tool's state, which paintGL and a worker's
// frames share under the viewport's lock; the move reports reach the UI thread queued, in
// order.
#include "toolpath/ui/simu_view.h"

#include "toolpath/move_info.h"
#include "toolpath/ui/sim_panel_dlg.h"

#include <QKeyEvent>

#include <mutex>

#include <GL/gl.h>

namespace toolpath {
namespace {

constexpr int kCloseAllMeasureWindows = 0;

}  // namespace

bool SimuView::BeginRunCommand()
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

void SimuView::StopRun()
{
    CloseMeasureWindows(kCloseAllMeasureWindows);
    SetRunFlag(false);
}

void SimuView::PushToolState(SimulationRun& run)
{
    run.SetToolShown(m_toolShown.load());
    MoveAnimator& animator = run.Animator();
    animator.SetMultiAxis(IsMultiAxis());
    animator.SetZoomScale(m_viewport.Zoom());
    std::lock_guard lock(m_viewport.Lock());
    run.SetCurrentTransform(m_currentTransform);
    animator.SetToolPosition(m_toolPosition);
    animator.SetToolAngles(m_rotary.angle4, m_rotary.angle5);
}

void SimuView::PullToolState(const SimulationRun& run) { m_toolShown.store(run.ToolShown()); }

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
        if (const quorel::CommandHandler* handler = m_runs.LastRepeatable() > 0 ? m_commands.find(m_runs.LastRepeatable()) : nullptr) {
            handler->run();
            event->accept();
            return;
        }
    }
    if (key == Qt::Key_Escape) {
        m_runs.ForgetRepeatable();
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
