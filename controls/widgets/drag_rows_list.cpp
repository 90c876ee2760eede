/*
 * Moves a list's selected rows by dragging. A left press on a selected row is held back from the
 * base list and arms a drag; the first move past the start distance collects and sorts the
 * selected rows. Moves then set the drop target under the pointer, and a timer scrolls while the
 * pointer is outside the viewport. Release performs the moves, reports the current row and
 * reselects the moved items; m_pressed, m_dragging and m_dropTarget carry the state between these
 * events.
 */
#include "controls/widgets/drag_rows_list.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace controls {

namespace {

constexpr int kDropLineInset = 10;
constexpr int kDropLineWidth = 2;

}  // namespace

DragRowsList::DragRowsList(QWidget* parent) : OwnerDrawnList(parent) {}

void DragRowsList::paintEvent(QPaintEvent* event)
{
    OwnerDrawnList::paintEvent(event);
    if (!m_dragging || m_lineRow < 0 || m_lineRow >= topLevelItemCount()) {
        return;
    }
    // The line runs along the foot of the target row, inset 10 pixels from each side.
    const QRect row = visualRect(model()->index(m_lineRow, 0));
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::WindowText), kDropLineWidth));
    const int y = row.bottom() + 1 - 2;
    painter.drawLine(kDropLineInset, y, viewport()->width() - kDropLineInset, y);
}

void DragRowsList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        OwnerDrawnList::mousePressEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    const int row = index.isValid() ? index.row() : -1;
    emit currentRowReported(row);
    if (row >= 0) {
        m_currentRow = row;
    }
    m_pressPos = event->position().toPoint();
    // A press on a selected row keeps the selection so that all selected rows can move.
    const bool onSelection = row >= 0 && selectionModel()->isRowSelected(row, {}) && event->modifiers() == Qt::NoModifier;
    if (!onSelection) {
        OwnerDrawnList::mousePressEvent(event);
    }
    // With drag-from-any-row set, any press on a row arms a drag after the base list has selected
    // it.
    m_pressed = onSelection || (m_dragFromAnyRow && row >= 0);
}

void DragRowsList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // mayBeginDrag is asked only once per press: a refusal clears m_pressed, so later moves never
    // ask again.
    if (m_pressed && !m_dragging && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        if (mayBeginDrag()) {
            beginDrag();
        } else {
            m_pressed = false;
        }
    }
    if (!m_dragging) {
        m_scrollTimer.stop();
        // While a press is armed the base list gets no moves, so the selection stays as it is
        // under the pointer.
        if (!m_pressed) {
            OwnerDrawnList::mouseMoveEvent(event);
        }
        return;
    }
    // x = 1 makes the target depend only on height; above or below the rows nothing is hit and the
    // target stays.
    const QModelIndex index = indexAt(QPoint(1, pos.y()));
    if (index.isValid()) {
        setDropTarget(index.row());
    }
    if (pos.y() < 0) {
        m_scroll = Scroll::Up;
    } else if (pos.y() >= viewport()->height()) {
        m_scroll = Scroll::Down;
    } else {
        m_scroll = Scroll::None;
        m_scrollTimer.stop();
    }
    if (m_scroll != Scroll::None && !m_scrollTimer.isActive()) {
        m_scrollTimer.start(kScrollMs, this);
    }
}

void DragRowsList::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        drop();
        m_pressed = false;
        return;
    }
    if (m_pressed && event->button() == Qt::LeftButton) {
        // A click on a selected row without a drag selects that row alone.
        m_pressed = false;
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()) {
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        return;
    }
    OwnerDrawnList::mouseReleaseEvent(event);
}

void DragRowsList::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_scrollTimer.timerId()) {
        OwnerDrawnList::timerEvent(event);
        return;
    }
    if (!m_dragging || m_scroll == Scroll::None) {
        m_scrollTimer.stop();
        return;
    }
    const int step = m_scroll == Scroll::Up ? -1 : 1;
    verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
    // The target follows the scroll one row at a time; setDropTarget ignores rows past either end.
    setDropTarget(m_dropTarget + step);
}

void DragRowsList::beginDrag()
{
    m_lineRow = -1;
    // A drop before the pointer passed over any row moves nothing.
    m_dropTarget = -1;
    m_dragged.clear();
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        m_dragged.push_back(index.row());
    }
    std::sort(m_dragged.begin(), m_dragged.end());
    if (m_dragged.empty()) {
        return;
    }
    // With nothing selected no drag begins, and later moves ask again.
    m_dragging = true;
    viewport()->setCursor(Qt::DragMoveCursor);
}

void DragRowsList::setDropTarget(int row)
{
    if (row < 0 || row >= topLevelItemCount()) {
        return;
    }
    if (row != m_lineRow) {
        viewport()->update();
    }
    m_lineRow = row;
    m_dropTarget = row;
}

void DragRowsList::drop()
{
    m_scrollTimer.stop();
    m_dragging = false;
    viewport()->unsetCursor();
    viewport()->update();
    m_lineRow = -1;
    if (m_dropTarget < 0) {
        return;
    }
    // E.g. current row 4 dropped after row 1 becomes 2; current row 1 dropped after row 5 becomes
    // 5.
    m_currentRow = m_dropTarget < m_currentRow ? m_dropTarget + 1 : m_dropTarget;
    emit currentRowReported(m_currentRow);

    const int count = topLevelItemCount();
    // Rows go after the target; the last row as target gives count, which appends.
    int insertAt = m_dropTarget + 1;
    if (insertAt < 0 || insertAt >= count) {
        insertAt = count;
    }
    std::vector<QTreeWidgetItem*> moved;
    // E.g. rows 1 and 3 after row 5 of 8: row 1 goes to 5 and old row 3 shifts to 2, which then
    // also goes to 5, so the order ends 0,2,4,5,1,3,6,7. Upward moves insert each row below the
    // one before, keeping their order.
    for (std::size_t k = 0; k < m_dragged.size(); ++k) {
        const int from = m_dragged[k];
        if (from < 0 || from >= topLevelItemCount()) {
            continue;
        }
        QTreeWidgetItem* item = takeTopLevelItem(from);
        const bool down = insertAt > from;
        insertTopLevelItem(down ? insertAt - 1 : insertAt, item);
        for (std::size_t j = k + 1; j < m_dragged.size(); ++j) {
            int& other = m_dragged[j];
            if (down && other > from && other < insertAt) {
                --other;
            } else if (!down && other >= insertAt && other < from) {
                ++other;
            }
        }
        if (!down) {
            ++insertAt;
        }
        moved.push_back(item);
    }
    // Only the moved items stay selected, wherever they now sit.
    clearSelection();
    for (QTreeWidgetItem* item : moved) {
        item->setSelected(true);
    }
}

}  // namespace controls
