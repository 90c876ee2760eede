// The cutting view's mouse: presses always reach the viewport; while a cut runs, moves,
// releases and the wheel change nothing. A release after a view change and a pause after
// the last wheel step bring the full-quality frame.
#include "cutting/view/solid_cut_view.h"

#include "zmap/cutting_model.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace cutting {

void CSolidCutView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // With Ctrl held a query's click moves the view only.
        if (m_queries.IsQueryPick() && m_model && !(event->modifiers() & Qt::ControlModifier)) {
            m_queries.PickQueryPoint(at.x(), at.y());
        }
        m_viewport.OnLButtonDown(at.x(), at.y());
    } else if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        m_viewport.OnButtonDown(at.x(), at.y());
    }
    QOpenGLWidget::mousePressEvent(event);
}

void CSolidCutView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_cutRuns.IsCutting()) {
        event->accept();
        return;
    }
    const QPoint at = event->position().toPoint();
    m_viewport.OnMouseMove(event->buttons(), event->modifiers(), at.x(), at.y());
    QOpenGLWidget::mouseMoveEvent(event);
}

void CSolidCutView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_cutRuns.IsCutting()) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_viewport.OnLButtonUp();
    } else if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        m_viewport.OnButtonUp();
    }
    // The view moved under the button: the coarse drawing gives way to the full one.
    if (m_viewport.GetRedrawPendingFlag()->load() != 0) {
        Redraw();
    }
    QOpenGLWidget::mouseReleaseEvent(event);
}

void CSolidCutView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (m_cutRuns.IsCutting()) {
        return;
    }
    m_viewport.OnMouseWheel(event->globalPosition().toPoint(), static_cast<float>(event->angleDelta().y()));
    // Each step puts the full-quality frame off again: a burst of steps costs one.
    m_wheelMoved = true;
    m_redrawTimer.start();
}

}  // namespace cutting
