#pragma once

// The screen distance's marks over the view, drawn in paintGL over the kept trace in red:
// the line between the two points, a 10 x 10 pixel cross at each (the same size at every
// zoom), and the rubber line to the cursor. Nothing is drawn into a front buffer: a mark
// leaves the screen with the next frame that does not draw it.

#include "toolpath/screen_measure.h"

#include "simulate/matrix4.h"

namespace toolpath {

inline constexpr float kMeasureCrossHalfSide = 5.0f;
inline constexpr float kMeasureCrossLineWidth = 3.0f;

// Between BeginGL and EndGL, with the view's model-view matrix; lines in lineWidth pixels.
void DrawMeasureOverlay(const ScreenMeasure& measure, const simulate::Matrix4& modelView, float lineWidth);

}  // namespace toolpath
