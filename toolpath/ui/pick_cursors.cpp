#include "toolpath/ui/pick_cursors.h"

#include <QPainter>
#include <QPixmap>

#include <utility>

namespace toolpath {
namespace {

constexpr int kSide = 32;
constexpr int kHot = 8;        // the cross's centre, the hot spot
constexpr int kCrossArm = 7;
constexpr int kMarkLeft = 14;  // the box of the line or arc mark beside the cross
constexpr int kMarkTop = 14;
constexpr int kMarkSide = 14;
constexpr int kFullTurn = 360 * 16;  // QPainter's arc angles are sixteenths of a degree

// A cross with a white rim, so it shows on every background, and a mark beside it.
template <class DrawMark>
QCursor makeCursor(DrawMark drawMark)
{
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    for (const auto& [colour, width] : {std::pair{Qt::white, 3}, std::pair{Qt::black, 1}}) {
        painter.setPen(QPen(colour, width));
        painter.drawLine(kHot - kCrossArm, kHot, kHot + kCrossArm, kHot);
        painter.drawLine(kHot, kHot - kCrossArm, kHot, kHot + kCrossArm);
        drawMark(painter, QRect(kMarkLeft, kMarkTop, kMarkSide, kMarkSide));
    }
    painter.end();
    return QCursor(pixmap, kHot, kHot);
}

}  // namespace

const QCursor& LinePickCursor()
{
    static const QCursor cursor =
        makeCursor([](QPainter& painter, const QRect& box) { painter.drawLine(box.bottomLeft(), box.topRight()); });
    return cursor;
}

const QCursor& ArcPickCursor()
{
    static const QCursor cursor = makeCursor([](QPainter& painter, const QRect& box) {
        painter.drawArc(box.adjusted(0, 0, box.width(), box.height()), kFullTurn / 4, kFullTurn / 4);
    });
    return cursor;
}

}  // namespace toolpath
