/*
 * Keeps the list's rows as MarkIconRow values in a table model whose data gives only column 0's
 * number. The tree view paints each row through paintOwnerDrawnRow with drawCell as the per-cell
 * callback, and drawCell reads numbers and mark bits straight from the model. Row height comes
 * from a RowHeightDelegate, and SetRowHeight relays the view out. keepWidth clamps column resizes
 * using a re-entry guard. Every selection change emits selectedRowChanged.
 */
#include "controls/widgets/mark_icon_list.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPainter>

#include <algorithm>

namespace controls {

// The rows as values; the first column's text is made only for the rows on the screen.
class MarkIconRows final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent) const override
    {
        // Valid parents have no children, so the tree stays a flat list.
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_headings.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || index.column() != 0 || !contains(index.row())) {
            return {};
        }
        return QString::number(m_rows[static_cast<std::size_t>(index.row())].number);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headings.size()) {
            return {};
        }
        return m_headings.at(section);
    }

    void setHeadings(const QStringList& headings)
    {
        beginResetModel();
        m_headings = headings;
        endResetModel();
    }
    void setRows(std::vector<MarkIconRow> rows)
    {
        // A model reset makes the view drop its selection and rebuild every row.
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    void removeRow(int row)
    {
        if (!contains(row)) {
            return;
        }
        // Removing through begin/endRemoveRows lets the view keep the other rows and shift the
        // selection.
        beginRemoveRows({}, row, row);
        m_rows.erase(m_rows.begin() + row);
        endRemoveRows();
    }
    bool contains(int row) const { return row >= 0 && static_cast<std::size_t>(row) < m_rows.size(); }
    // Unchecked; callers test contains first.
    const MarkIconRow& at(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    int size() const { return static_cast<int>(m_rows.size()); }

private:
    QStringList m_headings;
    std::vector<MarkIconRow> m_rows;
};

CMarkIconListCtrl::CMarkIconListCtrl(QWidget* parent)
    : QTreeView(parent), m_rows(new MarkIconRows(this)), m_rowHeight(new RowHeightDelegate(this))
{
    setModel(m_rows);
    setUpOwnerDrawnView(*this, *m_rowHeight);
    header()->setMinimumSectionSize(kMinColumnWidth);
    connect(header(), &QHeaderView::sectionResized, this,
            [this](int column, int, int newSize) { keepWidth(column, newSize); });
    connect(header(), &QHeaderView::sectionCountChanged, this, [this](int, int count) {
        // Columns 1..3 are fixed in width as soon as they exist; column 0 stays resizable.
        for (int column = 1; column <= kMarkColumns && column < count; ++column) {
            header()->setSectionResizeMode(column, QHeaderView::Fixed);
        }
    });
}

CMarkIconListCtrl::~CMarkIconListCtrl() = default;

void CMarkIconListCtrl::SetHeadings(const QStringList& headings)
{
    m_rows->setHeadings(headings);
}

void CMarkIconListCtrl::SetIcons(const QIcon& first, const QIcon& second, const QIcon& third)
{
    m_icons = {first, second, third};
    viewport()->update();
}

void CMarkIconListCtrl::SetRowHeight(int height)
{
    m_rowHeight->SetHeight(height);
    doItemsLayout();
}

void CMarkIconListCtrl::SetRows(std::vector<MarkIconRow> rows)
{
    m_rows->setRows(std::move(rows));
}

void CMarkIconListCtrl::RemoveRow(int row)
{
    m_rows->removeRow(row);
}

int CMarkIconListCtrl::RowCount() const
{
    return m_rows->size();
}

std::optional<MarkIconRow> CMarkIconListCtrl::Row(int row) const
{
    return m_rows->contains(row) ? std::optional(m_rows->at(row)) : std::nullopt;
}

int CMarkIconListCtrl::SelectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Only the first selected row is reported.
    return rows.isEmpty() ? -1 : rows.front().row();
}

void CMarkIconListCtrl::SelectRow(int row)
{
    if (m_rows->contains(row)) {
        setCurrentIndex(m_rows->index(row, 0));
        selectionModel()->select(m_rows->index(row, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

int CMarkIconListCtrl::RowAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

void CMarkIconListCtrl::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    emit selectedRowChanged();
}

void CMarkIconListCtrl::keepWidth(int column, int newSize)
{
    if (m_adjusting) {
        return;
    }
    // Widths are clamped between 10 and the viewport width, and never below 10 even in a narrow
    // viewport. Dragging to 350 in a 300 px viewport resizes the column to 300.
    const int limited = std::clamp(newSize, kMinColumnWidth, std::max(kMinColumnWidth, viewport()->width()));
    if (limited != newSize) {
        // resizeSection emits sectionResized again, and the flag makes that nested call return at
        // once.
        m_adjusting = true;
        header()->resizeSection(column, limited);
        m_adjusting = false;
    }
}

void CMarkIconListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_rows->contains(index.row())) {
        paintOwnerDrawnRow(*this, *painter, option, index, nullptr,
                           [this](QPainter& cellPainter, const ListCell& cell) { drawCell(cellPainter, cell); });
    }
}

void CMarkIconListCtrl::drawCell(QPainter& painter, const ListCell& c) const
{
    QColor fill = palette().color(QPalette::Base);
    if (c.selected) {
        fill = palette().color(QPalette::Highlight);
    } else if (c.column == 1 || c.column == 3) {
        // Unselected mark columns 1 and 3 get the alternate fill, so they stand apart from column
        // 2.
        fill = QColor(kAlternateFill);
    }
    painter.fillRect(c.cell, fill);
    const MarkIconRow& row = m_rows->at(c.row);
    if (c.column == 0) {
        drawCellText(painter, c.text, QString::number(row.number));
    } else if (c.column <= kMarkColumns && (row.marks & (1U << (c.column - 1))) != 0) {
        const QIcon& icon = m_icons.at(static_cast<std::size_t>(c.column - 1));
        const int side = c.text.height();
        // The icon is a square the height of the text rectangle, drawn only when the cell is at
        // least 2 px wider than that, and centred across the cell.
        if (!icon.isNull() && c.text.width() >= side + 2) {
            drawCellIcon(painter, icon, c.text.left() + (c.text.width() - side) / 2, c);
        }
    }
}

}  // namespace controls
