#pragma once

// The section view of the cut stock: only the material on the normal's side of a plane is
// shown, and the faces the plane cuts through the solid are filled in the section colour.
// No solid is built. A clip plane removes the far side; a stencil pass draws the faces
// turned away from the viewer, marking where one lies behind the clipped stock; the
// visible pass draws the clipped stock and unmarks wherever a face of it is nearer; one
// quad over the whole window then fills the pixels still marked, where the viewer looks
// into the solid through the cut, and unmarks them. Every frame thus leaves the stencil
// all zero, so it is cleared once, when a section begins (the scene does that).
//
// Thread ownership: the UI thread only. The drawings run in paintGL between
// COpenGLViewport::BeginGL and EndGL; the grid is read under its shared lock by the
// painter's drawings, which also own the culling blocks. The view size, zoom and matrix
// the passes use are this renderer's own copies of the view's.

#include "controls/gl/view_state.h"
#include "cutting/gl/strip_emitter.h"

#include <array>

namespace zmap {
class CStockGrid;
}

namespace cuttinggl {

class CStockPainter;

// The section as the section dialog gives it.
struct SectionParameters {
    std::array<float, 3> point{};   // on the plane, model coordinates
    std::array<float, 3> normal{};  // the material on its side stays
    float size = 0.0f;              // edge of the plane square, model units
    float showPlane = 0.0f;         // non-zero: the translucent square is drawn
    unsigned colour = 0;            // the cut faces: red in the low byte, then green, then blue
};

class CCutSceneRenderer {
public:
    CCutSceneRenderer(const zmap::CStockGrid& grid, CStockPainter& painter);
    CCutSceneRenderer(const CCutSceneRenderer&) = delete;
    CCutSceneRenderer& operator=(const CCutSceneRenderer&) = delete;

    void SetPlane(const SectionParameters& section) { m_section = section; }
    const SectionParameters& Plane() const { return m_section; }

    // GL, context current. At rest: the culled drawing and the plane square when shown;
    // while the view moves: the level-of-detail drawing, no square.
    void DrawSectionFull(const controls::ViewState& view);
    void DrawSectionLod(const controls::ViewState& view);

    // The stencil pass's geometry, wound counter-clockwise seen from outside: the top,
    // the bottom when it is turned away from the viewer (m[10] > 0), and the walls turned
    // away. The level-of-detail one calls the blank box's list when the grid is too small.
    void DrawSectionShapeFull(IStripEmitter& out, const controls::ViewState& view);
    void DrawSectionShapeLod(IStripEmitter& out, const controls::ViewState& view);

    // The translucent square of the plane, size model units along each edge, its centre
    // at the point; nothing for a zero normal.
    void DrawSectionPlane(float px, float py, float pz, float nx, float ny, float nz, float size);

    // The matrix's rotation and zoom (its upper 3 x 3) applied to a vector; a null matrix
    // leaves it as it is.
    static void RotateToEye(float* x, float* y, float* z, const float modelView[16]);

    // What the last pass saw.
    const std::array<float, 16>& ModelView() const { return m_ModelView; }
    double ViewDepth() const { return m_ViewDepth; }

private:
    void DrawSection(const controls::ViewState& view, bool lod);
    void TakeView(const controls::ViewState& view);
    void DrawCap();

    const zmap::CStockGrid& m_grid;
    CStockPainter& m_painter;
    SectionParameters m_section;

    float m_Zoom = 0.0f;
    std::array<float, 16> m_ModelView{};
    int m_ViewWidth = 0;
    int m_ViewHeight = 0;
    double m_ViewDepth = 0.0;
};

}  // namespace cuttinggl
