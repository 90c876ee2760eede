#include "controls/widgets/owner_drawn_list.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace controls {

namespace {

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

}  // namespace controls
