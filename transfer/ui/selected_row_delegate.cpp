/*
 * Draws every cell of the machine lists. An unselected cell goes to the base delegate with its
 * focus flag cleared, so it shows no focus frame. A selected cell is filled, footed and lettered
 * here.
 */
#include "transfer/ui/selected_row_delegate.h"

#include <QPainter>

namespace transfer::ui {

void SelectedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!option.state.testFlag(QStyle::State_Selected)) {
        QStyleOptionViewItem plain = option;
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
        return;
    }
    const QRect cell = option.rect;
    painter->save();
    painter->fillRect(cell, kFill);
    painter->fillRect(QRect(cell.left(), cell.bottom() - kFootHeight + 1, cell.width(), kFootHeight), kFoot);
    painter->setPen(Qt::white);
    painter->setFont(option.font);
    const QString text = index.data(Qt::DisplayRole).toString();
    const int textWidth = option.fontMetrics.horizontalAdvance(text);
    // Text narrower than the cell is centred; text as wide as the cell or wider starts at its left
    // edge, so its start stays visible.
    const Qt::Alignment horizontal = textWidth < cell.width() ? Qt::AlignHCenter : Qt::AlignLeft;
    painter->drawText(cell, horizontal | Qt::AlignTop, text);
    painter->restore();
}

}  // namespace transfer::ui
