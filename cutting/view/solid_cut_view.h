#pragma once

// The cutting simulation view: the third column of every program window. It rests until
// the frame's start-cutting command loads the editor's program (PostLoad): the load makes
// the cutting model and its scene, interprets the program into the first program entry
// and fits the isometric view to the blank and the part; the end-cutting command, or the
// window's closing, ends it (EndCutting) and frees both.
//
// Thread ownership: every member is read and written on the UI thread. The model reports
// a cut's events from its worker (zmap::IStockDisplay); each is handed to the UI thread
// with platform::ui::queueCall behind a QPointer and acts there. GL is used only in
// paintGL, and in the releases, which make the context current first.

#include "cutting/gl/sliced_frame.h"
#include "cutting/part/stock_box_setting.h"
#include "cutting/view/build_progress.h"
#include "cutting/view/cut_prompt.h"
#include "cutting/view/cut_queries.h"
#include "cutting/view/cut_run_control.h"
#include "cutting/view/cut_section.h"
#include "cutting/view/cut_view_settings.h"
#include "cutting/view/scene_box.h"
#include "cutting/view/solid_cut_view_services.h"

#include "controls/gl/opengl_viewport.h"
#include "docview/document_view.h"
#include "docview/part_view_roles.h"
#include "docview/simulation_view_roles.h"
#include "nc/run_settings.h"
#include "platform/ui/message_box.h"
#include "settings/allowance_bands.h"
#include "tools/tool_record.h"
#include "zmap/program_entry.h"
#include "zmap/stock_display.h"

#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zmap {
class CCuttingModel;
struct CutSettings;
}
namespace nc {
class ProgramLines;
}
namespace nc::ui {
class CInterpretRun;
}
namespace cuttinggl {
class CCutScene;
}

namespace cutting {

class CSolidCutView : public QOpenGLWidget,
                      public quorel::DocumentView,
                      public quorel::ICuttingFrameView,
                      public quorel::ICuttingPartView,
                      public zmap::IStockDisplay,
                      public ICutRunHost {
    Q_OBJECT
public:
    explicit CSolidCutView(SolidCutViewServices services, QWidget* parent = nullptr);
    ~CSolidCutView() override;

    // DocumentView: the active view takes the commands; a deactivated one ends any mouse
    // mode.
    quorel::CommandSet& ViewCommands() override { return m_commands; }
    void OnActivateView(bool active) override;

    // ICuttingFrameView: active while the column is open (a load started, not ended since);
    // loaded while the view's commands are enabled.
    bool IsSimulationActive() const override { return m_simulationActive; }
    bool IsSimulationLoaded() const override { return m_commandsEnabled; }
    bool IsCutting() const override { return m_cutRuns.IsCutting(); }
    // The stock's lists are being compiled, or their first frame is being drawn.
    bool IsModelBusy() const override;
    bool ShowsStock() const override { return m_shown.blank; }
    bool ShowsCutModel() const override { return m_shown.cutStock; }
    bool ShowsPart() const override { return m_shown.part; }
    bool IsAllowanceShown() const override { return m_shown.allowance; }
    // Loads the editor's program (queued, as a posted message).
    void PostLoad() override;
    void EndCutting() override;
    void ResetMouseMode() override;
    void CloseQueryDialogs(int command) override;

    // ICuttingPartView
    bool HasLoadedSimulation() const override { return m_simulationActive; }
    // The part's box into the scene box and the part's list rebuilt; nothing without a
    // model or with a part of no triangles.
    void ApplyPartModel() override;
    // A model exists and has cut something (an item or a program on).
    bool HasCutResult() const override;
    // True when nothing was cut or the user agreed to reset the cut.
    bool ConfirmResetCut();
    // After something was cut: the blank shown, the rest hidden, the model and scene reset.
    void ResetCut() override;

    // The layers the view asks the scene to show; each asks for a frame.
    void SetShowBlank(bool show);
    void SetShowCutStock(bool show);
    void SetShowPart(bool show);
    void SetShowAllowance(bool show) override;

    // 加工余量 (33017): the allowance map on (the part laid on the grid, the legend) or off.
    void OnAllowance();
    // The allowance map as the command sets it: on rasterises the part under the wait
    // cursor and shows the legend, off drops the part heights and the legend; a frame.
    void ShowAllowanceMap(bool on) override;

    // The query commands' state, picks and dialog.
    CutQueries& Queries() { return m_queries; }
    const CutQueries& Queries() const { return m_queries; }

    // The programs to cut, first first; entry 0 is the editor's own program.
    const std::vector<zmap::ProgramEntry>& Programs() const override { return m_programs; }
    std::vector<zmap::ProgramEntry>& Programs() { return m_programs; }
    // The item count of entry index and its path; 0 (path untouched) for no such entry.
    int GetProgramInfo(int index, QString* path) const override;

    zmap::CCuttingModel* Model() const override { return m_model.get(); }
    cuttinggl::CCutScene* Scene() const override { return m_scene.get(); }
    controls::COpenGLViewport& Viewport() { return m_viewport; }
    bool HasContext() const { return m_hasContext; }
    const SolidCutViewServices& Services() const { return m_services; }

    const BlankBox& GetBlankBox() const override { return m_blankBox; }
    const PartBox& GetPartBox() const { return m_partBox; }
    // The part's box taken with the blank's (the box the fit uses).
    PartBox GetSceneBox() const { return CutSceneBox(m_partBox, m_blankBox); }
    bool SpaceSaving() const override { return m_settings.spaceSaving; }
    // 切削设置's values become the view's own; the next preparation of a cut takes them.
    void SetCutSettings(float tolerance, bool spaceSaving, bool showTool, settings::AllowanceBands bands);

    // A full-quality frame: the view-changed mark cleared, then a frame asked for.
    void Redraw() override;

    // The blank kept, fitted into the scene and handed to the model, the cut reset.
    void ApplyStockBox(const BlankBox& box);
    // 立方体 (32992) and 由零件包围盒 (33007): a new blank from the stock box dialogs.
    void OnStockCube();
    void OnStockFromPart();
    // 截面's dialog and the section it shows.
    CutSection& Section() { return m_section; }
    const CutSection& Section() const { return m_section; }
    // The render mode the last frame gave the scene (-1 before a model's first frame).
    int LastRenderMode() const { return m_lastRenderMode; }
    // The full-quality redraw after the wheel is due.
    bool RedrawDue() const { return m_redrawTimer.isActive(); }

    // 开始, 停止 and the speed slider: the cut on the view's worker.
    CutRunControl& CutRuns() { return m_cutRuns; }
    const CutRunControl& CutRuns() const { return m_cutRuns; }
    // The view's own settings (the tool, the tolerances, the bands, the slider's speed).
    CutViewSettings& Settings() override { return m_settings; }
    const CutViewSettings& Settings() const { return m_settings; }
    // The stock lists' first frame after a rebuild, drawn a slice per paint.
    cuttinggl::CSlicedFrame& SlicedFrame() { return m_slicedFrame; }
    // Runs at the end of every paint with the context current (tests read frames there:
    // a grab would paint once more).
    void SetPaintHook(std::function<void()> hook) { m_paintHook = std::move(hook); }

    // zmap::IStockDisplay: from the cut's worker, each handed to the UI thread.
    void cutStarted() override;
    void extentChanged(const zmap::StockExtent& extent) override;
    void toolMoved(float x, float y, float z) override;
    void toolChanged(const zmap::ToolShape& tool) override;
    void programFinished(int index) override;
    void cutFinished(int code) override;
    void prompted() override;

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    std::filesystem::path AppFolder() const;
    void OnInitialUpdate();
    void InitialUpdateOnce();
    void OnLoadForCutting();
    void LoadForCutting();
    // The editor's program handed to the interpreter's worker (with the progress dialog);
    // nothing when there is nothing to interpret.
    void StartInterpretation();
    // The editor's program, or null when it is empty or there is no interpreter.
    std::unique_ptr<nc::ProgramLines> ProgramToInterpret() const;
    nc::RunSettings InterpretSettings() const;
    // Interprets the editor's program into entry 0 (collecting the run started with the
    // command when there is one); false leaves the list empty.
    bool InterpretEditorProgram();
    void ApplySceneBox();
    // As a press at the view's corner: the view becomes its frame's active view and takes
    // the focus.
    void ActivateAfterLoad();
    // The scene's lists freed with the context current, then the scene and the model.
    void ReleaseModel();
    void ReleaseGl();
    // The stock after a cut, on the UI thread (the culling blocks, the lists).
    void OnCutFinished(int code);
    // The status bar's progress, kept shown when done in space-saving mode; null for none.
    std::unique_ptr<platform::IProgress> MakeStatusProgress() const override;
    // The 10 ms poll while loaded.
    void OnPoll();
    BuildState ReadBuild() const;
    // The cut's frames (solid_cut_view_frames.cpp): the events on the UI thread, the scene's
    // paint (the renderer's frame while a cut runs), the tiles released after the cut.
    void OnExtentChanged(const zmap::StockExtent& extent);
    void OnToolMoved(float x, float y, float z);
    void OnToolChanged(const zmap::ToolShape& tool);
    void PaintScene(int mode);
    void EndCutFrames();
    // In paintGL, before anything is drawn: the ended cut's tiles freed.
    void ReleaseEndedCutFrames();
    // The frame of render mode 0 calls the stock's lists (complete or being compiled).
    bool ShowsListFrame() const;
    // The lists' first frame: the level-of-detail picture while they are compiled and
    // while the slices go on, then the whole frame. True when the paint had no time left
    // to compile pieces.
    bool PaintListFrameInSlices();
    // The view's own cut asks for no frames and the frame buffer still holds the last
    // picture, drawn for the view as it stands.
    bool HoldsPicture() const;
    // Hands a display event to the UI thread.
    template <class Call>
    void ToUiThread(Call call);

    SolidCutViewServices m_services;
    quorel::CommandSet m_commands;
    controls::COpenGLViewport m_viewport;
    CutPrompt m_prompt;
    // The program being interpreted since the start command, collected by the load: it is
    // read while the column, its window and GL context come up. Over m_prompt; the run goes
    // before its lines.
    std::unique_ptr<nc::ProgramLines> m_loadLines;
    std::unique_ptr<nc::ui::CInterpretRun> m_loadRun;
    std::unique_ptr<zmap::CCuttingModel> m_model;
    std::unique_ptr<cuttinggl::CCutScene> m_scene;  // over m_model: goes first
    std::vector<zmap::ProgramEntry> m_programs;

    bool m_hasContext = false;
    bool m_initialUpdateDone = false;
    bool m_simulationActive = false;  // the column is open
    bool m_commandsEnabled = false;   // the view takes its commands
    ShownLayers m_shown;
    int m_lastRenderMode = -1;
    // The view the last picture in the frame buffer was drawn for (none after a new buffer).
    struct PictureView {
        simulate::Matrix4 modelView{};
        float zoom = 0.0f;
        int width = 0;
        int height = 0;
        bool operator==(const PictureView&) const = default;
    };
    static PictureView PictureViewOf(const controls::ViewState& view);
    std::optional<PictureView> m_picture;

    CutViewSettings m_settings;
    BlankBox m_blankBox{};
    PartBox m_partBox = EmptyPartBox();

    CutQueries m_queries{*this, *this, m_viewport, m_prompt};  // over m_scene: goes first
    CutSection m_section{*this, *this, m_services.app};
    // Its worker cuts m_model: declared after it, so it is joined first.
    CutRunControl m_cutRuns{*this, *this, m_viewport, m_prompt, m_services};
    cuttinggl::CSlicedFrame m_slicedFrame;
    // The stock lists were rebuilt and no frame at rest has shown them since.
    bool m_listPicturePending = false;

    // The full-quality frame after the last wheel step.
    QTimer m_redrawTimer;
    // A wheel step since the last full-quality frame.
    bool m_wheelMoved = false;
    // While loaded: the stock-list build's progress and, in space-saving mode or with the
    // allowance map, the full-quality frame a view command left pending.
    QTimer m_pollTimer;
    QElapsedTimer m_pollClock;
    BuildProgressWatch m_buildWatch;
    std::function<void()> m_paintHook;
    bool m_releaseCutFrames = false;  // a cut ended: its tiles go at the next paint
};

}  // namespace cutting
