#pragma once

// The seven tool solids compiled into display lists the way the tool-path view and the
// cutting view compile them: shaded, the light's diffuse colour set to the solid's colour
// and lighting with that light on around the drawing; wireframe, the colour set flat.

#include "simulate/unit_circle_table.h"

#include <QColor>

#include <GL/gl.h>

#include <functional>

namespace toolsgltest {

const simulate::UnitCircleTable& unitCircle();

// Initialises one solid with the display mode and draws it.
using SolidDrawing = std::function<void(const simulate::UnitCircleTable&, bool shaded)>;

// The sizes the figures of the tests use (lengths in program units, angles in degrees).
SolidDrawing flatD10L20();
SolidDrawing ballD10L20();
SolidDrawing bullD10R2L20();
SolidDrawing taperTop10Bottom5Angle45L30();
SolidDrawing chamferR5Angle45L20();
// A shank and a holder that widen from a D10 tool upwards.
SolidDrawing shankTop8Bottom5Cone5L10();
SolidDrawing holderTop15Bottom8Cone5L15();

// A display list that the caller deletes; compiled on the current context.
GLuint compileLikeTheViews(const SolidDrawing& solid, bool shaded, const QColor& colour, GLenum light = GL_LIGHT0);

}  // namespace toolsgltest
