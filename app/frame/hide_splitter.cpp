#include "app/frame/hide_splitter.h"

#include <QMouseEvent>
#include <QSplitterHandle>

namespace quorel {

// The bar: ignores the mouse while locked and, while the cutting view is the second
// column, refuses to be dragged left of the middle.
class HideSplitterHandle : public QSplitterHandle {
public:
    HideSplitterHandle(Qt::Orientation orientation, CHideSplitterWnd* splitter)
        : QSplitterHandle(orientation, splitter), m_splitter(splitter)
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressX = mapTo(m_splitter, event->position().toPoint()).x();
        QSplitterHandle::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_splitter->MayMoveBarTo(mapTo(m_splitter, event->position().toPoint()).x(), m_pressX)) {
            return;
        }
        QSplitterHandle::mouseMoveEvent(event);
    }

private:
    CHideSplitterWnd* m_splitter;
    int m_pressX = 0;
};

CHideSplitterWnd::CHideSplitterWnd(QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    setHandleWidth(kBarWidth);
    setChildrenCollapsible(false);
}

QSplitterHandle* CHideSplitterWnd::createHandle() { return new HideSplitterHandle(orientation(), this); }

bool CHideSplitterWnd::MayMoveBarTo(int x, int pressX) const
{
    if (m_locked.load()) {
        return false;
    }
    const int middle = width() / 2;
    return !(ExtraColumn() == 2 && middle > 0 && x < middle && x < pressX);
}

void CHideSplitterWnd::ShowColumn(int column)
{
    if (m_extraShown || (column != 1 && column != 2) || count() < 3) {
        return;
    }
    m_extraColumn = column;
    QWidget* pane = widget(column);
    const QList<int> before = sizes();
    pane->show();
    // The column comes back as wide as it was when it was hidden.
    if (m_savedWidth[column] > 0) {
        QList<int> now = sizes();
        const int total = before[0];
        now[0] = std::max(1, total - m_savedWidth[column] - handleWidth());
        now[column] = m_savedWidth[column];
        setSizes(now);
    }
    m_extraShown = true;
}

void CHideSplitterWnd::HideColumn(int column)
{
    if (!m_extraShown || m_extraColumn != column || count() < 3) {
        return;
    }
    m_savedWidth[column] = sizes()[column];
    widget(column)->hide();
    m_extraShown = false;
}

void CHideSplitterWnd::HideSimColumns()
{
    if (!m_extraShown || count() < 3) {
        return;
    }
    widget(1)->hide();
    widget(2)->hide();
    m_extraShown = false;
    m_extraColumn = -1;
}

void CHideSplitterWnd::SetFirstColumnWidth(int width)
{
    if (width < 1 || count() < 3) {
        return;
    }
    QList<int> now = sizes();
    const int total = now[0] + now[1] + now[2];
    now[0] = width;
    const int rest = std::max(0, total - width);
    for (int c = 1; c < 3; ++c) {
        now[c] = widget(c)->isHidden() ? 0 : rest;
    }
    setSizes(now);
}

}  // namespace quorel
