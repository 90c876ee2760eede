#include "toolpath/ui/simu_view.h"

#include "toolpath/ui/band_overlay.h"
#include "toolpath/ui/machining_time_dlg.h"
#include "toolpath/ui/measure_overlay.h"
#include "toolpath/ui/program_interpretation.h"
#include "toolpath/ui/screen_distance_dlg.h"
#include "toolpath/ui/shortcut_menu.h"
#include "toolpath/ui/sim_panel_dlg.h"

#include "gouge/ui/gouge_check_dlg.h"

#include "platform/progress.h"
#include "platform/ui/message_box.h"
#include "platform/ui/queued_call.h"
#include "settings/general_settings.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPointer>

#include <utility>

#include <GL/gl.h>

namespace toolpath {

SimuView::SimuView(SimuViewServices services, QWidget* parent)
    : QOpenGLWidget(parent),
      m_services(std::move(services)),
      m_mouse(m_viewport, [this] { return StopRunForViewChange(); }, m_services.app.General().smallLength()),
      m_pathDrawer(m_services.frame.UnitCircleTable()),
      m_toolDrawer(m_services.frame.UnitCircleTable()),
      m_colourIds(m_services.frame.UnitCircleTable()),
      m_highlights(m_services.frame.UnitCircleTable())
{
    setCursor(Qt::CrossCursor);
    // The zoom window's band follows the mouse with no button held.
    setMouseTracking(true);
    // A click or the tab key gives the view the focus (the shortcut keys of its commands,
    // the repeat key); the press also makes it the frame's active view.
    setFocusPolicy(Qt::StrongFocus);
    // The right button's release shows the view's own menu; no context-menu event goes on
    // to the frame.
    setContextMenuPolicy(Qt::PreventContextMenu);
    m_services.commandGroups.applyTo(m_commands, *this);
    GuardCommands();
}

SimuView::~SimuView()
{
    m_startedLoad.reset();  // its dialog's parent is this view's window
    StopWorker();
    // The context outlives this part of the object (the base class frees it).
    if (context() != nullptr) {
        disconnect(context(), nullptr, this, nullptr);
    }
    ReleaseGl();
}

void SimuView::GuardCommands()
{
    for (const int id : m_commands.ids()) {
        quorel::CommandHandler handler = *m_commands.find(id);
        quorel::CommandHandler guarded;
        guarded.run = [this, run = handler.run] {
            if (m_hasContext) {
                run();
            }
        };
        guarded.enabled = [this, enabled = handler.enabled] { return m_hasContext && (!enabled || enabled()); };
        guarded.checked = handler.checked;
        m_commands.add(id, std::move(guarded));
    }
}

void SimuView::ReleaseGl()
{
    if (context() == nullptr) {
        return;
    }
    makeCurrent();
    m_trace.Release();
    m_partDrawer.Release();
    m_toolDrawer.Release();
    m_colourIds.Release();
    m_pathDrawer.Release();
    doneCurrent();
}

void SimuView::StopWorker()
{
    // A check's question is answered first: its worker may wait on it.
    StopChecks();
    m_worker.Stop([this] { m_viewport.WakeFrameWaiters(); });
    EndWholePathCheck();
    // A check ended this way shows no result; the panel is ready for the next.
    if (m_checking.exchange(false) && m_gougePanel != nullptr) {
        m_gougePanel->SetProgress(0);
        m_gougePanel->ShowProgress(false);
    }
}

bool SimuView::StartWorker(std::function<void()> work, std::function<void()> ended)
{
    if (!m_hasContext) {
        return false;
    }
    return m_worker.Start(std::move(work), [view = QPointer<SimuView>(this), ended = std::move(ended)] {
        if (view == nullptr) {
            return;
        }
        if (ended) {
            ended();  // may show a modal box, during which the view may close
        }
        // A resize during the run left the trace to be drawn for the new size.
        if (view != nullptr && view->m_traceDirty) {
            view->m_viewport.RequestFrame();
        }
    });
}

void SimuView::InvalidateTrace()
{
    // A repaint: the pick modes end (a located line's range grows without one).
    EndPickModes();
    m_traceDirty = true;
    m_viewport.RequestFrame();
}

void SimuView::initializeGL()
{
    controls::ViewportOptions options;
    options.twoSidedLighting = true;
    options.colourBlend = true;
    options.projectionRule = controls::ProjectionRule::FixedDepth;
    options.topIsStandardView = true;
    m_hasContext = m_viewport.Initial(this, options);
    ReadAdapter();
    m_traceDirty = true;
    if (!m_adviceGiven) {
        m_adviceGiven = true;
        ShowAdvice(adapterAdvice(m_adapter, m_services.app.General().checkCompatible));
    }
    // The framebuffer object belongs to this context: free it before the context goes.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &SimuView::ReleaseGl, Qt::UniqueConnection);
}

void SimuView::ReadAdapter()
{
    m_adapter = AdapterFacts{};
    m_adapter.validContext = m_hasContext;
    if (!m_hasContext) {
        return;
    }
    const QSurfaceFormat format = context()->format();
    m_adapter.redBits = format.redBufferSize();
    m_adapter.greenBits = format.greenBufferSize();
    m_adapter.blueBits = format.blueBufferSize();
    m_adapter.alphaBits = format.alphaBufferSize();
    m_adapter.samples = format.samples();
    if (const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
        m_adapter.renderer = renderer;
    }
}

void SimuView::ShowAdvice(const std::vector<std::string_view>& messages)
{
    // Shown after the context set-up has returned: a message box runs its own event loop.
    for (const std::string_view message : messages) {
        const QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
        platform::ui::queueCall(this, [text] { platform::ui::showMessage(text, QMessageBox::Information); });
    }
}

void SimuView::resizeGL(int width, int height)
{
    // A run stops at its next step; the trace is drawn again for the new size after it.
    m_worker.SetKeepRunning(false);
    m_viewport.Resize(width, height);
    EndPickModes();
    m_traceDirty = true;
}

void SimuView::paintGL()
{
    if (!m_hasContext) {
        return;
    }
    m_viewport.BeginGL();
    const QSize pixels = size() * devicePixelRatioF();
    if (m_trace.Prepare(pixels)) {
        m_traceDirty = true;
    }
    if (m_traceDirty && m_trace.IsValid()) {
        m_trace.BeginDraw();
        DrawTrace();
        m_trace.EndDraw(defaultFramebufferObject());
        m_traceDirty = false;
        // As a full repaint: the measuring marks are off the screen, their points kept.
        m_measurer.ViewRedrawn();
        m_painted = m_model.IsOpen();
        if (std::exchange(m_redrawStopsWithRun, false) && !m_worker.KeepRunning()) {
            // A stop may have cut the run's redraw short: the next frame draws it whole.
            m_traceDirty = true;
            m_viewport.RequestFrame();
        }
    }
    DrawQueuedTrace();
    if (m_trace.IsValid()) {
        m_trace.CopyTo(defaultFramebufferObject());
    } else {
        DrawTrace();  // no buffer to keep it in: drawn straight into the frame
    }
    UpdateColorIds(pixels);
    // What moves over the trace: the part turning with a table, the tool, the marks.
    DrawMovingLayers();
    DrawHighlights();
    if (m_mouse.BandShown()) {
        const QPointF first = m_mouse.BandFirst();
        const QPointF second = m_mouse.BandSecond();
        DrawBand(static_cast<float>(first.x()), static_cast<float>(first.y()), static_cast<float>(second.x()),
                 static_cast<float>(second.y()));
    }
    simulate::Matrix4 modelView{};
    m_viewport.GetModelViewMatrix(modelView.data());
    DrawMeasureOverlay(m_measurer.Measure(), modelView, static_cast<float>(m_settings.lineWidthPixels));
    m_viewport.EndGL();
}

void SimuView::showEvent(QShowEvent* event)
{
    QOpenGLWidget::showEvent(event);
    m_framesWanted.store(true);
    if (!m_initialUpdateDone) {
        m_initialUpdateDone = true;
        OnInitialUpdate();
    }
}

void SimuView::OnInitialUpdate()
{
    const tools::ToolRecord tool = m_services.currentTool ? m_services.currentTool() : tools::ToolRecord();
    m_settings = copyViewSettings(m_services.app.Simulator(), tool);
    m_pickPath = m_pickProgram = false;
    m_model.Close();
    m_showEnvelope = true;
    m_toolDrawer.SetTransparent(true);
    m_toolDrawer.SetTool(m_settings);
    SetupMultiAxis();
    m_worker.SetKeepRunning(true);
    ResetMouseModes();
    if (m_services.linkEditor) {
        m_services.linkEditor(this);
    }
    CreatePanel();
    CreateGougePanel();
    InvalidateTrace();
}

void SimuView::PostLoad()
{
    StartEditorLoad();
    platform::ui::queueCall(this, [view = QPointer<SimuView>(this)] {
        if (view != nullptr) {
            view->OnLoadForSimulation();
        }
    });
}

void SimuView::ResetMouseModes()
{
    const bool bandShown = m_mouse.BandShown();
    m_mouse.Reset();
    m_viewport.ResetMouseState();
    m_rightDrag = false;
    if (bandShown) {
        m_viewport.RequestFrame();
    }
}

void SimuView::OnActivateView(bool active)
{
    // Another view of the frame became the active one: a run stops, unless a check runs.
    if (!active && !m_checking.load()) {
        m_worker.SetKeepRunning(false);
    }
}

void SimuView::CloseMeasureWindows(int keep)
{
    constexpr int kKeepMachiningTime = 1;
    constexpr int kKeepScreenDistance = 2;
    if (keep != kKeepMachiningTime) {
        CloseMachiningTimeWindow();
    }
    if (keep != kKeepScreenDistance) {
        m_measurer.CloseScreenDistance();
    }
}

void SimuView::focusOutEvent(QFocusEvent* event)
{
    QOpenGLWidget::focusOutEvent(event);
    // A popup (the view's own shortcut menu) takes the focus only while it is open.
    if (event->reason() != Qt::PopupFocusReason) {
        ResetMouseModes();
    }
}

void SimuView::mousePressEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    const QPoint at = event->position().toPoint();
    if (button == Qt::LeftButton) {
        OnLButtonDown(event);
        return;
    }
    if (button == Qt::RightButton || button == Qt::MiddleButton) {
        m_model.EnableCommands(true);
    }
    if (button == Qt::RightButton) {
        m_rightPoint = m_previousRightPoint = at;
        m_mouse.RightPress(at);
    } else if (button == Qt::MiddleButton) {
        m_mouse.MiddlePress(at);
    }
    QOpenGLWidget::mousePressEvent(event);
}

void SimuView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        OnRButtonUp(event);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_mouse.LeftRelease();
    }
    QOpenGLWidget::mouseReleaseEvent(event);
}

void SimuView::OnRButtonUp(QMouseEvent* event)
{
    const bool dragged = std::exchange(m_rightDrag, false);
    if (!event->modifiers().testFlag(Qt::ControlModifier) && m_settings.shortcutMenu) {
        ShowShortcutMenu(event->globalPosition().toPoint());
    }
    if (dragged) {
        event->accept();
        return;
    }
    if (m_settings.shortcutMenu) {
        QOpenGLWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
}

void SimuView::ShowShortcutMenu(const QPoint& globalPosition)
{
    const auto enabled = [this](int id) { return m_services.commandEnabled && m_services.commandEnabled(id); };
    const auto execute = [this](int id) {
        if (m_services.executeCommand) {
            m_services.executeCommand(id);
        }
    };
    m_shortcutMenu = MakeShortcutMenu(enabled, execute, this);
    m_shortcutMenu->popup(globalPosition);
}

}  // namespace toolpath
