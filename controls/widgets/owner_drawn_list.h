#pragma once

// A report list whose rows, all of one height, are drawn cell by cell by the derived class.
// The row painting and the row height are free of the item widget, so that a list over a
// model of its own (see mark_icon_list.h) draws its rows the same way.

#include <QIcon>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <functional>

namespace controls {

// One cell being drawn.
struct ListCell {
    QRect cell;
    QRect text;  // the cell less one pixel, moved down to centre the font
    const QTreeWidgetItem* item;  // null in a list over its own model
    int row;
    int column;
    bool selected;
};

// Answers the list's row height when one is set (0: the style's own).
class RowHeightDelegate final : public QStyledItemDelegate {
public:
    explicit RowHeightDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
    void SetHeight(int height) { m_height = height; }
    int Height() const { return m_height; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_height = 0;
};

// The fill of every other row or column where a list stripes its cells.
constexpr QRgb kAlternateFill = qRgb(245, 245, 245);

using CellPainter = std::function<void(QPainter&, const ListCell&)>;

// A flat, whole-row-selecting list of uniform rows, its last column not stretched.
void setUpOwnerDrawnView(QTreeView& view, RowHeightDelegate& rowHeight);
// Paints the row's cells left to right in the header's order of sections.
void paintOwnerDrawnRow(const QTreeView& view, QPainter& painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index, const QTreeWidgetItem* item, const CellPainter& paintCell);
// Text left and top in the rectangle, on one line.
void drawCellText(QPainter& painter, const QRect& rect, const QString& text);
// An icon drawn square, its side the text rectangle's height, its top at the cell's.
void drawCellIcon(QPainter& painter, const QIcon& icon, int left, const ListCell& cell);

// Rows of one height drawn cell by cell by the derived class.
class OwnerDrawnList : public QTreeWidget {
    Q_OBJECT
public:
    explicit OwnerDrawnList(QWidget* parent = nullptr);
    void SetRowHeight(int height);
    int RowHeight() const { return m_rowHeight->Height(); }

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    virtual void drawCell(QPainter& painter, const ListCell& cell) const = 0;

private:
    RowHeightDelegate* m_rowHeight;
};

}  // namespace controls
