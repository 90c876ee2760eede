// The tool-path view's gouge check: its panel, its settings, the checks the panel starts
// and their end.
//
// Threads: the commands, the refusals, the inputs and the end run on the UI thread. The
// checking run runs on the view's worker (the forward run's), the whole-path check on a
// thread of its own; each has its check engine to itself, prepares it before it takes
// anything of the drawing (the part's rasterisation and the memory question stay off the
// UI thread), reports to the panel queued, in order, and ends by queueing its end to the
// UI thread, which joins it before anything else. A stop or a close answers the engine's
// question through the view's prompt, so the join never waits on the user.
#include "toolpath/ui/simu_view.h"

#include "toolpath/checking_run.h"
#include "toolpath/keep_running_progress.h"
#include "toolpath/ui/sim_panel_dlg.h"
#include "toolpath/ui/tool_path_info_dlg.h"

#include "gouge/gouge_check_model.h"
#include "gouge/ui/gouge_check_dlg.h"
#include "gouge/ui/gouge_panel_reports.h"
#include "gouge/ui/gouge_result_dlg.h"
#include "gouge/ui/gouge_settings_dlg.h"
#include "modelgate/modelgate.h"
#include "platform/progress.h"
#include "platform/ui/message_box.h"
#include "platform/ui/queued_call.h"

#include <QPointer>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace toolpath {

namespace {

constexpr std::string_view kMultiAxisRefusal = "多轴加工不能使用此功能";
constexpr int kCloseAllMeasureWindows = 0;
// A part box whose top lies this far out was never set.
constexpr float kUnsetBox = 1.0e30f;

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

bool anyCheckOn(const gouge::OverCutSetting& s)
{
    return s.bCheckGouge != 0 || s.bCheckShank != 0 || s.bCheckHolder != 0;
}

// The triangles of a part a check can take: none without a part or with a box never set.
std::size_t triangleCount(QLTriangles* part)
{
    if (part == nullptr) {
        return 0;
    }
    float maxX = 0, minX = 0, maxY = 0, minY = 0, maxZ = 0, minZ = 0;
    part->GetBoundingBox(&maxX, &minX, &maxY, &minY, &maxZ, &minZ);
    return std::fabs(maxZ) < kUnsetBox ? part->GetTriangleCount() : 0;
}

// What the checking run tells the panel and asks of the view, from the worker.
class PanelCheckHost final : public ICheckRunHost {
public:
    PanelCheckHost(SimuView& view, gouge::ui::GougePanelReports reports) : m_view(view), m_reports(reports) {}

    void BeginProgress(std::uint32_t range) override { m_reports.BeginProgress(range); }
    void SetProgress(std::uint32_t position) override { m_reports.SetProgress(position); }
    void SetDetailText(std::string_view text) override { m_reports.SetDetailText(fromUtf8(text)); }
    void SetHits(std::vector<gouge::ui::GougeHit> hits) override { m_reports.SetHits(std::move(hits)); }
    bool ValidateTool(const tools::ToolRecord& tool) override { return m_view.ValidateTool(tool); }
    void TakeTool(const tools::ToolRecord& tool) override { m_view.BuildToolListsInRun(tool); }

private:
    SimuView& m_view;
    gouge::ui::GougePanelReports m_reports;
};

}  // namespace

// One check's inputs, made on the UI thread, and what its worker leaves for the end.
struct SimuView::CheckInputs {
    bool usable = false;  // false: the engine cannot be prepared, the check ends at once
    gouge::GougeCheckInput input;
    CheckRunSetup setup;
    std::uint64_t generation = 0;
    // Written by the worker, read after the join; no texts when the check could not run.
    CheckTexts texts;
    ToolChangeResult toolChange = ToolChangeResult::None;
};

void SimuView::CreateGougePanel()
{
    const std::filesystem::path folder = m_services.appFolder ? m_services.appFolder() / "Resource" : "Resource";
    m_gougePanel = std::make_unique<gouge::ui::CGougeCheckDlg>(folder);
    m_gougePanel->hide();
    m_gougePanel->Attach(this);
}

void SimuView::OnGougeCheck()
{
    if (IsMultiAxis()) {
        platform::ui::showMessage(fromUtf8(kMultiAxisRefusal), QMessageBox::Information, QMessageBox::Ok,
                                  QMessageBox::NoButton, this);
        return;
    }
    if (m_gougePanel != nullptr) {
        m_gougePanel->SetSettings(m_settings.gougeCheck);
        m_gougePanel->show();
        m_gougePanel->raise();
    }
    if (m_panel != nullptr) {
        m_panel->hide();
    }
}

void SimuView::OnGougeCheckSettings()
{
    gouge::ui::CGougeSettingsDlg dialog(m_settings.gougeCheck);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    m_settings.gougeCheck = dialog.Setting();
    if (m_gougePanel != nullptr) {
        m_gougePanel->SetSettings(m_settings.gougeCheck);
    }
}

void SimuView::SetRunFlag(bool keepRunning)
{
    m_worker.SetKeepRunning(keepRunning);
    if (!keepRunning && m_wholePathStop != nullptr) {
        m_wholePathStop->RequestStop();
    }
}

bool SimuView::MakeCheckInputs(CheckInputs& inputs)
{
    inputs.setup.setting = m_settings.gougeCheck;
    inputs.setup.toolList = m_services.toolList ? m_services.toolList() : std::vector<tools::ToolRecord>();
    inputs.setup.tool = m_settings.tool;
    // The tool as the view draws it (the panel's type may differ from the record's).
    inputs.setup.tool.kind = m_settings.drawingToolKind;
    QLTriangles* part = m_services.part;
    if (triangleCount(part) == 0) {
        return false;
    }
    float maxX = 0, minX = 0, maxY = 0, minY = 0, maxZ = 0, minZ = 0;
    part->GetBoundingBox(&maxX, &minX, &maxY, &minY, &maxZ, &minZ);
    if (!(std::fabs(maxZ) < kUnsetBox)) {
        return false;
    }
    gouge::GougeCheckInput& input = inputs.input;
    input.records = m_model.Records();
    input.fPathMaxX = m_model.Extents().maxX;
    input.fPathMinX = m_model.Extents().minX;
    input.fPathMaxY = m_model.Extents().maxY;
    input.fPathMinY = m_model.Extents().minY;
    input.fPartTopZ = maxZ;
    input.tool = inputs.setup.tool;
    input.pUnitCircle = &m_services.frame.UnitCircleTable();
    input.pPartTriangles = part;
    input.pToolList = &inputs.setup.toolList;
    input.setting = inputs.setup.setting;
    input.fPartTolerance = m_services.partTolerance ? static_cast<float>(m_services.partTolerance()) : 0.0f;
    inputs.usable = true;
    return true;
}

void SimuView::StartCheck()
{
    if (!m_hasContext || m_gougePanel == nullptr || IsRunning() || m_checking.load()) {
        return;
    }
    m_worker.SetKeepRunning(true);
    m_toolChangeResult = static_cast<int>(ToolChangeResult::None);
    m_model.ClearEdgeStop();
    const gouge::OverCutSetting& setting = m_settings.gougeCheck;
    if (const std::optional<std::string_view> refusal = checkRefusal(
            setting, triangleCount(m_services.part), m_settings.tool, m_settings.drawingToolKind, true)) {
        platform::ui::showMessage(fromUtf8(*refusal), QMessageBox::Critical);
        return;
    }
    m_checking.store(true);
    const bool fast = setting.bFastMode != 0;
    if (!m_model.HasMoves()) {
        // Nothing to check: complete at once, with no progress over an empty range.
        CheckRunOutcome done;
        done.complete = true;
        const CheckTexts texts = fast ? wholePathTexts({}, setting) : checkRunTexts(done, setting);
        m_checkLabels = texts.labels;
        m_checkValues = texts.values;
        platform::ui::queueCall(this, [view = QPointer<SimuView>(this)] {
            if (view != nullptr && view->m_checking.load()) {
                view->OnCheckFinished();
            }
        });
        return;
    }
    auto inputs = std::make_shared<CheckInputs>();
    MakeCheckInputs(*inputs);
    inputs->generation = ++m_programGeneration;
    CloseMeasureWindows(kCloseAllMeasureWindows);
    EndPickModes();
    m_checkPrompt = std::make_unique<platform::ui::MessageBoxPrompt>();
    if (fast) {
        StartWholePathCheck(std::move(inputs));
    } else {
        StartCheckingRun(std::move(inputs));
    }
}

void SimuView::StartCheckingRun(std::shared_ptr<CheckInputs> inputs)
{
    m_runs.PushState();
    m_runs.Engine().PrepareCheckStart(inputs->setup.setting);
    m_runs.PullState();
    m_model.SetBackwardPossible(true);
    SimulationRun* run = &m_runs.Engine();
    platform::ui::MessageBoxPrompt* prompt = m_checkPrompt.get();
    const std::atomic<bool>& keepRunning = m_worker.KeepRunningFlag();
    const gouge::ui::GougePanelReports reports(m_gougePanel.get());
    const bool started = StartWorker(
        [this, run, prompt, inputs, reports, &keepRunning, speed = m_checkSpeed] {
            reports.SetMaxGougeText({});
            if (!inputs->usable) {
                return;
            }
            gouge::CGougeCheckModel model(*prompt);
            if (!model.Prepare(inputs->input)) {
                return;
            }
            PanelCheckHost host(*this, reports);
            const KeepRunningProgress progress(keepRunning);
            const CheckRunOutcome outcome = run->RunCheck(model, inputs->setup, host, speed, progress);
            inputs->texts = checkRunTexts(outcome, inputs->setup.setting);
            inputs->toolChange = outcome.toolChange;
            if (inputs->setup.setting.bCheckGouge != 0) {
                reports.SetMaxGougeText(fromUtf8(maxGougeText(outcome.maxGouge)));
            }
        },
        [this, inputs] {
            m_runs.RunEnded(true);
            m_checkPrompt.reset();
            m_checkLabels = inputs->texts.labels;
            m_checkValues = inputs->texts.values;
            m_toolChangeResult = static_cast<int>(inputs->toolChange);
            OnCheckFinished();
        });
    if (!started) {
        m_checkPrompt.reset();
        m_checking.store(false);
        m_runs.PullState();
    }
}

void SimuView::StartWholePathCheck(std::shared_ptr<CheckInputs> inputs)
{
    const gouge::ui::GougePanelReports reports(m_gougePanel.get());
    const std::uint32_t first = wholePathStart(inputs->setup.setting, m_model.CurrentMove(),
                                               m_model.ItemCount());
    m_wholePathReports = std::make_unique<gouge::ui::GougePanelProgress>(reports);
    m_wholePathStop = std::make_unique<platform::StoppableProgress>(m_wholePathReports.get());
    // Running before the thread exists, cleared only after its join.
    m_wholePathRunning.store(true);
    m_wholePathThread = std::jthread([this, inputs, first, reports, prompt = m_checkPrompt.get(),
                                      stop = m_wholePathStop.get()] {
        reports.SetMaxGougeText({});
        if (inputs->usable) {
            gouge::CGougeCheckModel model(*prompt);
            if (model.Prepare(inputs->input)) {
                const gouge::WholePathResult result =
                    model.CheckWholePath(static_cast<int>(first), *stop, 0, [&reports](gouge::CGougeCheckModel::Solid solid) {
                        reports.SetDetailText(fromUtf8(passText(solid)));
                    });
                inputs->texts = wholePathTexts(result, inputs->setup.setting);
                reports.SetDetailText(fromUtf8(endedText(!result.cancelled)));
                if (inputs->setup.setting.bCheckGouge != 0) {
                    reports.SetMaxGougeText(fromUtf8(maxGougeText(result.maxGouge)));
                }
            }
        }
        platform::ui::queueCall(this, [view = QPointer<SimuView>(this), inputs] {
            if (view != nullptr && view->m_programGeneration.load() == inputs->generation) {
                view->EndWholePathCheck();
                view->m_checkLabels = inputs->texts.labels;
                view->m_checkValues = inputs->texts.values;
                view->OnCheckFinished();
            }
        });
    });
}

void SimuView::EndWholePathCheck()
{
    if (m_wholePathThread.joinable()) {
        m_wholePathThread.join();
    }
    m_wholePathStop.reset();
    m_wholePathReports.reset();
    m_checkPrompt.reset();
    m_wholePathRunning.store(false);
}

void SimuView::StopChecks()
{
    if (m_checkPrompt != nullptr) {
        m_checkPrompt->RequestStop();
    }
    if (m_wholePathStop != nullptr) {
        m_wholePathStop->RequestStop();
    }
}

void SimuView::OnCheckFinished()
{
    const QPointer<SimuView> alive(this);
    const std::string_view toolChange = toolChangeMessage(static_cast<ToolChangeResult>(m_toolChangeResult));
    if (!toolChange.empty()) {
        platform::ui::showMessage(fromUtf8(toolChange), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton,
                                  this);
    }
    // A check that could not run has said why (or the user ended it) and has no result.
    if (alive != nullptr && anyCheckOn(m_settings.gougeCheck) && !m_checkLabels.empty()) {
        // Owned by the view: closing the window meanwhile takes the box with it.
        const QPointer<gouge::ui::CGougeResultDlg> result =
            new gouge::ui::CGougeResultDlg(fromUtf8(m_checkLabels), fromUtf8(m_checkValues), this);
        result->exec();
        delete result.data();
    }
    if (alive == nullptr) {
        return;
    }
    if (m_gougePanel != nullptr) {
        m_gougePanel->activateWindow();
        m_gougePanel->SetProgress(0);
        m_gougePanel->ShowProgress(false);
    }
    m_checking.store(false);
}

double SimuView::GetMoveGouge(std::size_t item)
{
    const gouge::OverCutSetting& setting = m_settings.gougeCheck;
    if (const std::optional<std::string_view> refusal = checkRefusal(
            setting, triangleCount(m_services.part), m_settings.tool, m_settings.drawingToolKind, false)) {
        platform::ui::showMessage(fromUtf8(*refusal), QMessageBox::Critical);
        return -FLT_MAX;
    }
    m_checking.store(true);
    double depth = 0.0;
    CheckInputs inputs;
    if (MakeCheckInputs(inputs)) {
        // One move's gouge is the tool's: a shank or holder (which the tool may lack) is
        // not set up for it.
        inputs.input.setting.bCheckShank = inputs.input.setting.bCheckHolder = 0;
        // One move: prepared here, on the UI thread.
        platform::ui::MessageBoxPrompt prompt;
        gouge::CGougeCheckModel model(prompt);
        if (model.Prepare(inputs.input) && m_model.HasMoves() && item < static_cast<std::size_t>(m_model.ItemCount()) && setting.bCheckGouge != 0) {
            depth = model.MeasureGouge(static_cast<int>(item));
        }
    }
    m_checking.store(false);
    return depth;
}

void SimuView::ShowToolPathInfo(const gouge::ui::PathInfoTexts& texts, QWidget* parent)
{
    PathInfoTexts shown;
    shown.title = fromUtf8(texts.kind);
    for (std::size_t i = 0; i < shown.texts.size() && i < texts.pairs.size(); ++i) {
        shown.texts[i] = fromUtf8(texts.pairs[i]);
    }
    toolpath::ShowToolPathInfo(shown, parent);
}

}  // namespace toolpath
