#pragma once

// The zoom-window band over the view: a red outline from the first corner to the mouse,
// drawn in paintGL over the kept trace (nothing is drawn into a front buffer).

#include "toolpath/rectangle_outline.h"

namespace toolpath {

// Between BeginGL and EndGL: the outline with the model-view matrix as it is.
void DrawRectangleOutline(const Point3& p, const Point3& q);

// Between BeginGL and EndGL: the band in red, corners in centred pixels, at depth 0.
void DrawBand(float x1, float y1, float x2, float y2);

}  // namespace toolpath
