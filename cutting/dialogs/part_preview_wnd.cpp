/*
 * Draws the part and its envelope, a box or a cylinder, into an offscreen framebuffer, then copies
 * that image to the widget on each paint and draws the picked point over it. A pick or a plain
 * repaint therefore does not redraw the part. The image is redrawn only when it is marked dirty,
 * or when the viewport's model-view or view size differ from those it was drawn with. Left clicks
 * pick snapped points on the envelope and write them into the dialog's position edit; Refresh
 * re-reads the part after a transform and drops the pick.
 */
#include "cutting/dialogs/part_preview_wnd.h"

#include "cutting/part/enclosing_circle.h"
#include "modelgate/modelgate.h"
#include "cutting/dialogs/wait_cursor.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QTimer>
#include <QWheelEvent>

#include <utility>

namespace cutting::dialogs {

namespace {

constexpr GLfloat kMarkerSize = 8.0f;
constexpr GLfloat kMarkerColour[3] = {1.0f, 0.0f, 1.0f};

struct MenuEntry {
    int id;
    const char* text;
};

constexpr MenuEntry kMenu[] = {
    {kPreviewFit, "合适大小"},  {kPreviewIso, "等角视图"},    {kPreviewTop, "顶视图"},  {kPreviewFront, "前视图"},
    {kPreviewLeft, "左视图"},   {kPreviewRight, "右视图"},    {kPreviewBottom, "底视图"}, {kPreviewBack, "后视图"},
};

}  // namespace

CPartPreviewWnd::CPartPreviewWnd(QWidget* parent) : QOpenGLWidget(parent), m_menu(std::make_unique<QMenu>())
{
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::ClickFocus);
    for (const MenuEntry& entry : kMenu) {
        QAction* action = m_menu->addAction(QString::fromUtf8(entry.text));
        action->setData(entry.id);
        // Each action captures its own command id, so one RunCommand serves all eight entries.
        connect(action, &QAction::triggered, this, [this, id = entry.id] { RunCommand(id); });
    }
}

CPartPreviewWnd::~CPartPreviewWnd()
{
    DeleteLists();
}

// Resets the envelope to a box, the snap mode to end points, and clears the pick and the cached
// circle, so calling Setup again starts over; with a null part only this reset happens, and the
// result is false.
bool CPartPreviewWnd::Setup(QLTriangles* part, QLineEdit* positionEdit, float tolerance)
{
    m_pPart = part;
    m_pPositionEdit = positionEdit;
    m_fTolerance = tolerance;
    m_envelope = EnvelopeKind::Box;
    m_snapMode = SnapMode::EndPoint;
    m_Selected.reset();
    // A negative radius marks the enclosing circle as not computed; ComputeEnvelopeCylinder works
    // only while the radius is not positive.
    m_fCircleR = -1.0f;
    m_picker.Clear();
    if (part == nullptr) {
        return false;
    }
    ReadBox();
    RebuildEnvelope();
    m_partDrawer.MarkDirty();
    // Has effect only once GL is ready; otherwise initializeGL passes the box later.
    GiveBoxToViewport();
    return true;
}

void CPartPreviewWnd::ShowIsoFitted()
{
    if (!m_glReady) {
        m_fitPending = true;
        return;
    }
    m_viewport.ViewIso();
    m_viewport.ZoomToFit();
}

void CPartPreviewWnd::SetEnvelopeMode(EnvelopeKind kind)
{
    m_envelope = kind;
    // The enclosing circle is computed lazily: at the first switch to the cylinder, and again
    // after each Refresh in cylinder mode.
    if (kind == EnvelopeKind::Cylinder) {
        ComputeEnvelopeCylinder();
    }
    RebuildEnvelope();
    // The old pick was snapped to the previous envelope, so it is dropped along with the position
    // text.
    ForgetPick();
    InvalidateScene();
}

void CPartPreviewWnd::SetTransparent(bool transparent)
{
    m_bTransparent = transparent;
    m_envelopeDrawer.SetTransparent(transparent);
    InvalidateScene();
}

bool CPartPreviewWnd::GetSelectedPoint(float& x, float& y, float& z) const
{
    if (!m_Selected) {
        return false;
    }
    x = (*m_Selected)[0];
    y = (*m_Selected)[1];
    z = (*m_Selected)[2];
    return true;
}

void CPartPreviewWnd::Refresh()
{
    ReadBox();
    GiveBoxToViewport();
    // The part moved, so the cached circle is stale and must be recomputed.
    m_fCircleR = -1.0f;
    if (m_envelope == EnvelopeKind::Cylinder) {
        ComputeEnvelopeCylinder();
    }
    RebuildEnvelope();
    ForgetPick();
    m_partDrawer.MarkDirty();
    InvalidateScene();
}

void CPartPreviewWnd::DeleteLists()
{
    // Without a ready context no GL objects were made; otherwise they are freed with the context
    // current, because their names belong to that context.
    if (!m_glReady || context() == nullptr) {
        return;
    }
    makeCurrent();
    m_partDrawer.Release();
    m_envelopeDrawer.Release();
    // Marking everything dirty and dropping the framebuffer lets the next paint rebuild it all if
    // the widget is still in use.
    m_partDrawer.MarkDirty();
    m_envelopeDrawer.SetTransparent(m_bTransparent);
    m_scene.reset();
    m_sceneDirty = true;
    doneCurrent();
}

void CPartPreviewWnd::RunCommand(int id)
{
    switch (id) {
    case kPreviewFit: m_viewport.ZoomToFit(); break;
    case kPreviewIso: m_viewport.ViewIso(); break;
    case kPreviewTop: m_viewport.ViewTop(); break;
    case kPreviewFront: m_viewport.ViewFront(); break;
    case kPreviewLeft: m_viewport.ViewLeft(); break;
    case kPreviewRight: m_viewport.ViewRight(); break;
    case kPreviewBottom: m_viewport.ViewBottom(); break;
    case kPreviewBack: m_viewport.ViewBack(); break;
    default: break;
    }
}

void CPartPreviewWnd::initializeGL()
{
    m_glReady = m_viewport.Initial(this, false);
    // On failure m_glReady stays false, so paintGL, Pick and DeleteLists do nothing.
    if (!m_glReady) {
        // Not from inside the context's set-up: the box runs its own event loop.
        QTimer::singleShot(0, this, [this] {
            platform::ui::showMessage(QStringLiteral("初始化错误!"), QMessageBox::Critical, QMessageBox::Ok,
                                      QMessageBox::NoButton, window());
        });
        return;
    }
    GiveBoxToViewport();
    // A fit requested before GL was ready runs here, once.
    if (std::exchange(m_fitPending, false)) {
        ShowIsoFitted();
    }
}

void CPartPreviewWnd::resizeGL(int width, int height)
{
    m_viewport.Resize(width, height);
    // A resize always forces a new image; RenderScene reallocates the framebuffer when the pixel
    // size changed.
    m_sceneDirty = true;
}

void CPartPreviewWnd::paintGL()
{
    if (!m_glReady) {
        return;
    }
    // The kept image is reused when nothing changed, for example after SetSelectedPoint, which
    // only calls update().
    if (!SceneIsCurrent()) {
        RenderScene();
    }
    CopySceneToWidget();
    if (m_Selected) {
        DrawMarker();
    }
}

bool CPartPreviewWnd::SceneIsCurrent() const
{
    if (m_sceneDirty || !m_scene) {
        return false;
    }
    const controls::ViewState view = m_viewport.View();
    const controls::ViewSize size = view.viewSize();
    // Any change of the model-view or of the view's width, height or depth means a rotate, pan or
    // zoom, so the image is redrawn.
    return view.modelView() == m_sceneModelView && size.width == m_sceneSize.width
           && size.height == m_sceneSize.height && size.depth == m_sceneSize.depth;
}

void CPartPreviewWnd::RenderScene()
{
    // The framebuffer uses device pixels; for example, 480×360 at a ratio of 1.5 gives 720×540.
    const QSize pixels = size() * devicePixelRatioF();
    if (!m_scene || m_scene->size() != pixels) {
        m_scene = std::make_unique<QOpenGLFramebufferObject>(pixels, QOpenGLFramebufferObject::Depth);
    }
    const controls::ViewState view = m_viewport.View();
    m_sceneModelView = view.modelView();
    m_sceneSize = view.viewSize();
    // The view is recorded before drawing, so SceneIsCurrent compares later views with this one.
    m_sceneDirty = false;

    m_scene->bind();
    m_viewport.BeginGL();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a part only the axes are drawn.
    if (m_pPart != nullptr) {
        m_partDrawer.Draw(m_pPart);
        m_envelopeDrawer.Draw(view.zoom());
    }
    m_viewport.DrawAxes(false);
    m_viewport.EndGL();
    // A QOpenGLWidget draws into its own framebuffer, not framebuffer 0, so that one is bound
    // again.
    context()->extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
}

void CPartPreviewWnd::CopySceneToWidget()
{
    QOpenGLExtraFunctions* gl = context()->extraFunctions();
    const QSize pixels = m_scene->size();
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_scene->handle());
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, defaultFramebufferObject());
    // The source and target rectangles are the same size, so pixels copy one for one; only colour
    // is copied.
    gl->glBlitFramebuffer(0, 0, pixels.width(), pixels.height(), 0, 0, pixels.width(), pixels.height(),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
}

void CPartPreviewWnd::DrawMarker()
{
    m_viewport.BeginGL();
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_POINT_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT
                 | GL_HINT_BIT);
    glDisable(GL_LIGHTING);
    // No depth writes and GL_ALWAYS keep the marker visible even behind the part.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_ALWAYS);
    glPointSize(kMarkerSize);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glColor3fv(kMarkerColour);
    glBegin(GL_POINTS);
    glVertex3fv(m_Selected->data());
    glEnd();
    glPopAttrib();
    m_viewport.EndGL();
}

void CPartPreviewWnd::mousePressEvent(QMouseEvent* event)
{
    activateWindow();
    const QPoint at = event->position().toPoint();
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    switch (event->button()) {
    case Qt::LeftButton:
        m_viewport.OnLButtonDown(at.x(), at.y());
        // Ctrl with the left button only drives the viewport and picks nothing.
        if (!control) {
            Pick(at.x(), at.y());
        }
        setFocus();
        break;
    case Qt::MiddleButton:
        m_viewport.OnButtonDown(at.x(), at.y());
        setFocus();
        break;
    case Qt::RightButton:
        if (!control) {
            // The menu takes the release; a drag only follows a press with Ctrl.
            m_menu->exec(event->globalPosition().toPoint());
            break;
        }
        m_viewport.OnButtonDown(at.x(), at.y());
        setFocus();
        break;
    default:
        break;
    }
}

void CPartPreviewWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_viewport.OnLButtonUp();
    } else if (event->button() == Qt::MiddleButton || event->button() == Qt::RightButton) {
        m_viewport.OnButtonUp();
    }
}

void CPartPreviewWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_viewport.ZoomToFit();
    }
}

void CPartPreviewWnd::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    m_viewport.OnMouseMove(event->buttons(), event->modifiers(), at.x(), at.y());
}

void CPartPreviewWnd::wheelEvent(QWheelEvent* event)
{
    // The viewport gets the wheel's screen position, not the widget position.
    m_viewport.OnMouseWheel(event->globalPosition().toPoint(), static_cast<float>(event->angleDelta().y()));
    event->accept();
}

void CPartPreviewWnd::Pick(int x, int y)
{
    if (!m_glReady) {
        return;
    }
    const controls::ViewState view = m_viewport.View();
    PickSquare square;
    // Converts window pixels into the centred coordinates that the picker's square uses.
    view.windowToCentred(x, y, square.x, square.y);
    // A miss keeps the previous pick and position text.
    if (const std::optional<PickPoint> hit = m_picker.Pick(view.modelView(), square, m_snapMode)) {
        if (m_pPositionEdit != nullptr) {
            m_pPositionEdit->setText(QString::fromStdString(PickedPointText(*hit)));
        }
        SetSelectedPoint(*hit);
    }
}

void CPartPreviewWnd::SetSelectedPoint(const PickPoint& point)
{
    m_Selected = point;
    update();  // the marker over the kept scene
}

void CPartPreviewWnd::ForgetPick()
{
    m_Selected.reset();
    if (m_pPositionEdit != nullptr) {
        m_pPositionEdit->clear();
    }
}

void CPartPreviewWnd::ReadBox()
{
    if (m_pPart != nullptr) {
        m_pPart->GetBoundingBox(&m_Box[0], &m_Box[1], &m_Box[2], &m_Box[3], &m_Box[4], &m_Box[5]);
    }
}

void CPartPreviewWnd::GiveBoxToViewport()
{
    if (m_glReady && m_pPart != nullptr) {
        m_viewport.SetSceneBox(m_Box[1], m_Box[0], m_Box[3], m_Box[2], m_Box[5], m_Box[4]);
    }
}

void CPartPreviewWnd::ComputeEnvelopeCylinder()
{
    // Skipped while a positive radius is cached, or when the part has no vertices.
    if (m_fCircleR > 0.0f || m_pPart == nullptr || m_pPart->GetVertexCount() == 0 || m_pPart->GetVertices() == nullptr) {
        return;
    }
    const WaitCursor wait;
    // The circle is given three values per vertex, and the preview tolerance.
    const CEnclosingCircle circle(m_pPart->GetVertices(), 3 * m_pPart->GetVertexCount(), m_fTolerance);
    // On failure the radius goes back to negative, so the next cylinder switch or Refresh tries
    // again.
    if (!circle.Solve(m_fCircleX, m_fCircleY, m_fCircleR)) {
        m_fCircleR = -1.0f;
        platform::ui::showMessage(QStringLiteral("操作失败!"), QMessageBox::Critical, QMessageBox::Ok,
                                  QMessageBox::NoButton, window());
    }
}

void CPartPreviewWnd::RebuildEnvelope()
{
    if (m_envelope == EnvelopeKind::Box) {
        m_picker.SetBox(m_Box);
        m_envelopeDrawer.SetBox(m_Box);
    } else {
        // The cylinder's ends come from the part's fifth and sixth bounding-box values.
        m_picker.SetCylinder(m_fCircleX, m_fCircleY, m_fCircleR, m_Box[4], m_Box[5]);
        m_envelopeDrawer.SetCylinder(m_Box, m_fCircleX, m_fCircleY, m_fCircleR);
    }
}

void CPartPreviewWnd::InvalidateScene()
{
    // Every envelope, transparency or part change comes through here, so the kept image is redrawn
    // at the next paint.
    m_sceneDirty = true;
    update();
}

}  // namespace cutting::dialogs
