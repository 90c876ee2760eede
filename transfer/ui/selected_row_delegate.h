#pragma once

// The selected row of the machine dialogs' lists: each cell orange with a red foot two
// pixels high and its text in white at the cell's top, centred when it fits and from the
// cell's left edge otherwise. Other rows are the list's own.

#include <QColor>
#include <QStyledItemDelegate>

namespace transfer::ui {

class SelectedRowDelegate : public QStyledItemDelegate {
public:
    static inline const QColor kFill{220, 96, 40};
    static inline const QColor kFoot{255, 0, 0};
    static constexpr int kFootHeight = 2;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace transfer::ui
