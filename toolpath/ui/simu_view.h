#pragma once

// The tool-path simulation view: the middle column of every program window. It keeps the
// display state (settings copied at its first show, flags, the drawn trace) and draws only
// in paintGL on the UI thread; commands and loads change state and ask for a frame. Its
// one worker at a time (a run, a check) is owned here and joined before anything it
// reads is freed.
//
// paintGL redraws the trace (path, part, axes) into its framebuffer object when marked
// dirty, copies it into the view, then draws what moves over it (the moving part, the
// tool, marks): one drawer per layer, each owning its GL objects.

#include "toolpath/adapter_advice.h"
#include "toolpath/loaded_program.h"
#include "toolpath/path_items.h"
#include "toolpath/rotary_transforms.h"
#include "toolpath/screen_measure.h"
#include "toolpath/layer_stepping.h"
#include "toolpath/simulation_run.h"
#include "toolpath/wait_clock.h"
#include "toolpath/ui/colour_id_drawer.h"
#include "toolpath/ui/move_highlight_drawer.h"
#include "toolpath/ui/part_drawer.h"
#include "toolpath/ui/layer_stepper.h"
#include "toolpath/ui/path_drawer.h"
#include "toolpath/ui/run_controller.h"
#include "toolpath/ui/screen_measurer.h"
#include "toolpath/ui/tool_drawer.h"
#include "toolpath/ui/simu_view_services.h"
#include "toolpath/ui/trace_buffer.h"
#include "toolpath/ui/trace_queue.h"
#include "toolpath/ui/view_mouse.h"
#include "toolpath/ui/view_run_sink.h"
#include "toolpath/ui/view_worker.h"
#include "toolpath/view_frames.h"
#include "toolpath/view_settings.h"

#include "tools/ui/tool_page_services.h"

#include "gouge/ui/gouge_check_host.h"

#include "controls/gl/opengl_viewport.h"
#include "docview/document_view.h"
#include "docview/part_view_roles.h"
#include "docview/program_view_roles.h"
#include "docview/simulation_view_roles.h"
#include "nc/path_extents.h"
#include "nc/path_results.h"
#include "nc/program_lines.h"
#include "nc/run_settings.h"

#include <QColor>
#include <QImage>
#include <QOpenGLWidget>
#include <QPoint>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <thread>

class QMenu;

namespace toolpath::ui {
class CSimPanelDlg;
}
namespace gouge::ui {
class CGougeCheckDlg;
}
namespace platform {
class StoppableProgress;
}
namespace platform::ui {
class MessageBoxPrompt;
}

namespace toolpath {

class StartedInterpretation;
struct Interpretation;

// How long a worker waits for a frame it asked for before it goes on without it.
inline constexpr std::chrono::milliseconds kFrameWaitBound{2000};

class SimuView : public QOpenGLWidget,
                 public quorel::DocumentView,
                 public quorel::IToolpathFrameView,
                 public quorel::IToolpathPartView,
                 public editor::ISimulationLink,
                 public gouge::ui::IGougeCheckHost,
                 public IViewFrames,
                 public IRunHost {
    Q_OBJECT
public:
    explicit SimuView(SimuViewServices services, QWidget* parent = nullptr);
    ~SimuView() override;

    // DocumentView. Without a valid context every command is disabled and does nothing.
    quorel::CommandSet& ViewCommands() override { return m_commands; }
    void OnActivateView(bool active) override;

    // IToolpathRunControl (and the gouge check panel's stop). A stop also stops the
    // whole-path check. Running: a run, a checking run or the whole-path check.
    void SetRunFlag(bool keepRunning) override;
    bool IsRunning() const override { return m_worker.IsRunning() || m_wholePathRunning.load(); }
    void StopAndHidePanels() override;
    void CloseMeasureWindows(int keep) override;

    // IToolpathFrameView: active is the program-loaded flag, loaded the commands-enabled
    // flag.
    bool IsSimulationActive() const override { return m_model.IsOpen(); }
    bool IsSimulationLoaded() const override { return m_model.CommandsEnabled(); }
    bool CanGoForward() const override { return m_model.CanGoForward(); }
    bool CanGoBack() const override { return m_model.CanGoBack(); }
    bool IsChecking() const override { return m_checking.load(); }
    bool IsPickPath() const override { return m_pickPath; }
    bool IsPickProgram() const override { return m_pickProgram; }
    void PostLoad() override;
    void ClearProgram() override;
    void ResetMouseModes() override;

    // IToolpathPartView
    void SetPartColor(const QColor& colour) override;
    QColor PartColor() const override;
    void ShowPart(bool show) override;
    bool IsPartShown() const override { return m_showPart; }
    void UpdatePart() override;

    // editor::ISimulationLink: the editing lock is the commands-enabled flag; the locate
    // mode is the pick-program mode.
    bool HoldsEditingLock() const override { return m_model.CommandsEnabled(); }
    void ClearEditingLock() override { m_model.EnableCommands(false); }
    bool InLocateMode() const override { return m_pickProgram; }
    bool LocateProgramLine(int line) override;

    // The loaded program: the interpreter's own record arrays, moved in and freed only
    // after the worker that may read them has been joined.
    const LoadedProgram& Model() const { return m_model; }
    const nc::PathResults& Program() const { return m_model.Results(); }
    nc::PathRecordsView Records() const { return m_model.Records(); }
    const nc::PathCounts& Counts() const { return m_model.Counts(); }
    const nc::PathExtents& Extents() const { return m_model.Extents(); }
    int PathKind() const { return m_model.PathKind(); }
    // The box the fit uses: the extents, widened by the part's box while it is shown.
    const nc::PathExtents& SceneBox() const { return m_sceneBox; }
    const nc::PathExtents& PartBox() const { return m_partBox; }

    // Loads an NC file in place of the editor's program (the import command): "无效文件名"
    // for a name the system refuses; the reader's own messages, none for an empty file.
    // True when it was loaded.
    bool ImportProgramFile(const QString& path);
    // A command that would disturb a run: the run stops and the user is asked to repeat.
    void RefuseWhileRunning();

    // A valid context was made; without one the view refuses its commands.
    bool HasContext() const { return m_hasContext; }
    const ViewSettings& Settings() const { return m_settings; }
    // The colours dialog's part of the settings copy; a change redraws the trace with it.
    ViewColours Colours() const { return viewColoursOf(m_settings); }
    void SetColours(const ViewColours& colours);
    const SimuViewServices& Services() const { return m_services; }
    const tools::ToolRecord& GetCurrentTool() const { return m_settings.tool; }
    const AdapterFacts& Adapter() const { return m_adapter; }
    controls::COpenGLViewport& Viewport() { return m_viewport; }
    const controls::COpenGLViewport& Viewport() const { return m_viewport; }
    // The shortcut menu last shown, or null.
    QMenu* ShortcutMenu() const { return m_shortcutMenu.get(); }

    // The mouse view changes mark a drag with the right button (a drag zoom): its release
    // then skips the default handling.
    void MarkRightDrag() { m_rightDrag = true; }

    // The view changes (the view-change commands). During a run the standard views and
    // fit ask it to stop and say so; the mouse modes arm for the next left press.
    void OnStandardView(controls::StandardView view);
    void OnFit();
    void OnDynamicRotate();
    void OnDynamicPan();
    void OnDynamicZoom();
    void OnZoomWindow();
    const ViewMouse& Mouse() const { return m_mouse; }

    // Runs work on the view's worker (see ViewWorker); it polls KeepRunning and may ask
    // for frames and wait for them. ended runs on the UI thread after the join. False
    // while a worker runs or without a context.
    bool StartWorker(std::function<void()> work, std::function<void()> ended = {}) override;
    bool KeepRunning() const { return m_worker.KeepRunning(); }
    const std::atomic<bool>& KeepRunningFlag() const override { return m_worker.KeepRunningFlag(); }
    // IViewFrames: a frame over the kept trace, one with the trace redrawn, a worker's wait.
    std::uint64_t RequestFrame() override { return m_viewport.RequestFrame(); }
    void InvalidateTrace() override;

    // The shown range of moves (from..to, exclusive) and where a run stopped inside the
    // move at its leading edge; each change redraws the trace.
    void SetShownRange(std::uint32_t from, std::uint32_t to);
    std::uint32_t ShownFrom() const { return m_model.ShownFrom(); }
    std::uint32_t ShownTo() const { return m_model.ShownTo(); }
    void SetEdgeStop(const EdgeStop& edge);
    const EdgeStop& GetEdgeStop() const { return m_model.GetEdgeStop(); }
    // The envelope box (the panel's "显示包络框"), shown from the first show.
    void SetShowEnvelope(bool show);
    bool EnvelopeShown() const { return m_showEnvelope; }
    // The machine's rotary axes (the multi-axis set-up) and the angles in force.
    void SetRotaryAxes(const RotaryAxes& axes);
    RotaryAxes GetRotaryAxes() const;
    bool IsMultiAxis() const { return toolpath::IsMultiAxis(GetRotaryAxes()); }
    // The transform in force at the run position (identity after a load): the tool is
    // drawn under it. The drawing transform is the path drawing's own.
    void SetCurrentTransform(const simulate::Matrix4& transform);
    simulate::Matrix4 CurrentTransform() const;
    // Loads the move's transform record into the current transform (nothing for a move
    // before the first transform).
    void LoadCurrentTransform(std::uint32_t move);

    // The tool layer: the settings' tool into the solids (false when a size is refused);
    // whether a tool position exists (the runs and steps set it, tool type 0 clears it).
    bool SetTool(const ViewSettings& tool);
    void SetToolShown(bool shown);
    bool ToolShown() const { return m_toolShown.load(); }
    simulate::Point3f ToolPosition() const;
    const ToolDrawer& Tool() const { return m_toolDrawer; }

    // The current tool (simu_view_tools.cpp). Every change either completes or leaves the
    // previous tool and type; each first asks a run to stop.
    // False, with the check's message (view-owned; a worker's is handed to the UI thread
    // and not waited for), when the view cannot take the tool.
    bool ValidateTool(const tools::ToolRecord& tool);
    // The current tool into the solids, the lists rebuilt at the next frame; false when a
    // size is out of the solids' bounds.
    bool BuildToolLists();
    // A worker's tool change (the checking run): the tool, checked by the caller, becomes
    // the current tool and the worker waits for the frame that shows it.
    bool BuildToolListsInRun(const tools::ToolRecord& tool);
    // The rotary axes from the controller definition, placed for the current tool.
    bool SetupMultiAxis();
    // The panel's tool type (0..7): no tool, a point, a 100 long line, or the library's
    // first tool of that kind.
    bool SelectToolType(int type);
    // The current tool's record drawn as type (0..7) when the check passes; else the type
    // and the shown flag stay.
    bool ApplyToolType(int type);
    // The panel's tool colour, shaded or wireframe display, and transparency.
    void SetToolColor(tools::Colour colour);
    void SetToolShaded(bool shaded);
    void SetToolTransparent(bool transparent);
    // "当前刀具和夹头" (cmd::SimToolAndHolder) and "刀具库" (cmd::SimToolLibrary).
    void OnCurrentToolAndHolder();
    void OnToolLibrary();
    // What the tool dialogs are given: this view's tool, the unit, the program folder.
    tools::ui::ToolPageServices ToolDialogServices() const;

    // Tool frames, from the UI thread or the worker: store the point (and the rotary
    // angles) under the viewport's lock, set the frame counter to 0 and ask for a frame,
    // which draws the tool there over the kept trace. The ticket is for WaitForFrame.
    std::uint64_t PresentTool(float x, float y, float z);
    std::uint64_t PresentToolMultiAxis(float x, float y, float z, float angle4, float angle5);
    // At the start (0) or end (1) of a line or arc move; nothing for other kinds or an
    // index out of range. The multi-axis way takes a line's rotary angles.
    std::optional<std::uint64_t> PresentToolAtMove(std::uint32_t move, MoveEnd which);
    std::optional<std::uint64_t> PresentToolAtMoveMultiAxis(std::uint32_t move, MoveEnd which);
    // Either of the two, by the machine's multi-axis flag.
    std::optional<std::uint64_t> PlaceToolAtMove(std::uint32_t move, MoveEnd which);
    // A worker (never holding the viewport's lock) waits until the frame was drawn, at
    // most kFrameWaitBound; false when it was not.
    bool WaitForFrame(std::uint64_t ticket) override;
    // Sub-steps since the last frame (the animation counts them).
    int FrameCounter() const { return m_frameCounter.load(); }

    // The kept trace's pixels (tests compare them before and after a frame).
    QImage TraceImage();

    // Colour-id picking. While kept (a pick mode is on), paintGL keeps the id image
    // matching the view. FindMoveAt: the move number (index + 1) under the client point,
    // 0 for none or while the image is not the view's; UI thread, outside paintGL.
    void KeepColorIds(bool keep);
    bool ColorIdsKept() const { return m_keepColorIds; }
    std::uint32_t FindMoveAt(int x, int y);
    // The candidate confirmed in selection mode under the point (the last pixel read
    // serves an inexact channel's fallback), or 0.
    std::uint32_t ConfirmMoveAt(std::uint32_t number, int x, int y);
    ColourIdDrawer& ColorIds() { return m_colourIds; }
    QImage ColorIdImage();

    // Picking and program-line sync (simu_view_picking.cpp). "选取刀轨定位程序" and
    // "选取程序定位刀轨": each toggles its own mode and ends the other; during a run the
    // run is asked to stop and the user to repeat. The pick-path mode reads the drawn
    // frame, so it is refused until the view has painted its program.
    void OnPickPath();
    void OnPickProgram();
    bool HasPainted() const { return m_painted; }
    // Ends both pick modes and forgets the found, hovered and picked moves: every repaint
    // of the trace, view change, run, load, and the refresh, screen-distance and picture
    // commands.
    void EndPickModes();
    // The pick-path mode's hover and click at a client point. A hover lights the move up
    // in the pre-selection colour; a click makes it the current move, the tool at its
    // start, its line selected in the editor. Multisampled, a hover that finds nothing
    // keeps the last highlight; single-sampled it removes it.
    void HighlightMoveAt(int x, int y);
    void PickMoveAt(int x, int y);
    // Makes a move (index) current, inside the shown range (which grows to it) and
    // highlighted, with the tool at its start.
    void SelectMove(std::uint32_t move);
    // Move numbers, index + 1 (0: none): the latest search's, the hovered and the picked.
    std::uint32_t FoundMove() const { return m_foundMove; }
    std::uint32_t HoveredMove() const { return m_hoveredMove; }
    std::uint32_t PickedMove() const { return m_pickedMove; }
    std::uint32_t CurrentMove() const { return m_model.CurrentMove(); }

    // The runs and steps (run_controller.h) and the layer commands (layer_stepper.h).
    RunController& Runs() { return m_runs; }
    LayerStepper& Layers() { return m_layerSteps; }
    void ApplySpeed() override { m_runs.ApplySpeed(); }
    void GoToStart() override { m_layerSteps.OnGoToStart(); }
    void StopAndRedraw();
    // Whether a move report selects the move's line in the editor.
    bool EditorSync() const { return m_editorSync; }
    void SetEditorSync(bool sync) { m_editorSync = sync; }
    // UI thread: the move report (the editor's line, the caret) and the caret alone.
    void ShowMove(std::uint32_t move);
    void SyncEditorCaret() override;
    // A backward run leaving the shown range at its lower end, on the run's thread: the
    // layers move the range back and the view redraws it (simu_view_layers.cpp).
    void RedrawPreviousLayers();

    // The screen distance (screen_measurer.h), measuring while its window is open.
    ScreenMeasurer& Measuring() { return m_measurer; }

    // The simulation panel (simu_view_panel.cpp), made hidden at the first show and filled
    // from the view; null before. "显示操作面板" (cmd::ShowSimPanel) shows it; the speed trackbar, the
    // layer choice and the toolbar's "显示层" (cmd::DisplayLayer) act here; the move report fills its
    // list (ShowMove).
    ui::CSimPanelDlg* Panel() const { return m_panel.get(); }
    void OnShowPanel();
    void SetSpeedFromPanel(int speed);
    // 0 the current layer, 1 all layers; a run is asked to stop first.
    void SetLayerDisplay(int mode);
    void OnDisplayLayer();
    void ClearMoveInfo();

    // The gouge check (simu_view_gouge.cpp). "过切碰撞检查" (cmd::GougeCheck) shows the panel (made
    // hidden at the first show), "设置" (cmd::GougeCheckSettings) edits the view's check settings. A check
    // started from the panel runs as the checking run on the view's worker or as the
    // whole-path check on a thread of its own; OnCheckFinished ends either on the UI
    // thread after the join: the tool-change message, the result box, the panel reset.
    gouge::ui::CGougeCheckDlg* GougePanel() const { return m_gougePanel.get(); }
    void OnGougeCheck();
    void OnGougeCheckSettings();
    const gouge::OverCutSetting& CheckSettings() const { return m_settings.gougeCheck; }
    void OnCheckFinished();
    // IGougeCheckHost
    void SetCheckOptions(const gouge::OverCutSetting& setting) override { m_settings.gougeCheck = setting; }
    void SetCheckSpeed(int speed) override { m_checkSpeed = speed; }
    void StartCheck() override;
    // The kept trace is the scene image: nothing to read back.
    void CaptureScene() override {}
    nc::PathRecordsView PathRecords() const override { return m_model.Records(); }
    double GetMoveGouge(std::size_t item) override;
    bool IsRunActive() const override { return IsRunning(); }
    void ShowToolPathInfo(const gouge::ui::PathInfoTexts& texts, QWidget* parent) override;

signals:
    // The current tool, its type or colour changed: the panel's tool controls follow.
    void ToolControlsChanged();

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void showEvent(QShowEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class ViewRunSink;
    void OnInitialUpdate();
    void OnLoadForSimulation();
    // Interprets the lines into the view's program; the editor's load leaves an empty
    // editor uninterpreted.
    void LoadProgramLines(const nc::ProgramLines& lines, bool fromEditor);
    // The two halves of a load: the old program freed and the view marked loading (false
    // when there is nothing to interpret), then the run's records taken.
    bool BeginLoad(const nc::ProgramLines& lines, bool fromEditor);
    void TakeInterpretation(Interpretation run, bool fromEditor);
    // With the progress dialog, the editor's program goes to the interpreter's worker at
    // once, read while the view's column, window and GL context come up.
    void StartEditorLoad();
    nc::RunSettings InterpretSettings() const;
    // Frees the loaded program's records (the worker joined first) and empties the view's
    // run state.
    void ResetProgram();
    void UpdateSceneBox();
    // The isometric view fitted to the scene box.
    void ViewIsoFitted();
    // After a load: the view becomes its frame's active view and takes the focus, its
    // mouse modes end; its commands are enabled when the program has something to run.
    void ActivateAfterLoad();
    // Stops the worker, waking it from a wait for a frame, and joins it.
    void StopWorker();
    void ReadAdapter();
    void ShowAdvice(const std::vector<std::string_view>& messages);
    void DrawTrace();
    // The pieces a run or step queued, into the kept trace (simu_view_runs.cpp).
    void DrawQueuedTrace();
    // The layers over the kept trace: the turning part, the tool.
    void DrawMovingLayers();
    PathScene MakePathScene() const;
    IdScene MakeIdScene() const;
    // In paintGL: the probes once a program is loaded, the id image while kept.
    void UpdateColorIds(QSize pixels);
    // In paintGL, over the tool: the picked and hovered moves.
    void DrawHighlights();
    // A pick or a located line: the move current with the tool at its start, the run's
    // stops cleared, the move reported, the possible moves recomputed.
    void MakeMoveCurrent(std::uint32_t move);
    void ReleaseGl();
    void OnRButtonUp(QMouseEvent* event);
    void OnLButtonDown(QMouseEvent* event);
    // Clears the keep-running flag; true while a run is active.
    bool StopRunForViewChange();
    // IRunHost
    bool BeginRunCommand() override;
    void StopRun() override;
    void PushToolState(SimulationRun& run) override;
    void PullToolState(const SimulationRun& run) override;
    void TakeFocus() override { setFocus(Qt::OtherFocusReason); }
    // Asks for the frame a mouse step needs.
    void ShowStep(ViewMouse::Step step);
    void ShowShortcutMenu(const QPoint& globalPosition);
    // The commands of the groups, refused without a context.
    void GuardCommands();
    // The swivel head's axes follow a changed tool (not with RTCP, not on three axes).
    void FollowToolWithAxes();
    // A tool change shows at once unless a run draws the frames.
    void RequestToolFrame();
    // The current tool after a load: its lists, or no tool when the check refuses it.
    void CheckToolAfterLoad();
    void CreatePanel();
    void FillPanelTool();
    // A load from the editor allows editor sync, from a file not; the panel is shown.
    void ShowPanelAfterLoad(bool fromEditor);
    // The shown range of SetLayerDisplay, without the stop.
    void ApplyLayerDisplay(int mode);

    SimuViewServices m_services;
    quorel::CommandSet m_commands;
    ViewSettings m_settings;
    AdapterFacts m_adapter;
    controls::COpenGLViewport m_viewport;
    TraceBuffer m_trace;
    ViewMouse m_mouse;
    std::unique_ptr<QMenu> m_shortcutMenu;

    bool m_hasContext = false;
    bool m_adviceGiven = false;
    bool m_initialUpdateDone = false;
    std::atomic<bool> m_traceDirty{true};  // a run's redraw sets it too
    bool m_pickPath = false;
    bool m_pickProgram = false;
    bool m_showPart = false;
    bool m_showEnvelope = true;
    PathDrawer m_pathDrawer;
    ToolDrawer m_toolDrawer;
    ColourIdDrawer m_colourIds;
    bool m_keepColorIds = false;
    MoveHighlightDrawer m_highlights;
    bool m_painted = false;  // the loaded program's trace has been drawn
    std::uint32_t m_foundMove = 0;  // move numbers: index + 1, 0 for none
    std::uint32_t m_hoveredMove = 0;
    std::uint32_t m_pickedMove = 0;
    simulate::Matrix4 m_drawingTransform = simulate::identityMatrix();
    // Under the viewport's lock (a worker presents frames): the current transform, the
    // rotary axes with their angles, the tool position.
    simulate::Matrix4 m_currentTransform = simulate::identityMatrix();
    RotaryAxes m_rotary;
    simulate::Point3f m_toolPosition{};
    std::atomic<bool> m_toolShown{false};
    std::atomic<int> m_frameCounter{0};
    // The records, what is shown of them, the possible moves, the open and commands flags.
    LoadedProgram m_model;
    std::unique_ptr<StartedInterpretation> m_startedLoad;  // the editor's run until the load collects it
    nc::PathExtents m_partBox;
    nc::PathExtents m_sceneBox;
    PartDrawer m_partDrawer;
    QPoint m_rightPoint;
    QPoint m_previousRightPoint;
    bool m_rightDrag = false;
    std::atomic<bool> m_checking{false};
    // The runs and the layer commands over the model; what the runs show, the pieces
    // queued for the next frame (under the viewport's lock).
    ViewRunSink m_runSink{*this};
    RunController m_runs{m_model, *this, m_runSink, m_services.frame};
    LayerStepper m_layerSteps{m_model, m_runs, *this};
    TraceQueue m_traceQueue;
    // Under the viewport's lock: the next trace redraw is a run's (the previous layers),
    // ended early by a stop.
    bool m_redrawStopsWithRun = false;
    bool m_editorSync = true;
    std::atomic<bool> m_framesWanted{false};  // shown: a run asks for frames
    std::atomic<std::uint64_t> m_programGeneration{0};  // a report of an older program is dropped
    ScreenMeasurer m_measurer{*this, m_viewport,
                              m_services.activeView ? ScreenMeasurer::ActiveRunControl(m_services.activeView)
                                                    : ScreenMeasurer::ActiveRunControl(),
                              [this] { StopAndRedraw(); }};
    std::unique_ptr<ui::CSimPanelDlg> m_panel;
    // The gouge check: the panel, the check speed, the result texts and the failed tool
    // change of the last check; the prompt of the check under way (a stop answers its
    // question); the whole-path check's thread, its stop and its running flag (set before
    // it starts, cleared after the join).
    struct CheckInputs;
    void CreateGougePanel();
    bool MakeCheckInputs(CheckInputs& inputs);
    void StartCheckingRun(std::shared_ptr<CheckInputs> inputs);
    void StartWholePathCheck(std::shared_ptr<CheckInputs> inputs);
    void EndWholePathCheck();
    // Stops either check's worker (its question answered) and joins it.
    void StopChecks();
    std::unique_ptr<gouge::ui::CGougeCheckDlg> m_gougePanel;
    int m_checkSpeed = kLargestSpeed;
    std::string m_checkLabels;
    std::string m_checkValues;
    int m_toolChangeResult = 0;
    std::unique_ptr<platform::ui::MessageBoxPrompt> m_checkPrompt;
    std::unique_ptr<platform::StoppableProgress> m_wholePathStop;
    std::unique_ptr<platform::IProgress> m_wholePathReports;
    std::atomic<bool> m_wholePathRunning{false};
    std::jthread m_wholePathThread;
    // Last: joined before the members above are destroyed.
    ViewWorker m_worker{*this};
};

}  // namespace toolpath
