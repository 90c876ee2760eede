// The cutting view's cut run: 开始 starts the cut on the view's worker, 停止 stops it,
// the slider sets its refresh interval; the status bar shows the program being cut and the
// progress through it, and the end says "切削完成" once the whole list is cut.
#include "cutting/view/cut_run_control.h"

#include "cutting/gl/cut_scene.h"
#include "cutting/view/cut_progress.h"
#include "cutting/view/cut_run.h"
#include "cutting/view/solid_cut_view_services.h"

#include "controls/gl/opengl_viewport.h"
#include "platform/ui/message_box.h"

#include "controls/widgets/slider_button.h"
#include "platform/ui/queued_call.h"
#include "zmap/cutting_model.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace cutting {

namespace {

// The status-bar pane that names the program being cut.
constexpr int kCutPane = 3;

QString cutPaneText(const QString& path) { return path + QStringLiteral("进行中   按\"停止\"终止操作"); }

}  // namespace

CutRunControl::CutRunControl(ICutRunHost& host, QWidget& widget, controls::COpenGLViewport& viewport,
                             CutPrompt& prompt, const SolidCutViewServices& services)
    : m_host(host), m_widget(widget), m_viewport(viewport), m_prompt(prompt), m_services(services)
{
}

CutRunControl::~CutRunControl() = default;

zmap::CutSettings CutRunControl::CurrentCutSettings() const
{
    const CutViewSettings& own = m_host.Settings();
    zmap::CutSettings settings;
    settings.programs = &m_host.Programs();
    settings.toolList = m_services.toolList;
    settings.refreshInterval = own.speed;
    settings.cuttingTolerance = own.cutTolerance;
    settings.modelTolerance = own.modelTolerance;
    settings.analyticStamps = own.priority;
    settings.levelColours.reserve(own.bands.colours.size());
    for (const settings::Colour& colour : own.bands.colours) {
        settings.levelColours.push_back(colour.ref());
    }
    settings.levelValues = own.bands.limits;
    return settings;
}

bool CutRunControl::IsCutComplete() const
{
    const zmap::CCuttingModel* model = m_host.Model();
    const std::vector<zmap::ProgramEntry>& programs = m_host.Programs();
    if (model == nullptr || programs.empty()) {
        return false;
    }
    const int last = static_cast<int>(programs.size()) - 1;
    return model->GetProgress() >= last &&
           static_cast<int>(model->GetCurrentItem()) >= m_host.GetProgramInfo(last, nullptr);
}

void CutRunControl::OnStartCut()
{
    zmap::CCuttingModel* model = m_host.Model();
    if (model == nullptr || m_host.Scene() == nullptr || m_run) {
        return;
    }
    if (m_host.IsAllowanceShown()) {
        m_host.SetShowAllowance(false);
    }
    const std::vector<zmap::ProgramEntry>& programs = m_host.Programs();
    const int program = model->GetProgress();
    QString path;
    const int items = m_host.GetProgramInfo(program, &path);
    if (programs.empty() || items == 0) {
        platform::ui::showMessage(QStringLiteral("请输入数控程序"), QMessageBox::Critical);
        return;
    }
    const controls::CSliderButton* slider = m_services.frame.CuttingSpeedSlider();
    const int speed = m_host.Settings().speed = slider != nullptr ? slider->Value() : 0;
    // A continued cut is not prepared again: it takes the slider's interval here.
    model->SetRefreshInterval(speed);
    const bool fresh = !m_host.HasCutResult();
    zmap::CutSettings settings = CurrentCutSettings();
    if (fresh) {
        // Here rather than on the worker: the frames read the blank and the paint the bands
        // meanwhile. The preparation then finds the same bands and leaves them alone.
        const BlankBox& b = m_host.GetBlankBox();
        model->SetBlankBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        model->LoadLevelColours(settings.levelColours, settings.levelValues);
    }

    // Before the worker starts, so nothing sees a started cut as not running.
    m_cutting = true;
    m_services.frame.SetBusy(true);
    m_services.frame.OnSetPaneText(kCutPane, cutPaneText(path));
    std::unique_ptr<platform::IProgress> bar = m_host.MakeStatusProgress();
    if (bar != nullptr) {
        bar->setRange(items);
        bar->setPosition(0);
    }
    std::vector<std::int64_t> counts;
    counts.reserve(programs.size());
    for (int index = 0; index < static_cast<int>(programs.size()); ++index) {
        counts.push_back(m_host.GetProgramInfo(index, nullptr));
    }
    const std::uint64_t run = ++m_runNumber;
    // This object lives as long as the view's widget.
    const QPointer<QWidget> alive(&m_widget);
    auto progress = std::make_unique<CutProgress>(std::move(counts), program, std::move(bar),
                                                  [this, alive, run](int index) {
                                                      platform::ui::queueCall(qApp, [this, alive, run, index] {
                                                          if (alive != nullptr) {
                                                              ShowCutPane(run, index);
                                                          }
                                                      });
                                                  });
    m_prompt.Renew();
    m_run = std::make_unique<CutRun>(*model, std::move(settings), fresh, std::move(progress), m_prompt,
                                     [this, alive, run](bool prepared) {
                                         platform::ui::queueCall(qApp, [this, alive, run, prepared] {
                                             if (alive != nullptr) {
                                                 FinishRun(run, prepared);
                                             }
                                         });
                                     });
}

void CutRunControl::OnStopCut()
{
    // The worker's end is queued behind its last reports and finishes the cut.
    if (m_run) {
        m_run->Stop();
    }
}

void CutRunControl::OnCuttingSpeed()
{
    // While the slider is dragged its release brings the value.
    if (QApplication::mouseButtons().testFlag(Qt::LeftButton)) {
        return;
    }
    const controls::CSliderButton* slider = m_services.frame.CuttingSpeedSlider();
    const int speed = m_host.Settings().speed = slider != nullptr ? slider->Value() : 0;
    if (zmap::CCuttingModel* model = m_host.Model()) {
        model->SetRefreshInterval(speed);
    }
    if (m_host.IsSimulationActive()) {
        m_widget.setFocus(Qt::OtherFocusReason);
    }
}

void CutRunControl::ShowCutPane(std::uint64_t run, int index)
{
    if (!m_run || run != m_runNumber) {
        return;
    }
    QString path;
    m_host.GetProgramInfo(index, &path);
    m_services.frame.OnSetPaneText(kCutPane, cutPaneText(path));
}

void CutRunControl::FinishRun(std::uint64_t run, bool prepared)
{
    if (!m_run || run != m_runNumber) {
        return;
    }
    m_run->Join();
    m_run.reset();  // the bar at 0 and hidden, but kept in space-saving mode
    m_services.frame.OnSetPaneText(kCutPane, QString());
    m_cutting = false;
    m_services.frame.SetBusy(false);
    m_viewport.RequestFrame();
    if (prepared && IsCutComplete()) {
        platform::ui::showMessage(QStringLiteral("切削完成"), QMessageBox::Information);
    }
}

void CutRunControl::StopRun(bool tellFrame)
{
    if (!m_run) {
        return;
    }
    m_run->Stop();
    if (tellFrame) {
        FinishRun(m_runNumber, false);
    } else {
        m_run.reset();
        m_cutting = false;
    }
}

}  // namespace cutting
