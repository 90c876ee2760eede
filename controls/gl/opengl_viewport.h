#pragma once

// One OpenGL view of a window: the owner widget's rendering context with the lock that
// serialises its users, the view (orthographic projection in pixels, model-view matrix
// with zoom, scene box), the seven standard views, mouse rotate, pan, zoom and zoom to
// a window, fitting, the axis triad and a colour legend with numeric labels.
//
// The owner is a QOpenGLWidget that calls Initial from initializeGL, Resize from resizeGL,
// and draws its scene in paintGL between BeginGL and EndGL. GL is only ever used on the
// owner's (UI) thread: a worker takes the lock to read or change the view and asks for a
// frame (RequestFrame), waiting for it where pacing matters, never while holding the lock.
// The view matrices live here on the CPU; BeginGL loads them into the context.

#include "controls/gl/axis_lists.h"
#include "controls/gl/view_state.h"

#include <QFont>
#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

class QOpenGLWidget;
class QPoint;
class QRubberBand;

namespace controls {

// What an owner asks of its context beyond the common state.
struct ViewportOptions {
    // View changes mark a redraw pending instead of asking for a frame.
    bool deferRedraws = false;
    // Back faces lit as front faces (open surfaces seen from behind).
    bool twoSidedLighting = false;
    // The blend function source colour / one minus source colour, for owners that blend.
    bool colourBlend = false;
    ProjectionRule projectionRule = ProjectionRule::SceneDepth;
    // The top view counts as a standard view (ViewState::setTopIsStandardView).
    bool topIsStandardView = false;
};

class COpenGLViewport {
public:
    COpenGLViewport();
    virtual ~COpenGLViewport();
    COpenGLViewport(const COpenGLViewport&) = delete;
    COpenGLViewport& operator=(const COpenGLViewport&) = delete;

    // Binds the viewport to the owner's context (current, as in initializeGL) and sets up
    // the view and the GL state the drawings rely on. False when the owner has no valid
    // context; the owner then reports "初始化错误!".
    bool Initial(QOpenGLWidget* owner, bool deferRedraws);
    bool Initial(QOpenGLWidget* owner, const ViewportOptions& options);
    bool HasPixelBufferObject() const { return m_pixelBuffers; }

    // Takes the lock. On the owner's thread it also makes the context current (unless it
    // already is, as in paintGL) and loads the view's projection, viewport and model-view.
    void BeginGL();
    // Undoes BeginGL: the context BeginGL made current is released, then the lock.
    void EndGL();
    // The lock itself, for renderers that bracket longer work (recursive).
    std::recursive_mutex& Lock() { return m_lock; }

    void SetSceneBox(float x1, float x2, float y1, float y2, float z1, float z2);
    void Resize(int width, int height);
    void GetViewSize(unsigned* width, int* height, double* depth) const;

    // The legend's bar from the colours (RGB triples), colour 0 at the top, each labelled
    // with its value; replaces an earlier legend.
    void BuildColorLegend(const float* const* colours, const float* values, int count);
    void DeleteColorLegend();
    // Between BeginGL and EndGL:
    void DrawColorLegend(int x, int y);
    // Characters without a glyph ('+' to '9' have one) are skipped.
    void DrawText(std::string_view text);
    // The font of the legend's labels, for other text drawn in the view.
    const QFont& TextFont() const { return m_font; }
    void DrawAxes(bool withLegend);
    void DrawAxesWithMatrix(const float modelView[16]);
    // Self-locking, in paintGL: black background with the axis triad.
    void DrawEmpty();

    void GetAxesOrigin(float* x, float* y) const;

    // Any thread: asks the owner for a frame. The ticket lets a worker wait until a frame
    // that started after the request was drawn.
    void Invalidate() { RequestFrame(); }
    std::uint64_t RequestFrame();
    // The owner's hold on its picture, asked on the UI thread: while it answers true a frame
    // would only show what is on screen already, and a request schedules no repaint (whose
    // composition alone costs a software renderer milliseconds). The owner asks for its
    // frame again when the hold ends. Set before any other thread asks for frames.
    void SetFrameHold(std::function<bool()> holds) { m_frameHold = std::move(holds); }
    bool WaitForFrame(std::uint64_t ticket, std::chrono::milliseconds timeout);
    // Any thread: lets every waiter go as if its frame was drawn (an owner that stops its
    // worker, which may be waiting for a frame that will not come, before the join).
    void WakeFrameWaiters();
    // Any thread: the owner's depth for the FixedDepth rule (0: none yet).
    void SetFixedDepth(double depth);

    void SetStandardView(StandardView view);
    void ViewIso();
    void ViewTop();
    void ViewFront();
    void ViewBack();
    void ViewLeft();
    void ViewRight();
    void ViewBottom();
    void ZoomToFit();

    // Mouse events in the owner's client coordinates; the wheel takes a global position.
    void OnMouseWheel(const QPoint& globalPosition, float delta);
    void OnMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void OnLButtonDown(int x, int y);
    void OnLButtonUp();
    void OnButtonDown(int x, int y);
    void OnButtonUp();
    void SetZoomWindowMode() { m_modeZoomWindow = true; }
    void SetRotateMode() { m_modeRotate = true; }
    void SetPanMode() { m_modePan = true; }
    void SetZoomMode() { m_modeZoom = true; }
    bool IsMouseModeActive() const { return m_modeZoomWindow || m_modeRotate || m_modePan || m_modeZoom; }
    void ResetMouseState();

    // The owner's redraw thread polls and clears these.
    std::atomic<std::uint8_t>* GetViewChangedFlag() { return &m_viewChanged; }
    std::atomic<std::uint8_t>* GetRedrawPendingFlag() { return &m_redrawPending; }

    void GetModelViewMatrix(float out[16]) const;
    void ModelToEye(float* x, float* y, float* z) const;
    bool EyeToModel(float* x, float* y, float* z);
    float Zoom() const;
    // A copy of the whole view, taken under the lock.
    ViewState View() const;
    // For an owner with view handling of its own: runs change(ViewState&) under the lock
    // and returns its result. Asks for no frame.
    template <class Change>
    decltype(auto) ChangeView(Change&& change)
    {
        std::lock_guard lock(m_lock);
        return std::forward<Change>(change)(m_view);
    }

private:
    bool OnOwnerThread() const;
    void ViewChangedByCommand();
    void Rotate(int x, int y);
    void Pan(int x, int y);
    void DragZoom(int x, int y);
    void RubberBand(int x, int y);
    void ZoomToWindow();
    void ShowRubberBand();
    void FrameDrawn();

    mutable std::recursive_mutex m_lock;
    int m_lockDepth = 0;          // BeginGL nesting, guarded by m_lock
    bool m_madeCurrent = false;   // the outermost BeginGL made the context current
    QPointer<QOpenGLWidget> m_owner;
    std::function<bool()> m_frameHold;
    ViewState m_view;
    AxisLists m_axisLists;
    bool m_hasAxisLists = false;
    int m_legendList = -1;
    int m_glyphBase = -1;
    QFont m_font;

    float m_rubberBand[4] = {0, 0, 0, 0};
    bool m_rubberBandActive = false;
    std::unique_ptr<QRubberBand> m_rubberBandWidget;
    bool m_buttonDown = false;
    bool m_deferRedraws = false;
    bool m_modeZoomWindow = false;
    bool m_modeRotate = false;
    bool m_modePan = false;
    bool m_modeZoom = false;
    std::atomic<std::uint8_t> m_viewChanged{0};
    std::atomic<std::uint8_t> m_redrawPending{0};
    int m_lastX = 0;
    int m_lastY = 0;
    bool m_pixelBuffers = false;

    QMetaObject::Connection m_frameSwapped;
    std::mutex m_frameMutex;
    std::condition_variable m_frameDrawnSignal;
    std::uint64_t m_framesRequested = 0;
    std::uint64_t m_framesDrawn = 0;
    std::uint64_t m_paintTicket = 0;  // requests a paint under way will satisfy
};

}  // namespace controls
