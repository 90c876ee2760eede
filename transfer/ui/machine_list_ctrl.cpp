/*
 * Draws and drives the monitor's machine list. The constructor installs the monitor header, fixes
 * the picture column, clamps user resizes and forwards the reported current row as
 * machineSelected. drawCell paints every cell itself, handing column 0 to drawMachineCell and
 * adding an arrow in the status column. Drags depend on the row lock and the anyTransferRunning
 * callback. The mouse and menu handlers emit clicked first, then keep the selected row as it was
 * around the base list or the menu's handlers.
 */
#include "transfer/ui/machine_list_ctrl.h"

#include "platform/ui/message_box.h"
#include "transfer/transfer_texts.h"
#include "transfer/ui/monitor_header_ctrl.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>

namespace transfer::ui {

namespace {

constexpr const char* kNoDragWhileRunning = "必须停止所有机床通信才能调整行位置";
constexpr int kArrowInset = 2;

void drawCentred(QPainter& painter, const QRect& rect, const QString& text)
{
    painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
}

}  // namespace

CMachineListCtrl::CMachineListCtrl(std::function<bool()> anyTransferRunning, QWidget* parent)
    : DragRowsList(parent), m_anyTransferRunning(std::move(anyTransferRunning)), m_header(new CMonitorHeaderCtrl(this))
{
    setHeader(m_header);
    m_header->setStretchLastSection(false);
    m_header->setMinimumSectionSize(kMinColumnWidth);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setDragFromAnyRow(true);
    setColumnCount(kColumnCount);
    // Every header resize, by the user or by resizeSection, passes through keepWidth.
    connect(m_header, &QHeaderView::sectionResized, this,
            [this](int column, int oldSize, int newSize) { keepWidth(column, oldSize, newSize); });
    connect(this, &DragRowsList::currentRowReported, this, [this](int row) {
        if (row >= 0) {
            emit machineSelected(row);
        }
    });
    applyResizeModes();
}

void CMachineListCtrl::SetPictures(const QIcon& machineIcon, const QPixmap& rowPicture)
{
    m_machineIcon = machineIcon;
    m_rowPicture = rowPicture;
    viewport()->update();
}

int CMachineListCtrl::Highlighted() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void CMachineListCtrl::SetHighlighted(int row)
{
    // Any out-of-range row, -1 included, clears both the selection and the current row instead of
    // selecting an item.
    if (row < 0 || row >= topLevelItemCount()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentItem(topLevelItem(row));
    topLevelItem(row)->setSelected(true);
    setCurrentRow(row);
}

void CMachineListCtrl::SetColumnWidths(const std::array<int, kColumnCount>& widths)
{
    // m_adjusting makes keepWidth ignore these resizes, so widths from the program are not clamped
    // to the viewport.
    m_adjusting = true;
    for (int column = 0; column < kColumnCount; ++column) {
        m_header->resizeSection(column, widths[static_cast<std::size_t>(column)]);
    }
    m_adjusting = false;
}

void CMachineListCtrl::SetColumnWidthsLocked(bool locked)
{
    m_lockColumnWidths = locked;
    applyResizeModes();
}

void CMachineListCtrl::applyResizeModes()
{
    for (int column = 0; column < kColumnCount; ++column) {
        // The picture column never takes user resizes; the other columns do only while widths are
        // unlocked.
        const bool fixed = m_lockColumnWidths || column == kPictureColumn;
        m_header->setSectionResizeMode(column, fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
    }
}

void CMachineListCtrl::keepWidth(int column, int, int newSize)
{
    // Set while this control itself resizes, which breaks the loop of resizeSection emitting
    // sectionResized back into here.
    if (m_adjusting) {
        return;
    }
    // Example: with a 300-pixel viewport a drag to 500 is set back to 300 and a drag to 4 to 10; a
    // viewport narrower than 10 still allows 10.
    const int kept = std::clamp(newSize, kMinColumnWidth, std::max(kMinColumnWidth, viewport()->width()));
    if (kept != newSize) {
        m_adjusting = true;
        m_header->resizeSection(column, kept);
        m_adjusting = false;
    }
}

bool CMachineListCtrl::mayBeginDrag()
{
    // Rows start locked, so no drag begins until SetRowsLocked(false).
    if (m_lockRows) {
        return false;
    }
    // A null callback counts as no transfer running.
    if (m_anyTransferRunning && m_anyTransferRunning()) {
        // The transfers and their slots follow the rows.
        platform::ui::showMessage(QString::fromUtf8(kNoDragWhileRunning), QMessageBox::Warning, QMessageBox::Ok,
                                  QMessageBox::NoButton, this);
        return false;
    }
    return true;
}

void CMachineListCtrl::mousePressEvent(QMouseEvent* event)
{
    // clicked is emitted before any selection change, for every button.
    emit clicked();
    // A right press beside the rows keeps the selected row painted: the menu it opens acts
    // on that row.
    if (event->button() == Qt::RightButton && itemAt(event->position().toPoint()) == nullptr) {
        event->accept();
        return;
    }
    DragRowsList::mousePressEvent(event);
}

void CMachineListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit clicked();
    // Read before the base handler runs, so the row set again below is the one selected before the
    // double click; -1 there clears the selection.
    const int row = Highlighted();
    DragRowsList::mouseDoubleClickEvent(event);
    // A double click selects and focuses the selected row again, wherever it lands.
    SetHighlighted(row);
}

void CMachineListCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    emit clicked();
    // The menu acts on the row it was asked on: that row becomes the selected machine, as
    // a left press makes it. From the keyboard, or beside the rows, it stays as it was.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        if (QTreeWidgetItem* item = itemAt(event->pos())) {
            const int pressed = indexOfTopLevelItem(item);
            SetHighlighted(pressed);
            emit machineSelected(pressed);
        }
    }
    // The highlight as it stands before the menu is asked. It is set again once the
    // contextMenuAsked handlers return, undoing any selection change made while the menu was up.
    const int row = Highlighted();
    emit contextMenuAsked(event->globalPos());
    SetHighlighted(row);
}

void CMachineListCtrl::drawCell(QPainter& painter, const controls::ListCell& c) const
{
    const QString text = c.item->text(c.column);
    if (c.column == 0) {
        drawMachineCell(painter, c);
        return;
    }
    // Odd rows get kOddRowFill and even rows the palette's base colour; the picture column uses
    // this only for unselected rows.
    const QColor plainFill = c.row % 2 == 1 ? kOddRowFill : palette().color(QPalette::Base);
    if (c.column == kPictureColumn) {
        if (c.selected) {
            painter.fillRect(c.cell, palette().color(QPalette::Base));
            const int side = c.cell.height();
            // The picture is a square of the cell's height, centred when the cell is wider: a 40
            // by 16 cell puts it 12 pixels in, while a narrower cell starts it at the left edge.
            const int left = c.cell.width() > side ? c.cell.left() + (c.cell.width() - side) / 2 : c.cell.left();
            if (!m_rowPicture.isNull()) {
                painter.drawPixmap(QRect(left, c.cell.top(), side, side), m_rowPicture);
            }
        } else {
            painter.fillRect(c.cell, plainFill);
        }
        return;
    }
    if (c.selected) {
        painter.fillRect(c.cell, kHighlightFill);
        painter.fillRect(QRect(c.cell.left(), c.cell.bottom() + 1 - kHighlightFootHeight, c.cell.width(),
                               kHighlightFootHeight),
                         kHighlightFoot);
        painter.setPen(palette().color(QPalette::Base));
    } else {
        painter.fillRect(c.cell, plainFill);
        painter.setPen(palette().color(QPalette::Text));
    }
    drawCentred(painter, c.text, text);
    if (c.column == kStatusColumn) {
        drawStatusArrow(painter, c, text);
    }
}

void CMachineListCtrl::drawMachineCell(QPainter& painter, const controls::ListCell& c) const
{
    // A raised button face.
    const QRect r = c.cell;
    painter.fillRect(r, palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawLine(r.left() + 1, r.bottom() - 2, r.right() - 1, r.bottom() - 2);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(r.right() - 2, r.top() + 1, r.right() - 2, r.bottom() - 1);

    const QString name = c.item->text(0);
    // Any status text marks the machine as running; red for running wins over blue for selected.
    const bool running = !c.item->text(kStatusColumn).isEmpty();
    QColor nameColour = palette().color(QPalette::Text);
    if (running) {
        nameColour = kRunningName;
    } else if (c.selected) {
        nameColour = kHighlightedName;
    }
    const int side = r.height();
    const QString shown = QStringLiteral(" ") + name;
    // Icon and name are centred as one block: a 16-pixel row with a 60-pixel name is 76 wide, so
    // in a 100-pixel cell it starts 12 pixels in; a block as wide as the cell or wider starts at
    // the cell's left edge.
    const int width = side + fontMetrics().horizontalAdvance(shown);
    const int left = width < r.width() ? r.left() + (r.width() - width) / 2 : r.left();
    if (!m_machineIcon.isNull()) {
        m_machineIcon.paint(&painter, QRect(left, r.top(), side, side));
    }
    painter.setPen(nameColour);
    painter.drawText(QRect(left + side, c.text.top(), r.right() - left - side, c.text.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}

void CMachineListCtrl::drawStatusArrow(QPainter& painter, const controls::ListCell& c, const QString& text) const
{
    const bool sending = text == QString::fromUtf8(texts::kSending);
    // Only the sending and receiving texts get an arrow; any other status, empty included, is
    // drawn as text alone.
    if (!sending && text != QString::fromUtf8(texts::kReceiving)) {
        return;
    }
    const int textWidth = fontMetrics().horizontalAdvance(text);
    // The text is centred, so it ends half the leftover width before the right: a text rect at 0
    // and 100 wide with a 40-pixel text gives 70, where the arrow's square begins.
    const int textEnd = c.text.left() + (c.text.width() + textWidth) / 2;
    const QRectF box = QRectF(textEnd, c.cell.top(), c.cell.height(), c.cell.height())
                           .adjusted(kArrowInset, kArrowInset, -kArrowInset, -kArrowInset);
    const qreal l = box.left();
    const qreal rr = box.right();
    const qreal m = box.center().x();
    const qreal t = box.top();
    const qreal b = box.bottom();
    const qreal y1 = t + box.height() / 3;
    const qreal y2 = t + 2 * box.height() / 3;
    const qreal cy = box.center().y();
    // Sending points the arrow left, with its tip at the box's left middle; receiving points it
    // right, with its tip at the right middle. Each has a shaft a third of the box high.
    const std::array<QPointF, 7> left{QPointF(l, cy), {m, t}, {m, y1}, {rr, y1}, {rr, y2}, {m, y2}, {m, b}};
    const std::array<QPointF, 7> right{QPointF(l, y1), {m, y1}, {m, t}, {rr, cy}, {m, b}, {m, y2}, {l, y2}};
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kArrow);
    painter.drawPolygon(sending ? left.data() : right.data(), 7);
    painter.restore();
}

}  // namespace transfer::ui
