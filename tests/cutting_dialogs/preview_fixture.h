#pragma once

// Parts for the part operations tests, and the window positions of model points in the
// preview, taken from its viewport's view as the picking takes them.

#include "cutting/dialogs/part_preview_wnd.h"
#include "tests/support/mesh_fixture.h"

#include <QImage>
#include <QPoint>

#include <array>
#include <vector>

namespace previewtest {

using Point = std::array<float, 3>;

// The closed box from lo to hi as twelve triangles.
modelgate::TrianglesHandle makeBoxPart(const Point& lo, const Point& hi);
// Two triangles filling the square from (x0, y0) to (x1, y1) at height z.
modelgate::TrianglesHandle makeFlatSquare(float x0, float y0, float x1, float y1, float z);

std::vector<float> verticesOf(QLTriangles& part);
std::array<float, 6> boxOf(QLTriangles& part);

// Where the model point appears in the preview's window.
QPoint windowPointOf(cutting::dialogs::CPartPreviewWnd& preview, const Point& p);
// A frame of the preview as it is now on screen.
QImage framePixels(cutting::dialogs::CPartPreviewWnd& preview);
bool magentaNear(const QImage& image, QPoint at, int radius = 3);

}  // namespace previewtest
