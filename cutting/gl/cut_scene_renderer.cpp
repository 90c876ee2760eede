#include "cutting/gl/cut_scene_renderer.h"

#include "cutting/gl/gl_strip_emitter.h"
#include "cutting/gl/lod_sampling.h"
#include "cutting/gl/stock_painter.h"
#include "zmap/stock_grid.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <shared_mutex>

namespace cuttinggl {

namespace {

// The cap quad lies this far inside the near end of the projection: nearer than any stock.
constexpr double kCapInset = 10.0;
constexpr float kColourScale = 255.0f;
constexpr unsigned kByte = 0xFFu;
// Below this the normal is about the model y axis and y cannot give the square its edge.
constexpr float kLeastCosine = 0.001f;
constexpr GLint kStencilMark = 1;
constexpr GLuint kStencilMask = 0xFFu;

using Vec = std::array<float, 3>;

float lengthOf(const Vec& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// False, leaving v as it was, for a zero vector.
bool normalise(Vec& v)
{
    const float length = lengthOf(v);
    if (length <= 0.0f) {
        return false;
    }
    for (float& c : v) {
        c /= length;
    }
    return true;
}

Vec cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float channel(unsigned colour, int shift) { return static_cast<float>((colour >> shift) & kByte) / kColourScale; }

}  // namespace

CCutSceneRenderer::CCutSceneRenderer(const zmap::CStockGrid& grid, CStockPainter& painter)
    : m_grid(grid), m_painter(painter)
{
}

void CCutSceneRenderer::RotateToEye(float* x, float* y, float* z, const float modelView[16])
{
    if (modelView == nullptr) {
        return;
    }
    const float* m = modelView;
    const float vx = *x, vy = *y, vz = *z;
    *x = m[0] * vx + m[4] * vy + m[8] * vz;
    *y = m[1] * vx + m[5] * vy + m[9] * vz;
    *z = m[2] * vx + m[6] * vy + m[10] * vz;
}

void CCutSceneRenderer::TakeView(const controls::ViewState& view)
{
    m_Zoom = view.zoom();
    const controls::ViewSize size = view.viewSize();
    m_ViewWidth = size.width;
    m_ViewHeight = size.height;
    m_ViewDepth = size.depth - kCapInset;
    std::copy(view.modelView().begin(), view.modelView().end(), m_ModelView.begin());
}

void CCutSceneRenderer::DrawSectionShapeFull(IStripEmitter& out, const controls::ViewState& view)
{
    TakeView(view);
    int step = 1;
    {
        std::shared_lock lock(m_grid.gridMutex());
        if (!m_grid.hasGrid() || m_Zoom <= 0.0f) {
            return;
        }
        // The culled drawing's step: about two pixels a sample, no bound along the grid.
        step = lodSampling(m_grid.m_Cols, m_grid.m_Rows, m_grid.m_CellSize, m_Zoom, false).step;
    }
    m_painter.SetView(view);
    const float* m = m_ModelView.data();
    m_painter.DrawCulledTopShape(out, step);
    // m[10] > 0: the model's z axis points at the viewer, so the bottom is turned away.
    if (m[10] > 0.0f) {
        m_painter.DrawCulledBottomShape(out, step);
    }
    m_painter.DrawCulledBackWalls(out, m, step);
}

void CCutSceneRenderer::DrawSectionShapeLod(IStripEmitter& out, const controls::ViewState& view)
{
    TakeView(view);
    LodSampling lod;
    {
        std::shared_lock lock(m_grid.gridMutex());
        if (!m_grid.hasGrid() || m_Zoom <= 0.0f) {
            return;
        }
        // Kept here: the painter's own sampling is that of its last drawing.
        lod = lodSampling(m_grid.m_Cols, m_grid.m_Rows, m_grid.m_CellSize, m_Zoom);
    }
    const float* m = m_ModelView.data();
    const bool drawn = m_painter.DrawLodTopShape(out, lod.step) &&
                       (m[10] <= 0.0f || m_painter.DrawLodBottomShape(out, lod.step)) &&
                       m_painter.DrawLodBackWalls(out, m, lod.cols, lod.rows, lod.step);
    if (!drawn) {
        out.callList(m_painter.BlankList());
    }
}

void CCutSceneRenderer::DrawSectionFull(const controls::ViewState& view) { DrawSection(view, false); }

void CCutSceneRenderer::DrawSectionLod(const controls::ViewState& view) { DrawSection(view, true); }

void CCutSceneRenderer::DrawSection(const controls::ViewState& view, bool lod)
{
    {
        std::shared_lock lock(m_grid.gridMutex());
        if (!m_grid.hasGrid()) {
            return;
        }
    }
    // The blank's list stands in for a grid too small to draw.
    m_painter.PrepareFrame();
    const Vec& p = m_section.point;
    const Vec& n = m_section.normal;
    const GLdouble plane[4] = {
        n[0], n[1], n[2],
        -(static_cast<double>(n[0]) * p[0] + static_cast<double>(n[1]) * p[1] + static_cast<double>(n[2]) * p[2])};

    // Stencil pass: the faces turned away from the viewer mark where they are nearest.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilFunc(GL_ALWAYS, kStencilMark, kStencilMask);
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glClipPlane(GL_CLIP_PLANE0, plane);
    glEnable(GL_CLIP_PLANE0);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glPushAttrib(GL_LIGHTING_BIT);
    glDisable(GL_LIGHTING);
    {
        GlStripEmitter gl;
        if (lod) {
            DrawSectionShapeLod(gl, view);
        } else {
            DrawSectionShapeFull(gl, view);
        }
    }
    glPopAttrib();

    // Visible pass: the clipped stock, unmarking wherever it is nearer than those faces.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
    if (lod) {
        m_painter.PaintLod(view);
    } else {
        m_painter.PaintCulled(view);
    }
    glDisable(GL_CLIP_PLANE0);

    DrawCap();
    glDisable(GL_STENCIL_TEST);
    glDepthFunc(GL_LEQUAL);

    if (!lod && m_section.showPlane != 0.0f) {
        DrawSectionPlane(p[0], p[1], p[2], n[0], n[1], n[2], m_section.size);
    }
}

// The pixels still marked are where the viewer looks into the solid through the cut: one
// quad over the window, lit as the cut face (its normal toward the removed side), fills
// them and unmarks them.
void CCutSceneRenderer::DrawCap()
{
    float cx = -m_section.normal[0], cy = -m_section.normal[1], cz = -m_section.normal[2];
    RotateToEye(&cx, &cy, &cz, m_ModelView.data());
    const float w = static_cast<float>(m_ViewWidth / 2);
    const float h = static_cast<float>(m_ViewHeight) * 0.5f;
    const float d = static_cast<float>(m_ViewDepth);
    const unsigned colour = m_section.colour;
    glShadeModel(GL_FLAT);
    glPushAttrib(GL_LIGHTING_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
    glStencilFunc(GL_EQUAL, kStencilMark, kStencilMask);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_TRIANGLE_STRIP);
    glNormal3f(cx, cy, cz);
    glColor3f(channel(colour, 0), channel(colour, 8), channel(colour, 16));
    glVertex3f(-w, h, d);
    glVertex3f(-w, -h, d);
    glVertex3f(w, h, d);
    glVertex3f(w, -h, d);
    glEnd();
    glPopMatrix();
    glDisable(GL_COLOR_MATERIAL);
    glPopAttrib();
}

void CCutSceneRenderer::DrawSectionPlane(float px, float py, float pz, float nx, float ny, float nz, float size)
{
    const float* m = m_ModelView.data();
    const Vec eye = {m[0] * px + m[4] * py + m[8] * pz + m[12], m[1] * px + m[5] * py + m[9] * pz + m[13],
                     m[2] * px + m[6] * py + m[10] * pz + m[14]};
    Vec n = {nx, ny, nz};
    if (!normalise(n)) {
        return;
    }
    // One edge of the square: the model's y axis laid onto the plane, or about its z axis
    // when the normal runs along y.
    const float sA = -n[1];
    const float cA = std::sqrt(std::max(0.0f, 1.0f - n[1] * n[1]));
    Vec u = std::fabs(cA) >= kLeastCosine ? Vec{n[0] * sA / cA, cA, n[2] * sA / cA} : Vec{0.0f, cA, sA};
    RotateToEye(&u[0], &u[1], &u[2], m);
    RotateToEye(&n[0], &n[1], &n[2], m);
    if (!normalise(u) || !normalise(n)) {
        return;
    }
    Vec w = cross(u, n);
    if (!normalise(w)) {
        return;
    }
    const float z = m_Zoom;
    const float matrix[16] = {z * w[0], z * w[1], z * w[2], 0.0f, z * u[0], z * u[1], z * u[2], 0.0f,
                              z * n[0], z * n[1], z * n[2], 0.0f, eye[0],   eye[1],   eye[2],   1.0f};
    const float s = size * 0.5f;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_LIGHTING_BIT);
    glDisable(GL_LIGHTING);
    glPushMatrix();
    glLoadMatrixf(matrix);
    // The blend adds the square where the destination's alpha is 0: it is made so for the
    // square and given back afterwards, so the window stays opaque.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    glBegin(GL_TRIANGLE_STRIP);
    glColor3f(0.0f, 0.0f, 1.0f);
    glNormal3f(n[0], n[1], n[2]);
    glVertex2f(-s, s);
    glVertex2f(-s, -s);
    glVertex2f(s, s);
    glVertex2f(s, -s);
    glEnd();
    glDisable(GL_BLEND);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopMatrix();
    glPopAttrib();
}

}  // namespace cuttinggl
