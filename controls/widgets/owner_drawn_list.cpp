/*
 * Supplies the row machinery for lists that paint their own cells. setUpOwnerDrawnView makes a
 * tree view flat, whole-row-selecting and uniform, and installs a RowHeightDelegate whose sizeHint
 * can fix the row height. paintOwnerDrawnRow then walks the header's sections and hands each
 * cell's rectangles to a CellPainter. OwnerDrawnList wires both onto a QTreeWidget, routing
 * drawRow's cells to the derived drawCell.
 */
#include "controls/widgets/owner_drawn_list.h"

#include <QHeaderView>
#include <QPainter>

namespace controls {

QSize RowHeightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A height of zero or less keeps the style's own hint.
    if (m_height > 0) {
        size.setHeight(m_height);
    }
    return size;
}

void setUpOwnerDrawnView(QTreeView& view, RowHeightDelegate& rowHeight)
{
    view.setRootIsDecorated(false);
    // With uniform heights the view takes all rows' height from one row, which the delegate's
    // single height matches.
    view.setUniformRowHeights(true);
    view.setItemsExpandable(false);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.header()->setStretchLastSection(false);
    view.setItemDelegate(&rowHeight);
}

void paintOwnerDrawnRow(const QTreeView& view, QPainter& painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index, const QTreeWidgetItem* item, const CellPainter& paintCell)
{
    // Saving and restoring keeps the pens and brushes set by cell painters from leaking out of the
    // row.
    painter.save();
    const bool selected = view.selectionModel()->isRowSelected(index.row(), index.parent());
    const int fontHeight = option.fontMetrics.height();
    const QHeaderView& header = *view.header();
    for (int column = 0; column < header.count(); ++column) {
        // Sections are placed by their viewport position, so cells follow horizontal scrolling and
        // moved sections.
        const QRect cell(header.sectionViewportPosition(column), option.rect.top(), header.sectionSize(column),
                         option.rect.height());
        QRect text = cell.adjusted(1, 1, -1, -1);
        // Example: a 24-pixel row gives a 22-pixel text rectangle; with a 16-pixel font it moves
        // down (22 - 16) / 2 = 3.
        if (fontHeight < text.height()) {
            text.translate(0, (text.height() - fontHeight) / 2);
        }
        // The pen is reset before each cell, so a painter's pen change does not carry over;
        // selected rows draw in the Base colour over the highlight.
        painter.setPen(view.palette().color(selected ? QPalette::Base : QPalette::Text));
        paintCell(painter, ListCell{cell, text, item, index.row(), column, selected});
    }
    painter.restore();
}

void drawCellText(QPainter& painter, const QRect& rect, const QString& text)
{
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void drawCellIcon(QPainter& painter, const QIcon& icon, int left, const ListCell& cell)
{
    const int side = cell.text.height();
    icon.paint(&painter, QRect(left, cell.cell.top(), side, side));
}

OwnerDrawnList::OwnerDrawnList(QWidget* parent) : QTreeWidget(parent), m_rowHeight(new RowHeightDelegate(this))
{
    setUpOwnerDrawnView(*this, *m_rowHeight);
}

void OwnerDrawnList::SetRowHeight(int height)
{
    m_rowHeight->SetHeight(height);
    // Laying the items out again makes the view ask for the new height.
    doItemsLayout();
}

void OwnerDrawnList::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Rows with no item behind their index are not painted.
    if (const QTreeWidgetItem* item = itemFromIndex(index); item != nullptr) {
        paintOwnerDrawnRow(*this, *painter, option, index, item,
                           [this](QPainter& cellPainter, const ListCell& cell) { drawCell(cellPainter, cell); });
    }
}

}  // namespace controls
