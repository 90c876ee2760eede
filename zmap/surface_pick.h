#pragma once

// The point of the cut stock under a pixel and the outward normal there. The viewing ray
// is tried first against the stock's flat outer faces (top bands, bottom, four walls), then
// through the pick tree against the triangles of the blocks it meets; the triangulation is
// the drawing's, so a click hits what is drawn.

#include "zmap/pick_tree.h"
#include "zmap/stock_snapshot.h"

#include <array>

namespace zmap {

// The view a pick looks through, as the view holds it: the model-view matrix (column-major,
// the GL's floats widened), the view's size in pixels under its centred orthographic
// projection, its depth less 10, and its zoom (pixels per model unit, read in space-saving
// mode where the stock is drawn coarser).
struct PickView {
    std::array<double, 16> modelView{};
    int width = 0;
    int height = 0;
    double depth = 0;
    double zoom = 0;
};

struct SurfacePoint {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;  // unit outward normal
};

// Keeps the inverse of the last view, made again only when the view changes.
class SurfacePicker {
public:
    // False (out untouched) without a tree or heights, for a singular view, a click that
    // meets no stock, or in space-saving mode a cell size or zoom not above 0. A hit whose
    // normal is of length 0 writes out and still fails.
    bool pick(const StockSnapshot& s, const PickTreeNode* root, bool spaceSaving, int windowX, int windowY,
              const PickView& view, SurfacePoint& out);

private:
    bool invertView(const std::array<double, 16>& m);

    std::array<double, 16> m_view{};
    std::array<double, 12> m_inverse{};  // three rows: x, y, z factors and offset
    bool m_inverseValid = false;
};

}  // namespace zmap
