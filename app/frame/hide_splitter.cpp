#include "app/frame/hide_splitter.h"

#include <QMouseEvent>
#include <QSplitterHandle>

#include <algorithm>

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
    // The editor alone holds the room the column now shares with it.
    const int room = sizes()[0];
    widget(column)->show();
    // The column comes back as wide as it was when it was hidden, the first time with half
    // of the room beside the bar (the odd pixel the editor's). Its width is always set: the
    // splitter keeps a hidden column at the zero width it was last given (SetFirstColumnWidth
    // gives it that), and would show it so.
    const int beside = room - handleWidth();
    const int kept = m_savedWidth[column];
    const int wanted = kept > 0 && kept < beside ? kept : beside / 2;
    QList<int> now{std::max(1, beside - wanted), 0, 0};
    now[column] = std::max(1, wanted);
    setSizes(now);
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
