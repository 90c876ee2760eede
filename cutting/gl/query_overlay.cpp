/*
 * The query marks are drawn over a cached image of the scene. Paint keeps the scene in a
 * framebuffer object together with the key it was rendered for, and runs paintScene into it again
 * only when the key changes, the image is dropped or its size changes. Every frame then blits the
 * image into the target and draws the marks on top. If no image can be made, the scene is painted
 * straight into the target each frame.
 */
#include "cutting/gl/query_overlay.h"
#include "cutting/gl/scene_image.h"

#include "controls/gl/glyph_lists.h"
#include "controls/gl/opengl_viewport.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>

#include <GL/gl.h>

namespace cuttinggl {

namespace {

constexpr float kPointSize = 8.0f;
// Labels start this many pixels right of and above their points.
constexpr float kLabelOffset = 5.0f;
constexpr char kFirstLabel = '1';
constexpr int kLabelCount = 2;

}  // namespace

// For example, first (1, 2, 3), second (4, 5, 6) and mode 2 give (1, 5, 3), a line parallel to y.
std::optional<QueryPoint> DistanceLineEnd(const QueryPoint& first, const QueryPoint& second, int mode)
{
    switch (mode) {
    case 0: return second;
    case 1: return QueryPoint{second[0], first[1], first[2]};
    case 2: return QueryPoint{first[0], second[1], first[2]};
    case 3: return QueryPoint{first[0], first[1], second[2]};
    default: return std::nullopt;
    }
}

CQueryOverlay::CQueryOverlay(controls::COpenGLViewport& viewport) : m_viewport(viewport) {}

CQueryOverlay::~CQueryOverlay()
{
    // Without a current context the framebuffer's ids are the dead context's: only the
    // object goes.
    if (m_image && QOpenGLContext::currentContext() == nullptr) {
        (void)m_image.release();
    }
}

void CQueryOverlay::CreateLabelLists()
{
    // Any lists made earlier are deleted first, so a second call replaces them rather than adding
    // more.
    DeleteLabelLists();
    m_labelBase = controls::buildGlyphLists(m_viewport.TextFont(), kFirstLabel, kLabelCount);
}

void CQueryOverlay::DeleteLabelLists()
{
    if (m_labelBase != 0) {
        glDeleteLists(m_labelBase, kLabelCount);
        m_labelBase = 0;
    }
}

void CQueryOverlay::Release()
{
    DeleteLabelLists();
    m_image.reset();
    m_imageValid = false;
}

bool CQueryOverlay::EnsureImage(int pixelWidth, int pixelHeight, int samples)
{
    // An image with the same pixel size and sample count is kept with its contents. Any other is
    // dropped and marked invalid, so a new image is always rendered before it is shown.
    if (sceneImageFits(m_image.get(), pixelWidth, pixelHeight, samples)) {
        return true;
    }
    m_image.reset();
    m_imageValid = false;
    m_image = makeSceneImage(pixelWidth, pixelHeight, samples);
    return m_image != nullptr;
}

void CQueryOverlay::Paint(unsigned target, int pixelWidth, int pixelHeight, int samples, const SceneImageKey& key,
                          const std::function<void()>& paintScene, const QueryMarks& marks)
{
    QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
    if (!EnsureImage(pixelWidth, pixelHeight, samples)) {
        // No image to keep: the scene straight into the widget, the marks over it.
        paintScene();
        DrawMarks(marks);
        return;
    }
    // The key compares the matrix, size, mode, scene version, piece count and building flag, so a
    // change in any of them renders the scene again.
    if (!m_imageValid || !(m_imageKey == key)) {
        m_image->bind();
        paintScene();
        // paintScene drew into the image, so the target is bound again before the copy.
        gl->glBindFramebuffer(GL_FRAMEBUFFER, target);
        m_imageKey = key;
        m_imageValid = true;
    }
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_image->handle());
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    gl->glBlitFramebuffer(0, 0, pixelWidth, pixelHeight, 0, 0, pixelWidth, pixelHeight,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Read and draw both go back to target, so the marks are drawn into it.
    gl->glBindFramebuffer(GL_FRAMEBUFFER, target);
    DrawMarks(marks);
}

void CQueryOverlay::DrawMarks(const QueryMarks& marks)
{
    const bool picked = IsQueryPointSet(marks.picked);
    const bool first = IsQueryPointSet(marks.first);
    const bool second = IsQueryPointSet(marks.second);
    if (!picked && !first && !second) {
        return;
    }
    // Every state changed below belongs to these groups, so the pop at the end gives the caller
    // its state back.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POINT_BIT | GL_CURRENT_BIT |
                 GL_LIGHTING_BIT);
    for (const GLenum off : {GL_LIGHTING, GL_DEPTH_TEST, GL_FOG, GL_TEXTURE_1D, GL_TEXTURE_2D, GL_ALPHA_TEST,
                             GL_LINE_SMOOTH, GL_STENCIL_TEST, GL_CLIP_PLANE0}) {
        glDisable(off);
    }
    // The marks neither test nor write depth, so they stay on top and the depth buffer is left as
    // the scene made it.
    glDepthMask(GL_FALSE);
    // A picked point hides both distance points and their line.
    if (picked) {
        DrawPoints({&marks.picked});
    } else {
        if (m_labelBase != 0) {
            glColor3f(0.0f, 0.0f, 1.0f);
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            glLoadIdentity();
            if (first) {
                DrawLabel(marks.first, m_labelBase);
            }
            if (second) {
                DrawLabel(marks.second, m_labelBase + 1);
            }
            glPopMatrix();
        }
        if (first && second) {
            DrawPoints({&marks.first, &marks.second});
        } else {
            // Exactly one of the two is set here, because at least one mark is set and picked is
            // not.
            DrawPoints({first ? &marks.first : &marks.second});
        }
        if (first && second) {
            if (const std::optional<QueryPoint> end = DistanceLineEnd(marks.first, marks.second, marks.overlayMode)) {
                // DrawPoints left blending on, and the line is drawn without it.
                glDisable(GL_BLEND);
                glColor3f(1.0f, 1.0f, 1.0f);
                glBegin(GL_LINES);
                glVertex3fv(marks.first.data());
                glVertex3fv(end->data());
                glEnd();
            }
        }
    }
    glPopAttrib();
}

void CQueryOverlay::DrawPoints(std::initializer_list<const QueryPoint*> points)
{
    glPointSize(kPointSize);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    // With these factors each fragment's colour replaces the pixel's colour.
    glBlendFunc(GL_ONE, GL_ZERO);
    glColor3f(1.0f, 0.0f, 1.0f);
    glBegin(GL_POINTS);
    for (const QueryPoint* p : points) {
        glVertex3fv(p->data());
    }
    glEnd();
}

// At the point's eye x and y, which are pixels under the centred projection.
void CQueryOverlay::DrawLabel(const QueryPoint& point, unsigned list)
{
    float ex = point[0], ey = point[1], ez = point[2];
    m_viewport.ModelToEye(&ex, &ey, &ez);
    glRasterPos2f(ex + kLabelOffset, ey + kLabelOffset);
    glCallList(list);
}

}  // namespace cuttinggl
