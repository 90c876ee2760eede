// The tool-path view's program: loading the editor's text, freeing it, and the scene box
// the fit uses.
#include "toolpath/ui/simu_view.h"

#include "toolpath/scene_box.h"
#include "toolpath/ui/program_interpretation.h"
#include "toolpath/ui/sim_panel_dlg.h"

#include "controls/widgets/slider_button.h"
#include "editor/model/program_text_reader.h"
#include "nc/nc_interpreter.h"
#include "settings/general_settings.h"
#include "settings/simulator_settings.h"

#include <memory>
#include <mutex>

namespace toolpath {

namespace {

// An editor with nothing typed holds no line or one empty line: nothing to interpret.
bool isEmptyText(const nc::ProgramLines& lines)
{
    return lines.Count() == 0 || (lines.Count() == 1 && lines.Line(0).empty());
}

}  // namespace

void SimuView::StartEditorLoad()
{
    // Before the view's first show it has no settings yet: the queued load does it all.
    nc::CNcInterpreter* interpreter = m_services.app.Interpreter();
    if (!m_initialUpdateDone || interpreter == nullptr || !m_services.app.Simulator().displayProgress) {
        return;
    }
    auto lines = std::make_unique<const editor::ProgramTextReader>(m_services.program);
    if (!BeginLoad(*lines, true)) {
        return;
    }
    m_startedLoad =
        std::make_unique<StartedInterpretation>(*interpreter, std::move(lines), InterpretSettings(), window());
}

void SimuView::OnLoadForSimulation()
{
    if (m_startedLoad != nullptr) {
        const std::unique_ptr<StartedInterpretation> started = std::move(m_startedLoad);
        TakeInterpretation(started->Collect(), true);
    } else {
        const editor::ProgramTextReader lines(m_services.program);
        LoadProgramLines(lines, true);
    }
    ViewIsoFitted();
    ActivateAfterLoad();
    m_worker.SetKeepRunning(false);
}

void SimuView::ResetProgram()
{
    // A run not yet collected is cancelled; the worker may read the records: joined before
    // they are freed.
    m_startedLoad.reset();
    StopWorker();
    m_runs.DropEngine();
    ++m_programGeneration;
    m_runs.ForgetRepeatable();
    {
        std::lock_guard lock(m_viewport.Lock());
        m_traceQueue.Clear();
    }
    m_model.Clear();
    m_layerSteps.Reset();
    m_drawingTransform = simulate::identityMatrix();
    m_toolShown.store(false);
    {
        std::lock_guard lock(m_viewport.Lock());
        m_currentTransform = simulate::identityMatrix();
        m_toolPosition = {};
        m_rotary.angle4 = m_rotary.angle5 = 0;
    }
    EndPickModes();
    m_painted = false;
    // A window still open measures nothing until it is opened again.
    m_measurer.Forget();
    m_viewport.SetFixedDepth(projectionDepth(m_model.Extents()));
}

void SimuView::LoadProgramLines(const nc::ProgramLines& lines, bool fromEditor)
{
    if (BeginLoad(lines, fromEditor)) {
        TakeInterpretation(InterpretProgram(m_services.app.Interpreter(), lines, InterpretSettings(),
                                            m_services.app.Simulator().displayProgress, window()),
                           fromEditor);
    }
}

bool SimuView::BeginLoad(const nc::ProgramLines& lines, bool fromEditor)
{
    ResetProgram();
    m_model.Open();
    InvalidateTrace();
    if (fromEditor && isEmptyText(lines)) {
        UpdateSceneBox();
        return false;
    }
    return true;
}

nc::RunSettings SimuView::InterpretSettings() const
{
    return {m_services.app.General().checkGrammar, m_settings.decimalComma};
}

void SimuView::TakeInterpretation(Interpretation run, bool fromEditor)
{
    if (!run.ok) {
        // A failed or cancelled run leaves the view empty; the interpreter has said what
        // there was to say.
        UpdateSceneBox();
        return;
    }
    m_model.Load(std::move(run.records), run.extents, run.pathKind);
    m_layerSteps.Reset();

    if (controls::CSliderButton* speed = m_services.frame.SimulationSpeedSlider()) {
        speed->SetValue(0, true);
        ShowPanelAfterLoad(fromEditor);
    }
    m_viewport.SetFixedDepth(projectionDepth(m_model.Extents()));
    UpdateSceneBox();
    CheckToolAfterLoad();
}

void SimuView::UpdateSceneBox()
{
    m_sceneBox = sceneBox(m_model.Extents(), m_showPart ? &m_partBox : nullptr);
    const nc::PathExtents& box = m_sceneBox;
    m_viewport.SetSceneBox(box.minX, box.maxX, box.minY, box.maxY, box.minZ, box.maxZ);
}

void SimuView::ViewIsoFitted()
{
    m_viewport.ViewIso();
    m_viewport.ZoomToFit();
    InvalidateTrace();
}

void SimuView::ActivateAfterLoad()
{
    if (m_services.activate) {
        m_services.activate(this);
    }
    ResetMouseModes();
    setFocus(Qt::OtherFocusReason);
    m_model.EnableCommands(m_model.HasMoves());
    if (m_panel != nullptr) {
        m_panel->FollowPickCommand();
    }
}

void SimuView::ClearProgram()
{
    // No panel stays over a program that is gone.
    StopAndHidePanels();
    // A program with transforms of its own drew without the machine's axes.
    const bool ownTransforms = m_model.Counts().matrices > 1;
    constexpr int kCloseBothMeasureWindows = 0;
    CloseMeasureWindows(kCloseBothMeasureWindows);
    ResetProgram();
    if (ownTransforms) {
        SetupMultiAxis();
    }
    m_model.Close();
    ResetMouseModes();
    UpdateSceneBox();
    InvalidateTrace();
}

}  // namespace toolpath
