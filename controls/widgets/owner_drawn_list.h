#pragma once

// A report list whose rows, all of one height, are drawn cell by cell by the derived class.

#include <QIcon>
#include <QTreeWidget>

namespace controls {

// One cell being drawn.
struct ListCell {
    QRect cell;
    QRect text;  // the cell less one pixel, moved down to centre the font
    const QTreeWidgetItem* item;
    int row;
    int column;
    bool selected;
};

// Rows of one height (0: the list's own) drawn cell by cell by the derived class.
class OwnerDrawnList : public QTreeWidget {
    Q_OBJECT
public:
    explicit OwnerDrawnList(QWidget* parent = nullptr);
    void SetRowHeight(int height);
    int RowHeight() const { return m_rowHeight; }

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    virtual void drawCell(QPainter& painter, const ListCell& cell) const = 0;
    // An icon drawn square, its side the text rectangle's height, its top at the cell's.
    static void drawIcon(QPainter& painter, const QIcon& icon, int left, const ListCell& cell);

private:
    int m_rowHeight = 0;
};

}  // namespace controls
