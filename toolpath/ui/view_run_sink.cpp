/*
 * Implements IRunSink for SimuView by reaching into its members. The data paintGL reads (trace
 * queue, tool position, rotary angles, transform) is written under the viewport's lock. Work that
 * needs the UI thread is done directly on the view's thread, or queued from elsewhere.
 * ShowToolFrame paces a worker to the screen.
 */
#include "toolpath/ui/view_run_sink.h"

#include "toolpath/ui/simu_view.h"

#include "docview/command_ids.h"
#include "platform/ui/message_box.h"
#include "platform/ui/queued_call.h"

#include <QPointer>
#include <QThread>

#include <mutex>

namespace toolpath {

// Compares against the thread the view's QObject belongs to.
bool ViewRunSink::OnViewThread() const { return QThread::currentThread() == m_view.thread(); }

void ViewRunSink::AddTraceSegment(const simulate::Point3f& from, const simulate::Point3f& to, nc::PathItemKind kind)
{
    std::lock_guard lock(m_view.m_viewport.Lock());
    m_view.m_traceQueue.AddSegment(from, to, kind);
}

void ViewRunSink::ShowToolFrame(const ToolFrame& frame)
{
    {
        std::lock_guard lock(m_view.m_viewport.Lock());
        m_view.m_toolPosition = frame.at;
        // Only multi-axis frames update the angles; other frames keep the previous ones.
        if (frame.multiAxis) {
            m_view.m_rotary.angle4 = frame.angle4;
            m_view.m_rotary.angle5 = frame.angle5;
        }
        m_view.m_frameCounter.store(0);
    }
    // Atomic stores and the wait happen outside the lock, so paintGL can take it meanwhile.
    m_view.m_toolShown.store(true);
    if (!m_view.m_framesWanted.load()) {
        return;  // a hidden view draws nothing: the run goes on unpaced
    }
    const std::uint64_t ticket = m_view.m_viewport.RequestFrame();
    // The UI thread draws the frame itself later; a worker keeps at most one frame ahead.
    if (!OnViewThread() && m_view.m_worker.KeepRunning()) {
        m_view.WaitForFrame(ticket);
    }
}

void ViewRunSink::ReportCurrentMove(std::uint32_t move)
{
    // No moves are reported while a check runs.
    if (m_view.m_checking.load()) {
        return;
    }
    if (OnViewThread()) {
        m_view.ShowMove(move);
        return;
    }
    // The generation is captured when queued. A report from an older program, or for a destroyed
    // view, is dropped when it runs.
    platform::ui::queueCall(&m_view, [view = QPointer<SimuView>(&m_view), move,
                                      generation = m_view.m_programGeneration.load()] {
        if (view != nullptr && view->m_programGeneration.load() == generation) {
            view->ShowMove(move);
        }
    });
}

void ViewRunSink::ReportMessage(std::string_view text)
{
    const QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // The text is copied into a QString, so the string_view need not outlive this call.
    platform::ui::queueCall(&m_view, [message] { platform::ui::showMessage(message, QMessageBox::Warning); });
}

void ViewRunSink::ClearTrace()
{
    {
        std::lock_guard lock(m_view.m_viewport.Lock());
        // Only the queued pieces go; the transform in force stays.
        m_view.m_traceQueue.Clear();
    }
    m_view.m_model.ClearEdgeStop();
    m_view.SetShownRange(0, 0);
}

void ViewRunSink::ShowRange(std::uint32_t from, std::uint32_t to) { m_view.SetShownRange(from, to); }

void ViewRunSink::DrawMoveWhole(std::uint32_t move)
{
    {
        std::lock_guard lock(m_view.m_viewport.Lock());
        m_view.m_traceQueue.AddWholeMove(move);
    }
    // A frame is requested but not waited for.
    m_view.m_viewport.RequestFrame();
}

void ViewRunSink::SetCurrentTransform(const simulate::Matrix4& transform)
{
    std::lock_guard lock(m_view.m_viewport.Lock());
    m_view.m_currentTransform = transform;
    // Both are set under one lock, so paintGL sees the stored transform and the queue's transform
    // agree.
    m_view.m_traceQueue.SetTransform(transform);
}

void ViewRunSink::RedrawPreviousLayers() { m_view.RedrawPreviousLayers(); }

void ViewRunSink::LayerBackward()
{
    // The layer command of the view, when it has one.
    if (const quorel::CommandHandler* layer = m_view.m_commands.find(cmd::BackByLayer)) {
        layer->run();
    }
}

}  // namespace toolpath
