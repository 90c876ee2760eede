#include "app/program_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <iterator>

namespace quorel {
namespace {

// The drawing is made on a 64-unit square and scaled to each size.
constexpr double kDrawingSide = 64.0;
constexpr int kSides[] = {16, 24, 32, 48, 64, 128, 256};

const QColor kTileTop(0x2f, 0x74, 0xc0);
const QColor kTileBottom(0x17, 0x3a, 0x66);
const QColor kRing(0xff, 0xff, 0xff);
const QColor kToolPath(0xff, 0xa3, 0x1a);

QPixmap drawIcon(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / kDrawingSide, side / kDrawingSide);

    QLinearGradient tile(0, 0, 0, kDrawingSide);
    tile.setColorAt(0, kTileTop);
    tile.setColorAt(1, kTileBottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    // The letter's ring, left open at the lower right where the path leaves it.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kRing, 8, Qt::SolidLine, Qt::RoundCap));
    constexpr int kSixteenthsOfADegree = 16;
    painter.drawArc(QRectF(12, 10, 36, 36), -20 * kSixteenthsOfADegree, -290 * kSixteenthsOfADegree);

    // The tail: a tool path stepping out of the ring, ending in the tool's tip.
    painter.setPen(QPen(kToolPath, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF path[] = {{34, 32}, {42, 40}, {42, 48}, {52, 52}};
    painter.drawPolyline(path, static_cast<int>(std::size(path)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kRing);
    painter.drawEllipse(QPointF(52, 52), 4.5, 4.5);
    return pixmap;
}

}  // namespace

QIcon programIcon()
{
    QIcon icon;
    for (const int side : kSides) {
        icon.addPixmap(drawIcon(side));
    }
    return icon;
}

}  // namespace quorel
