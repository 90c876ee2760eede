/*
 * Draws a tab widget's tabs and page frame itself. A tab bar that paints nothing still lays out
 * and hits the tabs, and TabRect shifts its rectangles into widget coordinates. paintEvent draws
 * the labels, lifting the current one, then each tab's edges, then the page's frame with an
 * opening under the current tab.
 */
#include "controls/widgets/flat_tab_ctrl.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTabBar>

namespace controls {

namespace {

constexpr int kLift = 2;        // the current tab stands this much higher
constexpr int kMargin = 2;      // room left and above the tabs for the raised tab
constexpr int kChamfer = 2;

// A tab bar that draws nothing: the tab control paints the tabs over the whole widget.
class ClearTabBar final : public QTabBar {
public:
    // Layout, hit testing and switching stay with QTabBar; only the drawing is removed.
    explicit ClearTabBar(QWidget* parent) : QTabBar(parent) { setDrawBase(false); }

protected:
    void paintEvent(QPaintEvent*) override {}
    QSize tabSizeHint(int index) const override
    {
        // Each tab is kMargin taller, which leaves room for the lifted current tab.
        return QTabBar::tabSizeHint(index) + QSize(0, kMargin);
    }
};

}  // namespace

CFlatTabCtrl::CFlatTabCtrl(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new ClearTabBar(this));
    setDocumentMode(true);
}

QRect CFlatTabCtrl::TabRect(int index) const
{
    const QTabBar* bar = tabBar();
    // E.g. a 60×20 tab at the bar's origin gives left 2, top 2, right 62, bottom 20.
    const QRect r = bar->tabRect(index).translated(bar->pos());
    // Win32-like rectangle: right and bottom are one past the last pixel.
    return QRect(QPoint(r.left() + kMargin, r.top() + kMargin), QPoint(r.right() + kMargin + 1, r.bottom() + 1));
}

void CFlatTabCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    const int current = currentIndex();
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Shadow);

    for (int i = 0; i < count(); ++i) {
        QRect label = TabRect(i);
        if (i == current) {
            const QRect unmoved = label;
            label.translate(0, -kLift);
            // A dotted rectangle inside the tab's unlifted place marks the current tab.
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter.drawRect(QRect(QPoint(unmoved.left() + 2, unmoved.top()),
                                   QPoint(unmoved.right() - 2 - 1, unmoved.bottom() - 3 - 1)));
        }
        painter.setPen(Qt::black);
        painter.drawText(QRect(label.topLeft(), label.bottomRight() - QPoint(1, 1)), Qt::AlignCenter | Qt::TextSingleLine,
                         tabText(i));
    }

    // Edges come after all labels so no label covers them. The current tab widens by 2 left and 1
    // right and rises 2 pixels.
    for (int i = 0; i < count(); ++i) {
        QRect r = TabRect(i);
        int left = r.left();
        int top = r.top();
        int right = r.right();
        const int bottom = r.bottom();
        if (i == current) {
            left -= 2;
            top -= 2;
            right += 1;
        }
        painter.setPen(light);
        // The tab after the current one draws only its top, starting 4 pixels in, because the
        // widened current tab covers its left edge.
        if (i == current + 1) {
            painter.drawLine(left + 4, top, right - 1, top);
        } else {
            painter.drawLine(left, bottom, left, top + kChamfer);
            painter.drawLine(left, top + kChamfer, left + kChamfer, top);
            painter.drawLine(left + kChamfer, top, right - 1, top);
        }
        // The tab before the current one draws no right edge, which the widened current tab
        // covers.
        if (i != current - 1) {
            painter.setPen(dark);
            painter.drawLine(right - 1, top, right - 1, bottom);
            painter.drawLine(right, top + 1, right, bottom);
        }
    }

    if (current < 0) {
        return;
    }
    const QRect body = rect();
    const QRect t = TabRect(current);
    const int bodyRight = body.right() + 1;
    const int bodyBottom = body.bottom() + 1;
    painter.setPen(light);
    // The light top line of the page stops 3 pixels left of the current tab and resumes at its
    // right edge, so the current tab opens into the page.
    painter.drawLine(body.left(), t.bottom(), t.left() - 2 - 1, t.bottom());
    painter.drawLine(t.right(), t.bottom(), bodyRight - 1, t.bottom());
    painter.drawLine(body.left(), t.bottom(), body.left(), bodyBottom - 1);
    // Right and bottom page edges are 2 pixels thick in the shadow colour.
    painter.setPen(QPen(dark, 2));
    painter.drawLine(body.left(), bodyBottom - 1, bodyRight - 1, bodyBottom - 1);
    painter.drawLine(bodyRight - 1, bodyBottom - 1, bodyRight - 1, t.bottom());
}

}  // namespace controls
