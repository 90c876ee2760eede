// The cutting view's load: the model and its scene made afresh, the editor's program
// interpreted into the first entry, the view fitted to the blank and the part.
#include "cutting/view/solid_cut_view.h"

#include "cutting/gl/cut_scene.h"

#include "modelgate/modelgate.h"
#include "nc/interpret.h"
#include "nc/nc_interpreter.h"
#include "nc/ui/interpret_with_progress.h"
#include "platform/gbk.h"
#include "platform/progress.h"
#include "settings/cutting_settings.h"
#include "settings/general_settings.h"
#include "settings/simulator_settings.h"
#include "zmap/cutting_model.h"
#include "zmap/program_entry_maker.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>

namespace cutting {

namespace {

// An editor with nothing typed holds no line or one empty line: nothing to interpret.
bool isEmptyText(const nc::ProgramLines& lines)
{
    return lines.Count() == 0 || (lines.Count() == 1 && lines.Line(0).empty());
}

// The wait cursor for a scope.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The main window refuses input for a scope and takes it again however the scope ends.
class DisabledWindow {
public:
    explicit DisabledWindow(QWidget* window) : m_window(window) { m_window->setEnabled(false); }
    ~DisabledWindow() { m_window->setEnabled(true); }
    DisabledWindow(const DisabledWindow&) = delete;
    DisabledWindow& operator=(const DisabledWindow&) = delete;

private:
    QWidget* m_window;
};

}  // namespace

void CSolidCutView::OnLoadForCutting()
{
    LoadForCutting();
    m_viewport.ViewIso();
    m_viewport.ZoomToFit();
    m_viewport.RequestFrame();
    ActivateAfterLoad();
    // Every load ends with the view active, one that found nothing to cut too: the program
    // manager can fill its list.
    m_commandsEnabled = true;
}

void CSolidCutView::LoadForCutting()
{
    const WaitCursor wait;
    // A load over a loaded simulation starts from nothing (the frame ends it first).
    ReleaseModel();
    if (m_loadRun == nullptr) {
        m_prompt.Renew();  // a stopped cut's prompt answers nothing more (a started run renewed it)
    }
    m_programs.clear();
    m_settings.cutTolerance = m_services.app.Cutting().cutTolerance;
    m_cutRuns.SetCutting(false);
    m_shown.blank = m_shown.cutStock = m_shown.part = m_shown.allowance = false;
    m_queries.ResetMode();
    m_simulationActive = true;
    m_wheelMoved = false;
    m_pollClock.start();
    m_pollTimer.start();
    m_partBox = EmptyPartBox();
    ResetMouseMode();

    m_model = std::make_unique<zmap::CCuttingModel>(*this, m_prompt, m_settings.micron);
    m_scene = std::make_unique<cuttinggl::CCutScene>(m_viewport, *m_model);
    m_scene->SetColours(m_services.app.Cutting());
    const BlankBox& b = m_blankBox;
    m_scene->SetBlankBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    m_scene->ShowBlank(false);
    m_scene->ShowCutStock(false);
    m_scene->ShowPart(false);
    ApplySceneBox();
    ApplyPartModel();

    m_commandsEnabled = InterpretEditorProgram();
}

std::unique_ptr<nc::ProgramLines> CSolidCutView::ProgramToInterpret() const
{
    std::unique_ptr<nc::ProgramLines> lines = m_services.programLines ? m_services.programLines() : nullptr;
    if (lines == nullptr || isEmptyText(*lines) || m_services.app.Interpreter() == nullptr) {
        return nullptr;
    }
    return lines;
}

nc::RunSettings CSolidCutView::InterpretSettings() const
{
    return {m_services.app.General().checkGrammar, m_services.app.Simulator().decimalComma};
}

void CSolidCutView::StartInterpretation()
{
    m_loadRun.reset();
    m_loadLines = ProgramToInterpret();
    if (m_loadLines == nullptr) {
        return;
    }
    // The dialog lives on this thread and the run on its worker; Cancel ends the run and
    // says nothing.
    m_loadRun = std::make_unique<nc::ui::CInterpretRun>(*m_services.app.Interpreter(), *m_loadLines,
                                                        InterpretSettings(), &m_prompt, window());
}

bool CSolidCutView::InterpretEditorProgram()
{
    nc::PathResults records;
    nc::PathExtents extents;
    std::size_t lineCount = 0;
    if (m_settings.loadProgress) {
        if (m_loadRun == nullptr) {
            StartInterpretation();
        }
        if (m_loadRun == nullptr) {
            return false;
        }
        const std::unique_ptr<nc::ProgramLines> lines = std::move(m_loadLines);
        const std::unique_ptr<nc::ui::CInterpretRun> run = std::move(m_loadRun);  // goes before its lines
        nc::ui::InterpretOutcome outcome = run->Wait();
        if (!outcome.ok || outcome.cancelled) {
            return false;
        }
        records = std::move(outcome.results);
        extents = outcome.extents;
        lineCount = lines->Count();
    } else {
        const std::unique_ptr<nc::ProgramLines> lines = ProgramToInterpret();
        if (lines == nullptr) {
            return false;
        }
        const nc::RunSettings settings = InterpretSettings();
        const auto definition = m_services.app.Interpreter()->Definition();
        // On this thread: nothing else may run meanwhile, so there is nothing to cancel.
        const DisabledWindow disabled(window());
        platform::NullProgress progress;
        nc::InterpretResult run = definition ? nc::Interpret(*definition, *lines, settings, progress, m_prompt)
                                             : nc::InterpretBuiltin(*lines, settings, progress, m_prompt);
        if (!run.ok) {
            return false;
        }
        records = std::move(run.records);
        extents = run.extents;
        lineCount = lines->Count();
    }
    const QString path = m_services.programPath ? m_services.programPath() : QString();
    m_programs.push_back(zmap::MakeProgramEntry(std::move(records), extents, static_cast<unsigned>(lineCount),
                                                m_settings.tool, platform::toGbk(path)));
    return true;
}

void CSolidCutView::ApplySceneBox()
{
    const PartBox box = GetSceneBox();
    m_viewport.SetSceneBox(box[1], box[0], box[3], box[2], box[5], box[4]);
}

void CSolidCutView::ApplyPartModel()
{
    QLTriangles* part = m_services.part;
    if (part == nullptr || part->GetTriangleCount() == 0 || !m_scene) {
        return;
    }
    part->GetBoundingBox(&m_partBox[0], &m_partBox[1], &m_partBox[2], &m_partBox[3], &m_partBox[4], &m_partBox[5]);
    ApplySceneBox();
    m_scene->BuildPartList(part);
    if (m_shown.part) {
        m_scene->ShowPart(true);
    }
}

void CSolidCutView::ActivateAfterLoad()
{
    // A press is what makes a view its frame's active view (the frame watches presses in
    // its columns), whether or not the window has the focus.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), mapToGlobal(QPointF(0, 0)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
    ResetMouseMode();  // no release follows
    setFocus(Qt::OtherFocusReason);
}

}  // namespace cutting
