/*
 * Paints the monitor list's header as flat olive sections with centred titles, and fills the strip
 * right of the last section.
 */
#include "transfer/ui/monitor_header_ctrl.h"

#include <QPainter>

namespace transfer::ui {

CMonitorHeaderCtrl::CMonitorHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // Titles neither respond to clicks nor highlight with the selection.
    setSectionsClickable(false);
    setHighlightSections(false);
}

void CMonitorHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid()) {
        return;
    }
    painter->save();
    painter->fillRect(rect, kFill);
    painter->setPen(palette().color(QPalette::Light));
    painter->drawLine(rect.topLeft(), rect.bottomLeft());
    painter->setPen(palette().color(QPalette::Base));
    painter->setFont(font());
    painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine,
                      model() != nullptr ? model()->headerData(logicalIndex, orientation()).toString() : QString());
    painter->restore();
}

void CMonitorHeaderCtrl::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    // length() minus the scroll offset is where the sections end in the viewport: sections 400
    // wide scrolled by 50 end at 350, so a 500-wide viewport gets a 150-pixel fill.
    const int end = length() - offset();
    if (end < viewport()->width()) {
        QPainter painter(viewport());
        painter.fillRect(QRect(end, 0, viewport()->width() - end, viewport()->height()), palette().color(QPalette::Base));
    }
}

}  // namespace transfer::ui
