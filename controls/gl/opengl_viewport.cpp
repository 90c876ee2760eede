/*
 * Binds a QOpenGLWidget's context to a view kept on the CPU. Every view read or change goes
 * through the recursive m_lock, and GL work runs between BeginGL and EndGL, which load the view's
 * matrices. Frame pacing uses tickets: RequestFrame numbers each request, BeginGL in paintGL
 * records the latest number, and the frameSwapped connection marks frames up to it as drawn for
 * WaitForFrame. Mouse handlers change the view under the lock and then ask for a frame.
 */
#include "controls/gl/opengl_viewport.h"

#include "controls/gl/glew_setup.h"
#include "controls/gl/glyph_lists.h"
#include "controls/gl/legend_layout.h"
#include "platform/ui/queued_call.h"

#include <QFontMetrics>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QRubberBand>
#include <QThread>

#include <GL/gl.h>

#include <cmath>
#include <string>

namespace controls {

namespace {

// Drains pending GL errors so they are not taken for errors of later calls; the cap of eight
// bounds the loop.
void clearGlErrors()
{
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

COpenGLViewport::COpenGLViewport()
{
    m_font = QFont(QStringLiteral("Comic Sans MS"));
    m_font.setPixelSize(20);
    m_font.setWeight(QFont::Normal);
}

// Waiters are released first. Lists are deleted only when the owner exists, has a context and this
// runs on its thread, because the context must be made current here.
COpenGLViewport::~COpenGLViewport()
{
    WakeFrameWaiters();  // nobody waits for a frame that never comes
    QObject::disconnect(m_frameSwapped);
    if (!m_owner || m_owner->context() == nullptr || !OnOwnerThread()) {
        return;
    }
    std::lock_guard lock(m_lock);
    m_owner->makeCurrent();
    if (m_hasAxisLists) {
        deleteAxisLists(m_axisLists);
    }
    if (m_legendList != -1 && glIsList(static_cast<GLuint>(m_legendList))) {
        glDeleteLists(static_cast<GLuint>(m_legendList), 1);
    }
    if (m_glyphBase != -1 && glIsList(static_cast<GLuint>(m_glyphBase))) {
        glDeleteLists(static_cast<GLuint>(m_glyphBase), kGlyphCount);
    }
    m_owner->doneCurrent();
}

bool COpenGLViewport::OnOwnerThread() const
{
    return m_owner && QThread::currentThread() == m_owner->thread();
}

bool COpenGLViewport::Initial(QOpenGLWidget* owner, bool deferRedraws)
{
    ViewportOptions options;
    options.deferRedraws = deferRedraws;
    return Initial(owner, options);
}

bool COpenGLViewport::Initial(QOpenGLWidget* owner, const ViewportOptions& options)
{
    std::lock_guard lock(m_lock);
    m_view.setProjectionRule(options.projectionRule);
    m_view.setTopIsStandardView(options.topIsStandardView);
    m_legendList = -1;
    m_glyphBase = -1;
    m_owner = owner;
    if (owner == nullptr || owner->context() == nullptr || !owner->context()->isValid()) {
        return false;
    }
    if (QOpenGLContext::currentContext() != owner->context()) {
        owner->makeCurrent();
    }
    m_view.initialise(owner->width(), owner->height());
    ResetMouseState();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    const GLfloat ambient[4] = {0.8f, 0.8f, 0.8f, 0.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, options.twoSidedLighting ? GL_TRUE : GL_FALSE);
    if (options.colourBlend) {
        glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
    }
    const GLfloat diffuse[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);

    // A repeated Initial frees the earlier triad lists before building new ones.
    if (m_hasAxisLists) {
        deleteAxisLists(m_axisLists);
    }
    m_axisLists = buildAxisLists();
    m_hasAxisLists = true;

    glEnableClientState(GL_VERTEX_ARRAY);
    glCullFace(GL_BACK);
    glDisable(GL_DITHER);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDisable(GL_MULTISAMPLE);
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_FLAT);

    m_deferRedraws = options.deferRedraws;
    m_pixelBuffers = initialiseGlewAndFindPixelBuffers();

    // Dropping the earlier connection keeps a repeated Initial from running FrameDrawn twice per
    // swap.
    QObject::disconnect(m_frameSwapped);
    m_frameSwapped = QObject::connect(owner, &QOpenGLWidget::frameSwapped, owner, [this] { FrameDrawn(); });
    return true;
}

// The lock is taken on every call and held until the matching EndGL, even on the early return.
// Only the outermost call on the owner's thread touches the context or matrices.
void COpenGLViewport::BeginGL()
{
    m_lock.lock();
    if (++m_lockDepth != 1 || !OnOwnerThread() || m_owner->context() == nullptr) {
        return;
    }
    m_madeCurrent = QOpenGLContext::currentContext() != m_owner->context();
    if (m_madeCurrent) {
        m_owner->makeCurrent();
    } else {
        // Already current on the owner's thread: this is the owner's paintGL.
        std::lock_guard frameLock(m_frameMutex);
        // This paint covers every request so far: with m_framesRequested at 7, FrameDrawn raises
        // m_framesDrawn to 7.
        m_paintTicket = m_framesRequested;
    }
    const ViewSize size = m_view.viewSize();
    if (size.width > 0 && size.height > 0) {
        // The projection counts logical pixels; the framebuffer may hold more per pixel.
        const double ratio = m_owner->devicePixelRatioF();
        // At ratio 1.5, a 400 x 300 view gets a 600 x 450 viewport.
        glViewport(0, 0, static_cast<GLsizei>(size.width * ratio), static_cast<GLsizei>(size.height * ratio));
    }
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(m_view.projection().data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m_view.modelView().data());
}

// Must run on the thread that called BeginGL, which holds the recursive mutex; only the outermost
// EndGL releases a context that BeginGL made current.
void COpenGLViewport::EndGL()
{
    if (--m_lockDepth == 0 && m_madeCurrent) {
        m_madeCurrent = false;
        if (m_owner) {
            m_owner->doneCurrent();
        }
    }
    m_lock.unlock();
}

std::uint64_t COpenGLViewport::RequestFrame()
{
    std::uint64_t ticket = 0;
    {
        std::lock_guard frameLock(m_frameMutex);
        ticket = ++m_framesRequested;
    }
    if (QWidget* owner = m_owner.data()) {
        const auto repaint = [owner](const std::function<bool()>& holds) {
            // The repaint is skipped only when a hold is set and answers true.
            if (!holds || !holds()) {
                owner->update();
            }
        };
        if (OnOwnerThread()) {
            repaint(m_frameHold);
        } else {
            // Off the owner's thread the repaint is queued to it, since update() and the hold run
            // there.
            platform::ui::queueCall(owner, [repaint, holds = m_frameHold] { repaint(holds); });
        }
    }
    return ticket;
}

bool COpenGLViewport::WaitForFrame(std::uint64_t ticket, std::chrono::milliseconds timeout)
{
    std::unique_lock frameLock(m_frameMutex);
    // True once a frame covering the ticket is drawn, including one drawn before the wait began;
    // false on timeout.
    return m_frameDrawnSignal.wait_for(frameLock, timeout, [&] { return m_framesDrawn >= ticket; });
}

void COpenGLViewport::WakeFrameWaiters()
{
    {
        std::lock_guard frameLock(m_frameMutex);
        // Raising the drawn count to the last ticket issued frees every current waiter; later
        // tickets still wait.
        m_framesDrawn = std::max(m_framesDrawn, m_framesRequested);
    }
    m_frameDrawnSignal.notify_all();
}

void COpenGLViewport::SetFixedDepth(double depth)
{
    std::lock_guard lock(m_lock);
    m_view.setFixedDepth(depth);
}

void COpenGLViewport::FrameDrawn()
{
    {
        std::lock_guard frameLock(m_frameMutex);
        // std::max keeps the drawn count from going back after WakeFrameWaiters has raised it past
        // this paint's ticket.
        m_framesDrawn = std::max(m_framesDrawn, m_paintTicket);
    }
    m_frameDrawnSignal.notify_all();
}

void COpenGLViewport::SetSceneBox(float x1, float x2, float y1, float y2, float z1, float z2)
{
    std::lock_guard lock(m_lock);
    m_view.setSceneBox(x1, x2, y1, y2, z1, z2);
}

void COpenGLViewport::Resize(int width, int height)
{
    std::lock_guard lock(m_lock);
    m_view.resize(width, height);
}

void COpenGLViewport::GetViewSize(unsigned* width, int* height, double* depth) const
{
    std::lock_guard lock(m_lock);
    const ViewSize size = m_view.viewSize();
    *width = static_cast<unsigned>(size.width);
    *height = size.height;
    *depth = size.depth;
}

void COpenGLViewport::GetAxesOrigin(float* x, float* y) const
{
    std::lock_guard lock(m_lock);
    m_view.axesOrigin(*x, *y);
}

// Needs count entries in both arrays, each colour an RGB triple. The glyph lists are built before
// glNewList opens the legend list.
void COpenGLViewport::BuildColorLegend(const float* const* colours, const float* values, int count)
{
    BeginGL();
    DeleteColorLegend();  // an earlier legend's lists would otherwise be lost
    clearGlErrors();
    const float step = legendStep(count);
    const unsigned base = buildGlyphLists(m_font, kFirstGlyph, kGlyphCount);
    // If the glyphs fail, m_glyphBase stays -1 and no labels are drawn, but the bar is still
    // compiled.
    m_glyphBase = base != 0 ? static_cast<int>(base) : -1;
    const GLuint list = glGenLists(1);
    if (list != 0) {
        m_legendList = static_cast<int>(list);
        const QFontMetrics metrics(m_font);
        glNewList(list, GL_COMPILE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glShadeModel(GL_SMOOTH);
        // Each step adds a left and a right vertex at the same y; five colours at step 75 run y
        // from 0 to -300.
        glBegin(GL_QUAD_STRIP);
        float y = 0.0f;
        for (int i = 0; i < count; ++i, y -= step) {
            glColor3fv(colours[i]);
            glVertex2f(0.0f, y);
            glVertex2f(static_cast<float>(kLegendBarWidth), y);
        }
        glEnd();
        glShadeModel(GL_FLAT);
        y = 0.0f;
        for (int i = 0; i < count; ++i, y -= step) {
            const std::string label = legendLabel(values[i]);
            const int width = metrics.horizontalAdvance(QString::fromLatin1(label.data(), static_cast<int>(label.size())));
            glColor3fv(colours[i]);
            // Labels end 5 pixels left of the bar: a 60-pixel label starts at x = -65.
            glRasterPos2f(static_cast<float>(-width - 5), y);
            DrawText(label);
        }
        glEndList();
    }
    EndGL();
}

void COpenGLViewport::DeleteColorLegend()
{
    BeginGL();
    if (m_legendList != -1 && glIsList(static_cast<GLuint>(m_legendList))) {
        glDeleteLists(static_cast<GLuint>(m_legendList), 1);
    }
    if (m_glyphBase != -1 && glIsList(static_cast<GLuint>(m_glyphBase))) {
        glDeleteLists(static_cast<GLuint>(m_glyphBase), kGlyphCount);
    }
    m_legendList = -1;
    m_glyphBase = -1;
    EndGL();
}

// The model-view is reset to identity and shifted by (x, y); the push and pop restore the caller's
// matrix.
void COpenGLViewport::DrawColorLegend(int x, int y)
{
    if (m_legendList == -1) {
        return;
    }
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(static_cast<float>(x), static_cast<float>(y), 0.0f);
    glCallList(static_cast<GLuint>(m_legendList));
    glPopMatrix();
}

// Each character calls list m_glyphBase + (c - '+'), so '5' calls base + 10; each glBitmap
// advances the raster position.
void COpenGLViewport::DrawText(std::string_view text)
{
    if (m_glyphBase == -1) {
        return;
    }
    for (char c : text) {
        if (c < kFirstGlyph || c > kLastGlyph) {
            continue;  // no glyph: calling base + code would run an unrelated list
        }
        glCallList(static_cast<GLuint>(m_glyphBase + (c - kFirstGlyph)));
    }
}

void COpenGLViewport::DrawAxes(bool withLegend)
{
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    float ox = 0.0f;
    float oy = 0.0f;
    m_view.axesOrigin(ox, oy);
    if (withLegend) {
        DrawColorLegend(static_cast<int>(-ox - 5), static_cast<int>(oy + 300));
    }
    // The view's rotation without its zoom, placed at the triad's origin.
    const float unzoom = 1.0f / m_view.zoom();
    // Cancelling the zoom fixes the triad's size; entries 12 to 14 are GL's column-major
    // translation, replaced to place it.
    simulate::Matrix4 triad = simulate::multiply(m_view.modelView(), simulate::scaleMatrix(unzoom, unzoom, unzoom));
    triad[12] = ox;
    triad[13] = oy;
    triad[14] = 0.0f;
    glPopAttrib();
    DrawAxesWithMatrix(triad.data());
}

// Does nothing until Initial has built the triad lists; the attribute push restores the caller's
// enables and colour.
void COpenGLViewport::DrawAxesWithMatrix(const float modelView[16])
{
    if (!m_hasAxisLists) {
        return;
    }
    static constexpr float colours[3][3] = {{1, 1, 1}, {0, 1, 1}, {1, 0, 1}};
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glPushMatrix();
    glLoadMatrixf(modelView);
    for (int axis = 0; axis < 3; ++axis) {
        glColor3fv(colours[axis]);
        glCallList(m_axisLists.axes[axis]);
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Each letter sits 58 units out along its axis's on-screen direction, the first two
        // entries of that matrix column, and is drawn unrotated.
        glLoadIdentity();
        glTranslatef(58.0f * modelView[axis * 4] + modelView[12], 58.0f * modelView[axis * 4 + 1] + modelView[13],
                     0.0f);
        glColor3fv(colours[axis]);
        glCallList(m_axisLists.letters[axis]);
    }
    glPopMatrix();
    glPopAttrib();
}

void COpenGLViewport::DrawEmpty()
{
    BeginGL();
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawAxes(false);
    EndGL();
}

// Deferred owners only get m_redrawPending and choose when to redraw; the others get a frame
// request at once.
void COpenGLViewport::ViewChangedByCommand()
{
    if (m_deferRedraws) {
        m_redrawPending = 1;
    } else {
        Invalidate();
    }
}

void COpenGLViewport::SetStandardView(StandardView view)
{
    {
        std::lock_guard lock(m_lock);
        m_view.setStandardView(view);
    }
    ViewChangedByCommand();
}

void COpenGLViewport::ViewIso() { SetStandardView(StandardView::Iso); }
void COpenGLViewport::ViewTop() { SetStandardView(StandardView::Top); }
void COpenGLViewport::ViewFront() { SetStandardView(StandardView::Front); }
void COpenGLViewport::ViewBack() { SetStandardView(StandardView::Back); }
void COpenGLViewport::ViewLeft() { SetStandardView(StandardView::Left); }
void COpenGLViewport::ViewRight() { SetStandardView(StandardView::Right); }
void COpenGLViewport::ViewBottom() { SetStandardView(StandardView::Bottom); }

void COpenGLViewport::ZoomToFit()
{
    {
        std::lock_guard lock(m_lock);
        m_view.zoomToFit();
    }
    ViewChangedByCommand();
}

void COpenGLViewport::OnMouseWheel(const QPoint& globalPosition, float delta)
{
    if (!m_owner) {
        return;
    }
    const QPoint local = m_owner->mapFromGlobal(globalPosition);
    {
        std::lock_guard lock(m_lock);
        float x = 0.0f;
        float y = 0.0f;
        m_view.windowToCentred(local.x(), local.y(), x, y);
        m_view.wheelZoom(x, y, delta);
    }
    // Mouse changes always ask for a frame and also set m_viewChanged, which OnButtonUp turns into
    // a pending redraw.
    m_viewChanged = 1;
    Invalidate();
}

void COpenGLViewport::OnMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    // Ctrl with the left, middle or right button rotates, pans or drag-zooms regardless of the
    // mode; otherwise a set mode acts while the left button is held. Rotation wins over the
    // others.
    if ((buttons.testFlag(Qt::LeftButton) && ctrl) || (m_modeRotate && m_buttonDown)) {
        Rotate(x, y);
    } else if ((buttons.testFlag(Qt::MiddleButton) && ctrl) || (m_modePan && m_buttonDown)) {
        Pan(x, y);
    } else if ((buttons.testFlag(Qt::RightButton) && ctrl) || (m_modeZoom && m_buttonDown)) {
        DragZoom(x, y);
    } else if (m_modeZoomWindow) {
        RubberBand(x, y);
    }
}

void COpenGLViewport::Rotate(int x, int y)
{
    {
        std::lock_guard lock(m_lock);
        // Rotation uses the move since the last event: from (100, 50) to (104, 47) rotates by (4,
        // -3).
        const int dx = x - m_lastX;
        const int dy = y - m_lastY;
        m_lastX = x;
        m_lastY = y;
        m_view.rotate(dx, dy);
    }
    m_viewChanged = 1;
    Invalidate();
}

void COpenGLViewport::Pan(int x, int y)
{
    {
        std::lock_guard lock(m_lock);
        m_view.pan(x - m_lastX, m_lastY - y);
        m_lastX = x;
        m_lastY = y;
    }
    m_viewChanged = 1;
    Invalidate();
}

void COpenGLViewport::DragZoom(int x, int y)
{
    {
        std::lock_guard lock(m_lock);
        float cx = 0.0f;
        float cy = 0.0f;
        m_view.windowToCentred(m_lastX, m_lastY, cx, cy);
        // Only the vertical move picks the direction: up passes true as the first flag, down as
        // the second; the previous position is the zoom centre.
        m_view.dragZoom(cx, cy, y < m_lastY, y > m_lastY);
        m_lastX = x;
        m_lastY = y;
    }
    m_viewChanged = 1;
    Invalidate();
}

void COpenGLViewport::RubberBand(int x, int y)
{
    // Works only after a first click has anchored the band; the moving corner goes into entries 2
    // and 3.
    if (!m_rubberBandActive) {
        return;
    }
    {
        std::lock_guard lock(m_lock);
        m_view.windowToCentred(x, y, m_rubberBand[2], m_rubberBand[3]);
    }
    ShowRubberBand();
}

void COpenGLViewport::ShowRubberBand()
{
    if (!m_owner) {
        return;
    }
    if (!m_rubberBandWidget) {
        m_rubberBandWidget = std::make_unique<QRubberBand>(QRubberBand::Rectangle, m_owner.data());
    }
    const int halfWidth = m_owner->width() / 2;
    const int halfHeight = m_owner->height() / 2;
    // Centred coordinates have y pointing up from the widget's centre: in a 400 x 300 widget, (50,
    // 20) maps back to (250, 130).
    const QPoint first(static_cast<int>(m_rubberBand[0]) + halfWidth, halfHeight - static_cast<int>(m_rubberBand[1]));
    const QPoint second(static_cast<int>(m_rubberBand[2]) + halfWidth, halfHeight - static_cast<int>(m_rubberBand[3]));
    m_rubberBandWidget->setGeometry(QRect(first, second).normalized());
    m_rubberBandWidget->show();
}

void COpenGLViewport::OnLButtonDown(int x, int y)
{
    m_lastX = x;
    m_lastY = y;
    if (m_modeRotate || m_modePan || m_modeZoom) {
        m_buttonDown = true;
    }
    if (!m_modeZoomWindow) {
        return;
    }
    // In zoom-window mode the first click anchors both corners, and the second zooms to the band
    // and leaves the mode.
    if (!m_rubberBandActive) {
        {
            std::lock_guard lock(m_lock);
            m_view.windowToCentred(x, y, m_rubberBand[0], m_rubberBand[1]);
        }
        m_rubberBand[2] = m_rubberBand[0];
        m_rubberBand[3] = m_rubberBand[1];
        m_rubberBandActive = true;
        return;
    }
    ZoomToWindow();
    m_modeZoomWindow = false;
}

void COpenGLViewport::ZoomToWindow()
{
    if (!m_rubberBandActive) {
        return;
    }
    bool zoomed = false;
    {
        std::lock_guard lock(m_lock);
        zoomed = m_view.zoomToWindow(m_rubberBand[0], m_rubberBand[1], m_rubberBand[2], m_rubberBand[3]);
    }
    // The band is cleared and hidden whether or not the zoom was accepted.
    m_rubberBandActive = false;
    if (m_rubberBandWidget) {
        m_rubberBandWidget->hide();
    }
    if (zoomed) {
        if (m_deferRedraws) {
            m_viewChanged = 1;
        } else {
            Invalidate();
        }
    }
}

void COpenGLViewport::OnLButtonUp()
{
    m_modeRotate = m_modePan = m_modeZoom = false;
    OnButtonUp();
}

void COpenGLViewport::OnButtonDown(int x, int y)
{
    m_lastX = x;
    m_lastY = y;
}

void COpenGLViewport::OnButtonUp()
{
    m_buttonDown = false;
    m_lastX = 0;
    m_lastY = 0;
    // exchange reads and clears m_viewChanged in one step, so a drag marks a redraw pending once.
    if (m_viewChanged.exchange(0) != 0) {
        m_redrawPending = 1;
    }
}

void COpenGLViewport::ResetMouseState()
{
    m_buttonDown = false;
    m_rubberBandActive = false;
    if (m_rubberBandWidget) {
        m_rubberBandWidget->hide();
    }
    m_modeZoomWindow = m_modeRotate = m_modePan = m_modeZoom = false;
    m_lastX = 0;
    m_lastY = 0;
    m_viewChanged = 0;
    m_redrawPending = 0;
}

void COpenGLViewport::GetModelViewMatrix(float out[16]) const
{
    std::lock_guard lock(m_lock);
    // out needs room for 16 floats; copying under the lock keeps a worker from reading a
    // half-updated matrix.
    std::copy(m_view.modelView().begin(), m_view.modelView().end(), out);
}

void COpenGLViewport::ModelToEye(float* x, float* y, float* z) const
{
    std::lock_guard lock(m_lock);
    m_view.modelToEye(*x, *y, *z);
}

bool COpenGLViewport::EyeToModel(float* x, float* y, float* z)
{
    std::lock_guard lock(m_lock);
    return m_view.eyeToModel(*x, *y, *z);
}

float COpenGLViewport::Zoom() const
{
    std::lock_guard lock(m_lock);
    return m_view.zoom();
}

ViewState COpenGLViewport::View() const
{
    std::lock_guard lock(m_lock);
    return m_view;
}

}  // namespace controls
