/*
 * Paints the grid's cells through a delegate and keeps each row's check flag as extra data on that
 * row's column-0 item, so the flag moves whenever that item moves. CheckSquare computes the
 * check-box square once, and both the delegate's painting and mousePressEvent's toggle use it, so
 * what is drawn and what is clickable agree. Wheel turns and content scrolls emit scrolled before
 * the base class acts. The colour combo box paints its closed field in paintEvent and its popup
 * rows in a delegate, and both take their pen from GetItemColor.
 */
#include "controls/widgets/grid_list.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace controls {

namespace {

constexpr int kFlagRole = Qt::UserRole + 1;
const QColor kFirstColumnFill(240, 240, 240);
const QColor kYesColour(0, 255, 0);
const QColor kNoColour(255, 0, 0);
constexpr int kTextLeft = 3;
constexpr int kTextTop = 2;
constexpr int kMinCheckSide = 10;
constexpr int kTextAt = 2;

// Draws one grid cell: frame, fill, the check box of column 2 and the coloured text.
class GridCellDelegate final : public QStyledItemDelegate {
public:
    explicit GridCellDelegate(CGridListCtrl* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const QPalette& pal = m_grid->palette();
        const QRect cell = option.rect;
        // The view selects whole rows, so the row's selection state decides every cell's look, not
        // just this index's.
        const bool selected = m_grid->selectionModel()->isRowSelected(index.row(), {});
        painter->setPen(pal.color(QPalette::Dark));
        painter->drawRect(cell.adjusted(0, 0, -1, -1));
        const QRect inner = cell.adjusted(1, 1, 0, 0);
        // Only the last row gets the extra shadow line along its bottom edge, closing the grid
        // below.
        if (index.row() == m_grid->rowCount() - 1) {
            painter->setPen(pal.color(QPalette::Shadow));
            painter->drawLine(cell.left(), cell.bottom(), cell.right() - 1, cell.bottom());
        }
        const int column = index.column();
        if (column == 0) {
            // Only column 0 shows the selection highlight; the other columns keep the base fill
            // even on a selected row.
            painter->fillRect(inner.adjusted(0, 0, -1, -1), selected ? pal.color(QPalette::Highlight) : kFirstColumnFill);
        } else {
            painter->fillRect(inner.adjusted(0, 0, -1, -1), pal.color(QPalette::Base));
        }
        if (column == CGridListCtrl::kCheckColumn) {
            const int rowHeight = cell.height();
            // This box serves only the size test below; the drawn check box takes its rectangle
            // from CheckSquare.
            QRect box(cell.left(), cell.top() + 2, cell.width(), cell.height() - 2);
            if (cell.width() <= rowHeight) {
                box.setRight(cell.left() + rowHeight);
            }
            // The check box is drawn when either side reaches 10 px. For an 8×8 cell the box is 9
            // wide and 6 high, so nothing is drawn.
            if (box.width() >= kMinCheckSide || box.height() >= kMinCheckSide) {
                QStyleOptionButton check;
                // Clipping to the cell keeps a square wider than the column from spilling into its
                // neighbours.
                check.rect = m_grid->CheckSquare(index.row()).translated(0, 0).intersected(cell);
                check.state = QStyle::State_Enabled | (m_grid->GetRowFlag(index.row()) ? QStyle::State_On : QStyle::State_Off);
                m_grid->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, m_grid);
            }
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            QColor colour = (column == 0 && selected) ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
            // In a five-column grid, value text starting with 'Y' is drawn green and any other
            // value text red, overriding the selection colour.
            if (column == CGridListCtrl::kValueColumn && m_grid->columnCount() == CGridListCtrl::kValueGridColumns) {
                colour = text.startsWith(QLatin1Char('Y')) ? kYesColour : kNoColour;
            }
            // The text starts 3 px right of and 2 px below the cell's corner, and is elided with
            // an ellipsis to fit the rectangle's width.
            const QRect textRect(QPoint(cell.left() + kTextLeft, cell.top() + kTextTop), cell.bottomRight() - QPoint(1, 0));
            painter->setPen(colour);
            painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
        }
        painter->restore();
    }

private:
    CGridListCtrl* m_grid;
};

}  // namespace

CGridHeaderCtrl::CGridHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
}

void CGridHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    const QPalette& pal = palette();
    painter->setPen(pal.color(QPalette::Shadow));
    painter->drawRect(rect.adjusted(0, -1, -1, -1));
    painter->setPen(pal.color(QPalette::Light));
    painter->drawLine(rect.left() + 1, rect.top(), rect.right() - 1, rect.top());
    painter->fillRect(rect.adjusted(1, 1, -2, -2), pal.color(QPalette::Button));
    painter->setPen(pal.color(QPalette::Shadow));
    painter->drawLine(rect.left() + 1, rect.bottom() - 1, rect.right() - 1, rect.bottom() - 1);
    painter->setPen(pal.color(QPalette::Dark));
    painter->drawLine(rect.right() - 1, rect.top() + 1, rect.right() - 1, rect.bottom() - 2);
    painter->setPen(pal.color(QPalette::WindowText));
    painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine,
                      model() ? model()->headerData(logicalIndex, orientation()).toString() : QString());
    painter->restore();
}

void CGridHeaderCtrl::paintEvent(QPaintEvent* event)
{
    {
        // The painter is scoped so it is destroyed before the base paintEvent opens its own
        // painter on the same viewport; Qt allows only one active painter per device.
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), palette().color(QPalette::Button));
    }
    QHeaderView::paintEvent(event);
}

CGridListCtrl::CGridListCtrl(QWidget* parent) : QTableWidget(parent)
{
    setHorizontalHeader(new CGridHeaderCtrl(this));
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->hide();
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new GridCellDelegate(this));
    // Columns can be added after construction, so the check column is fixed in width as soon as it
    // exists.
    connect(horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this](int, int count) {
        if (count > kCheckColumn) {
            horizontalHeader()->setSectionResizeMode(kCheckColumn, QHeaderView::Fixed);
        }
    });
}

void CGridListCtrl::SetRowHeight(int height)
{
    // Non-positive heights are ignored. A minimum section size of 1 stops small heights from being
    // raised to the style's minimum, and Fixed mode stops users from resizing rows.
    if (height > 0) {
        verticalHeader()->setMinimumSectionSize(1);
        verticalHeader()->setDefaultSectionSize(height);
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    }
}

int CGridListCtrl::RowHeight() const
{
    // Returns the default height that every row uses under Fixed mode.
    return verticalHeader()->defaultSectionSize();
}

QTableWidgetItem* CGridListCtrl::flagItem(int row)
{
    // Creates the column-0 item on demand, so a flag can be stored on a row that has no text.
    QTableWidgetItem* cell = item(row, 0);
    if (cell == nullptr) {
        cell = new QTableWidgetItem;
        setItem(row, 0, cell);
    }
    return cell;
}

bool CGridListCtrl::GetRowFlag(int row) const
{
    const QTableWidgetItem* cell = item(row, 0);
    // A row without a column-0 item reads as unflagged.
    return cell != nullptr && cell->data(kFlagRole).toBool();
}

void CGridListCtrl::SetRowFlag(int row, bool flag)
{
    if (row < 0 || row >= rowCount()) {
        return;
    }
    flagItem(row)->setData(kFlagRole, flag);
}

void CGridListCtrl::MoveRow(int from, int to)
{
    if (from < 0 || from >= rowCount() || to < 0 || to >= rowCount() || from == to) {
        return;
    }
    // takeItem releases the items before the row is removed, so they are not deleted along with
    // it. Null cells are skipped when the items are put back.
    std::vector<QTableWidgetItem*> items;
    for (int column = 0; column < columnCount(); ++column) {
        items.push_back(takeItem(from, column));
    }
    removeRow(from);
    // The insert uses the numbering after removal, so the row ends at index to. Moving row 1 to 3
    // of 5 removes it, leaving rows 0..3, then inserts at 3.
    insertRow(to);
    for (int column = 0; column < columnCount(); ++column) {
        if (items[static_cast<std::size_t>(column)] != nullptr) {
            setItem(to, column, items[static_cast<std::size_t>(column)]);
        }
    }
}

QRect CGridListCtrl::CheckSquare(int row) const
{
    const int height = rowHeight(row);
    // The square's side is the row height, centred across the check column in viewport
    // coordinates. A column at x 100 and 40 wide with 20 px rows gives x 110..129.
    const int left = columnViewportPosition(kCheckColumn) + (columnWidth(kCheckColumn) - height) / 2;
    return {left, rowViewportPosition(row), height, height};
}

void CGridListCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos.y());
    if (row >= 0 && event->button() == Qt::LeftButton) {
        // The flag toggles only when the press is inside the square, but any left press on a row
        // records that row. The base class still handles the press, so selection follows.
        if (columnCount() > kCheckColumn && CheckSquare(row).contains(pos)) {
            SetRowFlag(row, !GetRowFlag(row));
        }
        m_lastClicked = row;
        viewport()->update();
    }
    QTableWidget::mousePressEvent(event);
}

void CGridListCtrl::wheelEvent(QWheelEvent* event)
{
    emit scrolled();
    QTableWidget::wheelEvent(event);
}

void CGridListCtrl::scrollContentsBy(int dx, int dy)
{
    emit scrolled();
    QTableWidget::scrollContentsBy(dx, dy);
}

namespace {

// Draws an item's first character in its colour.
class ColorItemDelegate final : public QStyledItemDelegate {
public:
    explicit ColorItemDelegate(CColorItemComboBox* combo) : QStyledItemDelegate(combo), m_combo(combo) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Popup rows show only a focus rectangle, never the highlight fill, so the coloured
        // character stays readable.
        painter->fillRect(option.rect, m_combo->palette().color(QPalette::Base));
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect;
            m_combo->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, m_combo);
        }
        const QString text = index.data().toString();
        if (!text.isEmpty()) {
            painter->setPen(m_combo->GetItemColor(index.row()));
            painter->drawText(option.rect.adjusted(kTextAt, kTextAt, 0, 0), Qt::AlignLeft | Qt::AlignTop, text.left(1));
        }
    }

private:
    CColorItemComboBox* m_combo;
};

}  // namespace

CColorItemComboBox::CColorItemComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new ColorItemDelegate(this));
}

void CColorItemComboBox::SetItemColors(std::vector<QColor> colors)
{
    m_colors = std::move(colors);
    update();
}

QColor CColorItemComboBox::GetItemColor(int index) const
{
    // Indexes outside the items or past the colour table get black.
    if (index >= 0 && index < count() && index < static_cast<int>(m_colors.size())) {
        return m_colors[static_cast<std::size_t>(index)];
    }
    return Qt::black;
}

void CColorItemComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The text is cleared so the style draws the frame and arrow without the full text, and the
    // coloured first character is drawn over the edit field instead.
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.fillRect(field, palette().color(QPalette::Base));
    const QString text = currentText();
    if (!text.isEmpty()) {
        painter.setPen(GetItemColor(currentIndex()));
        painter.drawText(field.adjusted(kTextAt, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text.left(1));
    }
}

}  // namespace controls
