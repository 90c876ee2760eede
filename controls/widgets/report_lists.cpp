/*
 * Implements drawCell for three lists. CIconListCtrl puts an optional icon before the first
 * column's text and adds the same room to that column's size hint. CAutoWidthListCtrl widens any
 * column too narrow for its text once the paint is over. CDragCheckListCtrl stripes its rows and
 * draws its own icons in columns 0, 2 and 3. Through a handler on the header's sectionResized
 * signal, it also holds column widths steady while IsLocked is set and enforces a minimum
 * otherwise.
 */
#include "controls/widgets/report_lists.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace controls {

void CIconListCtrl::SetIcon(const QIcon& icon)
{
    m_icon = icon;
    viewport()->update();
}

int CIconListCtrl::iconRoom(int textHeight) const
{
    // Icon side plus a two-space gap before and after it. Example: a text height of 18 and an
    // 8-pixel gap give 18 + 16 = 34.
    return textHeight + 2 * fontMetrics().horizontalAdvance(QStringLiteral("  "));
}

void CIconListCtrl::drawCell(QPainter& painter, const ListCell& c) const
{
    painter.fillRect(c.cell, palette().color(c.selected ? QPalette::Highlight : QPalette::Base));
    const QString text = c.item->text(c.column);
    if (c.column == 0 && !m_icon.isNull()) {
        const int gap = fontMetrics().horizontalAdvance(QStringLiteral("  "));
        drawCellIcon(painter, m_icon, c.text.left() + gap, c);
        // The text starts after the gap, the icon and a second gap, matching iconRoom.
        drawCellText(painter, c.text.adjusted(iconRoom(c.text.height()), 0, 0, 0), text);
    } else {
        drawCellText(painter, c.text, text);
    }
}

void CIconListCtrl::FitColumnsToTexts()
{
    // ResizeToContents asks sizeHintForColumn, so the icon room below is part of the first
    // column's width.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
}

int CIconListCtrl::sizeHintForColumn(int column) const
{
    const int width = OwnerDrawnList::sizeHintForColumn(column);
    // The first column grows only when an icon is set and at least one row exists to measure.
    if (column != 0 || m_icon.isNull() || topLevelItemCount() == 0) {
        return width;
    }
    // The icon is as tall as the cell's text rectangle: the row less a pixel above and below.
    constexpr int kTextInset = 2;
    // Example: a 20-pixel row gives an 18-pixel icon, so the column gains 18 plus two gaps.
    return width + iconRoom(sizeHintForRow(0) - kTextInset);
}

void CAutoWidthListCtrl::drawCell(QPainter& painter, const ListCell& c) const
{
    const QString text = c.item->text(c.column);
    const int textWidth = fontMetrics().horizontalAdvance(text);
    // Example: 120 pixels of text in a 100-pixel section queue a resize to 130.
    if (header()->sectionSize(c.column) < textWidth) {
        // Widened after this paint; the header repaints the list then.
        QMetaObject::invokeMethod(
            header(), [h = header(), column = c.column, width = textWidth + kTextSlack] { h->resizeSection(column, width); },
            Qt::QueuedConnection);
    }
    painter.fillRect(c.cell, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Text));
    // The text is centred on the whole cell rather than on the inset text rectangle.
    const int down = (c.cell.height() - fontMetrics().height()) / 2;
    drawCellText(painter, c.cell.translated(0, down), text);
}

CDragCheckListCtrl::CDragCheckListCtrl(QWidget* parent) : DragRowsList(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(header(), &QHeaderView::sectionResized, this,
            [this](int column, int oldSize, int newSize) { keepWidth(column, oldSize, newSize); });
}

void CDragCheckListCtrl::keepWidth(int column, int oldSize, int newSize)
{
    // resizeSection below emits sectionResized again, and this flag stops that call from
    // re-entering.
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
    // Even rows take Base and odd rows kAlternateFill; selection overrides both below.
    QColor fill = (c.row % 2 == 0) ? palette().color(QPalette::Base) : QColor(kAlternateFill);
    // In a selected row whose column 2 is empty, column 3 stays Base instead of taking the
    // highlight.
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
            drawCellIcon(painter, icon, c.text.left(), c);
            // The text moves right by the icon's side plus one space.
            drawCellText(painter, c.text.adjusted(c.text.height() + space, 0, 0, 0), text);
        }
    };
    switch (c.column) {
    case 0: iconAndText(m_programIcon); break;
    case 2:
        // An empty column 2 draws nothing, not even its icon.
        if (!text.isEmpty()) {
            iconAndText(m_toolIcon);
        }
        break;
    case 3:
        // The done icon needs text in both columns 0 and 2; column 3's own text is never drawn.
        if (!m_doneIcon.isNull() && !c.item->text(0).isEmpty() && !toolEmpty) {
            drawCellIcon(painter, m_doneIcon, c.text.left(), c);
        }
        break;
    default: drawCellText(painter, c.text, text); break;
    }
}

}  // namespace controls
