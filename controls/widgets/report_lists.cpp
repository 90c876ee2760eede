#include "controls/widgets/report_lists.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace controls {

namespace {

const QColor kAlternateFill(245, 245, 245);
constexpr int kDropLineInset = 10;
constexpr int kDropLineWidth = 2;

// Answers the list's row height when one is set.
class RowHeightDelegate final : public QStyledItemDelegate {
public:
    explicit RowHeightDelegate(OwnerDrawnList* list) : QStyledItemDelegate(list), m_list(list) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_list->RowHeight() > 0) {
            size.setHeight(m_list->RowHeight());
        }
        return size;
    }

private:
    OwnerDrawnList* m_list;
};

void drawCellText(QPainter& painter, const QRect& rect, const QString& text)
{
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

}  // namespace

OwnerDrawnList::OwnerDrawnList(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setStretchLastSection(false);
    setItemDelegate(new RowHeightDelegate(this));
}

void OwnerDrawnList::SetRowHeight(int height)
{
    m_rowHeight = height;
    doItemsLayout();
}

void OwnerDrawnList::drawIcon(QPainter& painter, const QIcon& icon, int left, const ListCell& cell)
{
    const int side = cell.text.height();
    icon.paint(&painter, QRect(left, cell.cell.top(), side, side));
}

void OwnerDrawnList::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QTreeWidgetItem* item = itemFromIndex(index);
    if (item == nullptr) {
        return;
    }
    painter->save();
    const bool selected = selectionModel()->isRowSelected(index.row(), index.parent());
    const int fontHeight = option.fontMetrics.height();
    for (int column = 0; column < header()->count(); ++column) {
        const QRect cell(header()->sectionViewportPosition(column), option.rect.top(), header()->sectionSize(column),
                         option.rect.height());
        QRect text = cell.adjusted(1, 1, -1, -1);
        if (fontHeight < text.height()) {
            text.translate(0, (text.height() - fontHeight) / 2);
        }
        painter->setPen(palette().color(selected ? QPalette::Base : QPalette::Text));
        drawCell(*painter, ListCell{cell, text, item, index.row(), column, selected});
    }
    painter->restore();
}

void CIconListCtrl::SetIcon(const QIcon& icon)
{
    m_icon = icon;
    viewport()->update();
}

void CIconListCtrl::drawCell(QPainter& painter, const ListCell& c) const
{
    painter.fillRect(c.cell, palette().color(c.selected ? QPalette::Highlight : QPalette::Base));
    const QString text = c.item->text(c.column);
    if (c.column == 0 && !m_icon.isNull()) {
        const int gap = fontMetrics().horizontalAdvance(QStringLiteral("  "));
        drawIcon(painter, m_icon, c.text.left() + gap, c);
        drawCellText(painter, c.text.adjusted(c.text.height() + 2 * gap, 0, 0, 0), text);
    } else {
        drawCellText(painter, c.text, text);
    }
}

void CAutoWidthListCtrl::drawCell(QPainter& painter, const ListCell& c) const
{
    const QString text = c.item->text(c.column);
    const int textWidth = fontMetrics().horizontalAdvance(text);
    if (header()->sectionSize(c.column) < textWidth) {
        // Widened after this paint; the header repaints the list then.
        QMetaObject::invokeMethod(
            header(), [h = header(), column = c.column, width = textWidth + kTextSlack] { h->resizeSection(column, width); },
            Qt::QueuedConnection);
    }
    painter.fillRect(c.cell, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Text));
    const int down = (c.cell.height() - fontMetrics().height()) / 2;
    drawCellText(painter, c.cell.translated(0, down), text);
}

CMarkIconListCtrl::CMarkIconListCtrl(QWidget* parent) : OwnerDrawnList(parent)
{
    header()->setMinimumSectionSize(kMinColumnWidth);
    connect(header(), &QHeaderView::sectionResized, this,
            [this](int column, int, int newSize) { keepWidth(column, newSize); });
    connect(header(), &QHeaderView::sectionCountChanged, this, [this](int, int count) {
        for (int column = 1; column <= 3 && column < count; ++column) {
            header()->setSectionResizeMode(column, QHeaderView::Fixed);
        }
    });
}

void CMarkIconListCtrl::SetIcons(const QIcon& first, const QIcon& second, const QIcon& third)
{
    m_icons = {first, second, third};
    viewport()->update();
}

void CMarkIconListCtrl::keepWidth(int column, int newSize)
{
    if (m_adjusting) {
        return;
    }
    const int limited = std::clamp(newSize, kMinColumnWidth, std::max(kMinColumnWidth, viewport()->width()));
    if (limited != newSize) {
        m_adjusting = true;
        header()->resizeSection(column, limited);
        m_adjusting = false;
    }
}

void CMarkIconListCtrl::drawCell(QPainter& painter, const ListCell& c) const
{
    QColor fill = palette().color(QPalette::Base);
    if (c.selected) {
        fill = palette().color(QPalette::Highlight);
    } else if (c.column == 1 || c.column == 3) {
        fill = kAlternateFill;
    }
    painter.fillRect(c.cell, fill);
    const QString text = c.item->text(c.column);
    if (c.column == 0) {
        drawCellText(painter, c.text, text);
    } else if (c.column <= 3 && !text.isEmpty()) {
        const QIcon& icon = m_icons.at(static_cast<std::size_t>(c.column - 1));
        const int side = c.text.height();
        if (!icon.isNull() && c.text.width() >= side + 2) {
            drawIcon(painter, icon, c.text.left() + (c.text.width() - side) / 2, c);
        }
    }
}

CDragCheckListCtrl::CDragCheckListCtrl(QWidget* parent) : OwnerDrawnList(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(header(), &QHeaderView::sectionResized, this,
            [this](int column, int oldSize, int newSize) { keepWidth(column, oldSize, newSize); });
}

void CDragCheckListCtrl::keepWidth(int column, int oldSize, int newSize)
{
    if (m_adjusting) {
        return;
    }
    // Locked: dividers do not move (drag or double click); otherwise no narrower than 80.
    const int kept = IsLocked() ? oldSize : std::max(newSize, kMinColumnWidth);
    if (kept != newSize) {
        m_adjusting = true;
        header()->resizeSection(column, kept);
        m_adjusting = false;
    }
}

void CDragCheckListCtrl::drawCell(QPainter& painter, const ListCell& c) const
{
    const QString text = c.item->text(c.column);
    const bool toolEmpty = c.item->text(2).isEmpty();
    QColor fill = (c.row % 2 == 0) ? palette().color(QPalette::Base) : kAlternateFill;
    if (c.selected && !(c.column == 3 && toolEmpty)) {
        fill = palette().color(QPalette::Highlight);
    } else if (c.selected) {
        fill = palette().color(QPalette::Base);
    }
    painter.fillRect(c.cell, fill);
    const int space = fontMetrics().horizontalAdvance(QLatin1Char(' '));
    const auto iconAndText = [&](const QIcon& icon) {
        if (icon.isNull()) {
            drawCellText(painter, c.text, text);
        } else {
            drawIcon(painter, icon, c.text.left(), c);
            drawCellText(painter, c.text.adjusted(c.text.height() + space, 0, 0, 0), text);
        }
    };
    switch (c.column) {
    case 0: iconAndText(m_programIcon); break;
    case 2:
        if (!text.isEmpty()) {
            iconAndText(m_toolIcon);
        }
        break;
    case 3:
        if (!m_doneIcon.isNull() && !c.item->text(0).isEmpty() && !toolEmpty) {
            drawIcon(painter, m_doneIcon, c.text.left(), c);
        }
        break;
    default: drawCellText(painter, c.text, text); break;
    }
}

void CDragCheckListCtrl::paintEvent(QPaintEvent* event)
{
    OwnerDrawnList::paintEvent(event);
    if (!m_dragging || m_lineRow < 0 || m_lineRow >= topLevelItemCount()) {
        return;
    }
    const QRect row = visualRect(model()->index(m_lineRow, 0));
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::WindowText), kDropLineWidth));
    const int y = row.bottom() + 1 - 2;
    painter.drawLine(kDropLineInset, y, viewport()->width() - kDropLineInset, y);
}

void CDragCheckListCtrl::mousePressEvent(QMouseEvent* event)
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
    m_pressed = onSelection;
    if (!onSelection) {
        OwnerDrawnList::mousePressEvent(event);
    }
}

void CDragCheckListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_pressed && !m_dragging && !IsLocked()
        && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        beginDrag();
    }
    if (!m_dragging) {
        m_scrollTimer.stop();
        if (!m_pressed) {
            OwnerDrawnList::mouseMoveEvent(event);
        }
        return;
    }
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

void CDragCheckListCtrl::mouseReleaseEvent(QMouseEvent* event)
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

void CDragCheckListCtrl::timerEvent(QTimerEvent* event)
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
    setDropTarget(m_dropTarget + step);
}

void CDragCheckListCtrl::beginDrag()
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
    m_dragging = true;
    viewport()->setCursor(Qt::DragMoveCursor);
}

void CDragCheckListCtrl::setDropTarget(int row)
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

void CDragCheckListCtrl::drop()
{
    m_scrollTimer.stop();
    m_dragging = false;
    viewport()->unsetCursor();
    viewport()->update();
    m_lineRow = -1;
    if (m_dropTarget < 0) {
        return;
    }
    m_currentRow = m_dropTarget < m_currentRow ? m_dropTarget + 1 : m_dropTarget;
    emit currentRowReported(m_currentRow);

    const int count = topLevelItemCount();
    int insertAt = m_dropTarget + 1;
    if (insertAt < 0 || insertAt >= count) {
        insertAt = count;
    }
    std::vector<QTreeWidgetItem*> moved;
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
    clearSelection();
    for (QTreeWidgetItem* item : moved) {
        item->setSelected(true);
    }
}

}  // namespace controls
