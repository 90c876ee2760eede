#pragma once

// The 3D preview of the part operations dialog: the part, lit, on black with its envelope
// (box or enclosing cylinder) and the axis triad, turned, moved and zoomed with the mouse
// (Ctrl held) and the context menu. A click picks a point on the envelope by snapping; the
// point is marked and written into the dialog's position field.
//
// The finished scene is kept in a framebuffer of its own: a paint that only moves the
// marker copies it back and draws the marker over it, with no part drawn again. UI thread
// only; GL only in paintGL (and in DeleteLists, which frees the GL objects).

#include "controls/gl/opengl_viewport.h"
#include "cutting/dialogs/envelope_drawer.h"
#include "cutting/dialogs/part_buffer_drawer.h"
#include "cutting/part/envelope_pick.h"

#include <QOpenGLWidget>

#include <memory>
#include <optional>

class QLTriangles;
class QLineEdit;
class QMenu;
class QOpenGLFramebufferObject;

namespace cutting::dialogs {

// The context menu's commands.
enum PreviewCommand : int {
    kPreviewIso = 33029,
    kPreviewFit = 33030,
    kPreviewTop = 33031,
    kPreviewFront = 33032,
    kPreviewLeft = 33033,
    kPreviewRight = 33034,
    kPreviewBottom = 33035,
    kPreviewBack = 33036,
};

class CPartPreviewWnd : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit CPartPreviewWnd(QWidget* parent = nullptr);
    ~CPartPreviewWnd() override;

    // The part shown (borrowed), the field that receives the picked point and the
    // tolerance of the enclosing circle. False without a part.
    bool Setup(QLTriangles* part, QLineEdit* positionEdit, float tolerance);
    // Isometric and fitted (at once, or as soon as the context exists).
    void ShowIsoFitted();
    void SetEnvelopeMode(EnvelopeKind kind);
    void SetSnapMode(SnapMode mode) { m_snapMode = mode; }
    void SetTransparent(bool transparent);
    bool GetSelectedPoint(float& x, float& y, float& z) const;
    // The part moved: its box, the envelope and the picture follow; the view stays.
    void Refresh();
    // Frees the part buffer, the envelope lists and the scene's framebuffer while the context exists.
    void DeleteLists();
    // Runs one of the context menu's commands.
    void RunCommand(int id);

    controls::COpenGLViewport& Viewport() { return m_viewport; }
    EnvelopeKind Envelope() const { return m_envelope; }
    const EnvelopePicker& Picker() const { return m_picker; }
    QMenu* ContextMenu() const { return m_menu.get(); }

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Pick(int x, int y);
    void SetSelectedPoint(const PickPoint& point);
    void ForgetPick();
    void ReadBox();
    void ComputeEnvelopeCylinder();
    void RebuildEnvelope();
    void GiveBoxToViewport();
    void InvalidateScene();
    bool SceneIsCurrent() const;
    void RenderScene();
    void CopySceneToWidget();
    void DrawMarker();

    controls::COpenGLViewport m_viewport;
    bool m_glReady = false;
    bool m_fitPending = false;
    QLTriangles* m_pPart = nullptr;
    QLineEdit* m_pPositionEdit = nullptr;
    float m_fTolerance = 0.0f;
    PartBox m_Box{};
    EnvelopeKind m_envelope = EnvelopeKind::Box;
    SnapMode m_snapMode = SnapMode::EndPoint;
    bool m_bTransparent = false;
    float m_fCircleX = 0.0f;
    float m_fCircleY = 0.0f;
    float m_fCircleR = -1.0f;  // not computed
    EnvelopePicker m_picker;
    std::optional<PickPoint> m_Selected;
    PartBufferDrawer m_partDrawer;
    EnvelopeDrawer m_envelopeDrawer;
    std::unique_ptr<QMenu> m_menu;

    // The scene as last drawn, and the view it was drawn with.
    std::unique_ptr<QOpenGLFramebufferObject> m_scene;
    bool m_sceneDirty = true;
    simulate::Matrix4 m_sceneModelView{};
    controls::ViewSize m_sceneSize;
};

}  // namespace cutting::dialogs
