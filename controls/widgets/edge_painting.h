#pragma once

// The one-pixel edges the self-drawn controls share.

#include <QColor>
#include <QRect>

class QPainter;

namespace controls {

// A one-pixel frame just inside rect: top and left in topLeft, right and bottom in
// bottomRight.
void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight);

}  // namespace controls
