#include "cutting/view/solid_cut_view.h"

#include "cutting/gl/cut_scene.h"
#include "cutting/view/render_mode.h"
#include "docview/command_ids.h"

#include "nc/ui/interpret_with_progress.h"
#include "platform/gbk.h"
#include "platform/ui/queued_call.h"
#include "settings/cutting_settings.h"
#include "settings/general_settings.h"
#include "settings/unit.h"
#include "zmap/cutting_model.h"
#include "zmap/program_entry_maker.h"

#include <QOpenGLContext>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace cutting {

namespace {

// The full-quality frame follows the last wheel step after this pause.
constexpr int kWheelRedrawDelayMs = 300;

}  // namespace

CSolidCutView::CSolidCutView(SolidCutViewServices services, QWidget* parent)
    : QOpenGLWidget(parent),
      m_services(std::move(services)),
      m_buildWatch([this] { return ReadBuild(); },
                   [this] { return MakeStatusProgress(); })
{
    setCursor(Qt::ArrowCursor);
    // The zoom window's band follows the mouse with no button held.
    setMouseTracking(true);
    // A cut's frames redraw only what changed: the picture stays from one paint to the next.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    // A click gives the view the focus; the press also makes it the frame's active view.
    setFocusPolicy(Qt::ClickFocus);
    m_redrawTimer.setSingleShot(true);
    m_redrawTimer.setInterval(kWheelRedrawDelayMs);
    connect(&m_redrawTimer, &QTimer::timeout, this, &CSolidCutView::Redraw);
    m_pollTimer.setInterval(kBuildPollMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &CSolidCutView::OnPoll);
    m_services.commandGroups.applyTo(m_commands, *this);
    m_viewport.SetFrameHold([this] { return HoldsPicture(); });
}

CSolidCutView::~CSolidCutView()
{
    m_redrawTimer.stop();
    m_section.CloseDialog(cmd::EndCutting);  // as the simulation's end closes it
    m_pollTimer.stop();
    // A program still being interpreted stops; a question it asks gets its cancel answer.
    if (m_loadRun != nullptr) {
        m_prompt.RequestStop();
        m_loadRun.reset();
    }
    // The context outlives this part of the object (the base class frees it).
    if (context() != nullptr) {
        disconnect(context(), nullptr, this, nullptr);
    }
    ReleaseModel();
    if (context() != nullptr) {
        makeCurrent();
        m_queries.ReleaseGl();
        m_slicedFrame.Release();
        doneCurrent();
    }
}

void CSolidCutView::initializeGL()
{
    // The first resize may come before the first show: the settings are taken then.
    InitialUpdateOnce();
    m_picture.reset();  // a new context, a new frame buffer
    m_hasContext = m_viewport.Initial(this, m_settings.spaceSaving);
    if (!m_hasContext) {
        platform::ui::showMessage(QStringLiteral("初始化错误!"), QMessageBox::Critical);
    }
    // The scene's lists belong to this context: freed before it goes.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &CSolidCutView::ReleaseGl, Qt::UniqueConnection);
}

void CSolidCutView::resizeGL(int width, int height)
{
    m_picture.reset();
    m_viewport.Resize(width, height);
}

void CSolidCutView::paintGL()
{
    if (!m_hasContext) {
        return;
    }
    m_queries.UpdateLabelLists();
    if (!m_scene) {
        m_picture.reset();
        m_viewport.DrawEmpty();
        return;
    }
    ReleaseEndedCutFrames();
    if (HoldsPicture()) {
        return;
    }
    m_lastRenderMode = RenderModeFor(m_shown.allowance, m_settings.spaceSaving, m_viewport.GetViewChangedFlag()->load() != 0);
    m_viewport.BeginGL();
    const std::size_t compiled = m_scene->Painter().StockLists().size();
    // After a rebuild the lists' first frame is drawn in slices, the level-of-detail
    // picture standing in until it is whole: in one go it would hold the UI thread for
    // several hundred milliseconds on a large grid.
    const bool rebuilding = m_scene->Painter().IsDrawing();
    m_listPicturePending = m_listPicturePending || rebuilding;
    bool compileLater = false;
    if (m_listPicturePending && ShowsListFrame()) {
        compileLater = PaintListFrameInSlices();
    } else {
        m_slicedFrame.TargetChanged();
        // Any other frame at rest after the lists are whole ends the wait for their first.
        m_listPicturePending = rebuilding;
        if (m_queries.Query() != nullptr) {
            m_queries.PaintWithOverlay(m_lastRenderMode);
        } else {
            PaintScene(m_lastRenderMode);
        }
    }
    // The stock's lists are compiled a frame's pieces at a time, also while the frame shows
    // something else (the allowance map, the stock hidden): otherwise the build would
    // never end, and the simulation could not be ended meanwhile.
    if (m_scene->Painter().IsDrawing() && m_scene->Painter().StockLists().size() == compiled && !compileLater) {
        m_scene->Painter().CompileFramePieces();
    }
    m_viewport.EndGL();
    m_picture = PictureViewOf(m_viewport.View());
    // The next frame follows until the build is done and its first frame shown.
    if (m_scene->IsBuilding() || m_listPicturePending) {
        QMetaObject::invokeMethod(
            this, [view = QPointer<CSolidCutView>(this)] {
                if (view != nullptr) {
                    view->m_viewport.RequestFrame();
                }
            },
            Qt::QueuedConnection);
    }
}

void CSolidCutView::showEvent(QShowEvent* event)
{
    QOpenGLWidget::showEvent(event);
    InitialUpdateOnce();
}

void CSolidCutView::InitialUpdateOnce()
{
    if (!m_initialUpdateDone) {
        m_initialUpdateDone = true;
        OnInitialUpdate();
    }
}

void CSolidCutView::OnInitialUpdate()
{
    const settings::CuttingSettings& cutting = m_services.app.Cutting();
    m_settings.metric = m_services.app.General().metric;
    m_settings.showTool = cutting.displayTool;
    m_settings.toolTransparent = cutting.toolTransparent;
    m_settings.accelerate = cutting.accelerate;
    m_settings.modelTolerance = cutting.modelTolerance;
    m_settings.spaceSaving = cutting.cuttingMode;
    m_settings.priority = cutting.priority;
    m_settings.micron = settings::smallLength(m_settings.metric);
    m_settings.speed = 0;
    m_settings.tool = m_services.defaultTool ? m_services.defaultTool() : tools::ToolRecord();
    m_settings.tool.kind = std::max(m_settings.tool.kind, 0);
    m_settings.loadProgress = cutting.displayProgress;
    m_settings.bands = cutting.allowance;
    m_simulationActive = m_commandsEnabled = false;
    m_cutRuns.SetCutting(false);
    m_shown.blank = m_shown.cutStock = m_shown.part = false;
    m_queries.ResetMode();
    m_settings.stockBoxSetting = defaultStockBoxSetting(m_settings.metric);
    m_blankBox = defaultBlankBox(m_settings.metric);
    ResetMouseMode();
    m_programs.clear();
}

void CSolidCutView::PostLoad()
{
    // The command may come before the column is first shown.
    InitialUpdateOnce();
    // With nothing loaded no cut can be asking through the prompt: the program goes to the
    // interpreter's worker now, read while the column comes up.
    if (m_model == nullptr && m_settings.loadProgress) {
        m_prompt.Renew();
        StartInterpretation();
    }
    platform::ui::queueCall(this, [view = QPointer<CSolidCutView>(this)] {
        if (view != nullptr) {
            view->OnLoadForCutting();
        }
    });
}

void CSolidCutView::OnActivateView(bool active)
{
    if (!active) {
        m_commandsEnabled = false;
        ResetMouseMode();
        return;
    }
    m_commandsEnabled = true;
}

bool CSolidCutView::IsModelBusy() const
{
    return m_scene != nullptr && (m_scene->IsBuilding() || m_listPicturePending);
}

void CSolidCutView::ResetMouseMode() { m_viewport.ResetMouseState(); }

bool CSolidCutView::HasCutResult() const
{
    return m_model != nullptr && (m_model->GetCurrentItem() > 0 || m_model->GetProgress() > 0);
}

void CSolidCutView::ResetCut()
{
    m_shown.allowance = false;
    if (!HasCutResult()) {
        return;
    }
    m_queries.DropQuery();
    if (m_scene->Reset(true, false, false)) {
        m_shown.blank = true;
        m_shown.cutStock = m_shown.part = false;
    }
}

void CSolidCutView::SetShowBlank(bool show)
{
    m_shown.blank = show;
    if (m_scene) {
        m_scene->ShowBlank(show);
    }
}

void CSolidCutView::SetShowCutStock(bool show)
{
    m_shown.cutStock = show;
    if (m_scene) {
        m_scene->ShowCutStock(show);
    }
}

void CSolidCutView::SetShowPart(bool show)
{
    m_shown.part = show;
    if (m_scene) {
        m_scene->ShowPart(show);
    }
}

void CSolidCutView::SetShowAllowance(bool show)
{
    m_shown.allowance = show;
    m_picture.reset();  // the picture shows the other drawing
    m_viewport.RequestFrame();
}

int CSolidCutView::GetProgramInfo(int index, QString* path) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_programs.size()) {
        return 0;
    }
    const zmap::ProgramEntry& entry = m_programs[static_cast<std::size_t>(index)];
    if (path != nullptr) {
        *path = platform::fromGbk(entry.m_Path);
    }
    return static_cast<int>(zmap::ProgramItemCount(entry));
}

void CSolidCutView::SetCutSettings(float tolerance, bool spaceSaving, bool showTool, settings::AllowanceBands bands)
{
    m_settings.cutTolerance = tolerance;
    m_settings.spaceSaving = spaceSaving;
    m_settings.showTool = showTool;
    m_settings.bands = std::move(bands);
}

void CSolidCutView::Redraw()
{
    m_redrawTimer.stop();
    m_wheelMoved = false;
    m_viewport.GetViewChangedFlag()->store(0);
    m_viewport.GetRedrawPendingFlag()->store(0);
    m_viewport.RequestFrame();
}

void CSolidCutView::EndCutting()
{
    m_cutRuns.StopRun(true);
    m_cutRuns.SetCutting(false);
    m_simulationActive = m_commandsEnabled = false;
    m_queries.ResetMode();
    m_shown.blank = m_shown.cutStock = m_shown.part = m_shown.allowance = false;
    ResetMouseMode();
    // The last entry holding a program's records frees them.
    m_programs.clear();
    if (m_services.ended) {
        m_services.ended();
    }
    clearFocus();
    m_redrawTimer.stop();
    m_wheelMoved = false;
    m_pollTimer.stop();
    m_buildWatch.Clear();
    if (QProgressBar* progress = m_services.statusProgress ? m_services.statusProgress() : nullptr) {
        progress->hide();
    }
    ReleaseModel();
    CloseQueryDialogs(0);
    m_viewport.RequestFrame();
}

void CSolidCutView::ReleaseModel()
{
    // The worker cuts the model: it goes first.
    m_cutRuns.StopRun(false);
    m_queries.DropQuery();
    if (m_scene && context() != nullptr) {
        makeCurrent();
        m_scene->Release();
        m_slicedFrame.Release();
        m_queries.ReleaseDroppedLabelLists();
        doneCurrent();
    }
    m_listPicturePending = false;
    m_releaseCutFrames = false;  // the scene's release freed them
    m_scene.reset();
    m_model.reset();
    m_lastRenderMode = -1;
}

void CSolidCutView::ReleaseGl()
{
    if (context() != nullptr) {
        makeCurrent();
        if (m_scene) {
            m_scene->Release();
        }
        m_queries.ReleaseGl();
        m_slicedFrame.Release();
        doneCurrent();
    }
}

std::unique_ptr<platform::IProgress> CSolidCutView::MakeStatusProgress() const
{
    return m_services.makeStatusProgress ? m_services.makeStatusProgress(m_settings.spaceSaving) : nullptr;
}

BuildState CSolidCutView::ReadBuild() const
{
    if (!m_scene) {
        return {};
    }
    return {m_scene->IsBuilding(), m_scene->Painter().TotalCells(), m_scene->Painter().DrawnCells()};
}

void CSolidCutView::OnPoll()
{
    m_buildWatch.Poll(m_pollClock.elapsed());
    // A view command in deferred mode marks the frame pending instead of asking for it;
    // while the wheel settles its own timer brings the frame.
    if ((m_settings.spaceSaving || m_shown.allowance) && !m_redrawTimer.isActive() &&
        m_viewport.GetRedrawPendingFlag()->load() != 0) {
        Redraw();
    }
}

template <class Call>
void CSolidCutView::ToUiThread(Call call)
{
    platform::ui::queueCall(this, [view = QPointer<CSolidCutView>(this), call = std::move(call)]() mutable {
        if (view != nullptr) {
            call(*view);
        }
    });
}

void CSolidCutView::cutStarted()
{
    ToUiThread([](CSolidCutView& view) {
        view.m_cutRuns.SetCutting(true);
        // The view's own cut shows the stock being cut alone.
        if (view.m_cutRuns.IsRunning() && view.m_scene) {
            view.SetShowBlank(false);
            view.SetShowCutStock(true);
            view.SetShowPart(false);
        }
        // The query borrows the culling blocks the drop puts aside.
        view.m_queries.DropQuery();
        if (view.m_scene) {
            view.m_scene->Painter().DropStockListForCut();
        }
        view.m_listPicturePending = false;
        view.m_viewport.RequestFrame();
    });
}

void CSolidCutView::extentChanged(const zmap::StockExtent& extent)
{
    ToUiThread([extent](CSolidCutView& view) { view.OnExtentChanged(extent); });
}

void CSolidCutView::toolMoved(float x, float y, float z)
{
    ToUiThread([x, y, z](CSolidCutView& view) { view.OnToolMoved(x, y, z); });
}

void CSolidCutView::toolChanged(const zmap::ToolShape& tool)
{
    ToUiThread([tool](CSolidCutView& view) { view.OnToolChanged(tool); });
}

void CSolidCutView::programFinished(int) {}

void CSolidCutView::cutFinished(int code)
{
    ToUiThread([code](CSolidCutView& view) { view.OnCutFinished(code); });
}

void CSolidCutView::prompted() {}

void CSolidCutView::OnCutFinished(int /*code*/)
{
    // The view's own cut runs until its worker's end; a cut run elsewhere ends here.
    if (!m_cutRuns.IsRunning()) {
        m_cutRuns.SetCutting(false);
    }
    if (!m_scene) {
        return;
    }
    // The stock changed under the drawings: blocks and lists again (none in space-saving
    // mode), read on this thread under the grid's shared lock.
    EndCutFrames();
    m_queries.DropQuery();
    m_scene->RebuildStockList(m_settings.spaceSaving);
}

}  // namespace cutting
