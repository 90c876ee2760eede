// The cutting view's cut run: 开始 starts the cut on the view's worker, 停止 stops it,
// the slider sets its refresh interval; the status bar shows the program being cut and the
// progress through it, and the end says "切削完成" once the whole list is cut.
#include "cutting/view/solid_cut_view.h"

#include "cutting/gl/cut_scene.h"
#include "cutting/view/cut_progress.h"
#include "cutting/view/cut_run.h"

#include "controls/widgets/slider_button.h"
#include "platform/ui/queued_call.h"
#include "zmap/cutting_model.h"

#include <QApplication>
#include <QPointer>

#include <utility>

namespace cutting {

namespace {

// The status-bar pane that names the program being cut.
constexpr int kCutPane = 3;

QString cutPaneText(const QString& path) { return path + QStringLiteral("进行中   按\"停止\"终止操作"); }

}  // namespace

zmap::CutSettings CSolidCutView::CurrentCutSettings() const
{
    zmap::CutSettings settings;
    settings.programs = &m_programs;
    settings.toolList = m_services.toolList;
    settings.refreshInterval = m_speed;
    settings.cuttingTolerance = m_cutTolerance;
    settings.modelTolerance = m_modelTolerance;
    settings.analyticStamps = m_priority;
    settings.levelColours.reserve(m_bands.colours.size());
    for (const settings::Colour& colour : m_bands.colours) {
        settings.levelColours.push_back(colour.ref());
    }
    settings.levelValues = m_bands.limits;
    return settings;
}

bool CSolidCutView::IsCutComplete() const
{
    if (!m_model || m_programs.empty()) {
        return false;
    }
    const int last = static_cast<int>(m_programs.size()) - 1;
    return m_model->GetProgress() >= last &&
           static_cast<int>(m_model->GetCurrentItem()) >= GetProgramInfo(last, nullptr);
}

void CSolidCutView::OnStartCut()
{
    if (!m_model || !m_scene || m_cutRun) {
        return;
    }
    if (m_showAllowance) {
        SetShowAllowance(false);
    }
    const int program = m_model->GetProgress();
    QString path;
    const int items = GetProgramInfo(program, &path);
    if (m_programs.empty() || items == 0) {
        platform::ui::showMessage(QStringLiteral("请输入数控程序"), QMessageBox::Critical);
        return;
    }
    const controls::CSliderButton* slider = m_services.frame.CuttingSpeedSlider();
    m_speed = slider != nullptr ? slider->Value() : 0;
    // A continued cut is not prepared again: it takes the slider's interval here.
    m_model->SetRefreshInterval(m_speed);
    const bool fresh = !HasCutResult();
    zmap::CutSettings settings = CurrentCutSettings();
    if (fresh) {
        // Here rather than on the worker: the frames read the blank and the paint the bands
        // meanwhile. The preparation then finds the same bands and leaves them alone.
        const BlankBox& b = m_blankBox;
        m_model->SetBlankBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        m_model->LoadLevelColours(settings.levelColours, settings.levelValues);
    }

    // Before the worker starts, so nothing sees a started cut as not running.
    m_cutting = true;
    m_services.frame.SetBusy(true);
    m_services.frame.OnSetPaneText(kCutPane, cutPaneText(path));
    std::unique_ptr<platform::IProgress> bar = MakeStatusProgress();
    if (bar != nullptr) {
        bar->setRange(items);
        bar->setPosition(0);
    }
    std::vector<std::int64_t> counts;
    counts.reserve(m_programs.size());
    for (int index = 0; index < static_cast<int>(m_programs.size()); ++index) {
        counts.push_back(GetProgramInfo(index, nullptr));
    }
    const std::uint64_t run = ++m_cutRunNumber;
    const QPointer<CSolidCutView> self(this);
    auto progress = std::make_unique<CutProgress>(std::move(counts), program, std::move(bar), [self, run](int index) {
        platform::ui::queueCall(qApp, [self, run, index] {
            if (self != nullptr) {
                self->ShowCutPane(run, index);
            }
        });
    });
    m_prompt.Renew();
    m_cutRun = std::make_unique<CutRun>(*m_model, std::move(settings), fresh, std::move(progress), m_prompt,
                                        [self, run](bool prepared) {
                                            platform::ui::queueCall(qApp, [self, run, prepared] {
                                                if (self != nullptr) {
                                                    self->FinishCutRun(run, prepared);
                                                }
                                            });
                                        });
}

void CSolidCutView::OnStopCut()
{
    // The worker's end is queued behind its last reports and finishes the cut.
    if (m_cutRun) {
        m_cutRun->Stop();
    }
}

void CSolidCutView::OnCuttingSpeed()
{
    // While the slider is dragged its release brings the value.
    if (QApplication::mouseButtons().testFlag(Qt::LeftButton)) {
        return;
    }
    const controls::CSliderButton* slider = m_services.frame.CuttingSpeedSlider();
    m_speed = slider != nullptr ? slider->Value() : 0;
    if (m_model) {
        m_model->SetRefreshInterval(m_speed);
    }
    if (m_simulationActive) {
        setFocus(Qt::OtherFocusReason);
    }
}

void CSolidCutView::ShowCutPane(std::uint64_t run, int index)
{
    if (!m_cutRun || run != m_cutRunNumber) {
        return;
    }
    QString path;
    GetProgramInfo(index, &path);
    m_services.frame.OnSetPaneText(kCutPane, cutPaneText(path));
}

void CSolidCutView::FinishCutRun(std::uint64_t run, bool prepared)
{
    if (!m_cutRun || run != m_cutRunNumber) {
        return;
    }
    m_cutRun->Join();
    m_cutRun.reset();  // the bar at 0 and hidden, but kept in space-saving mode
    m_services.frame.OnSetPaneText(kCutPane, QString());
    m_cutting = false;
    m_services.frame.SetBusy(false);
    m_viewport.RequestFrame();
    if (prepared && IsCutComplete()) {
        platform::ui::showMessage(QStringLiteral("切削完成"), QMessageBox::Information);
    }
}

void CSolidCutView::StopCutRun(bool tellFrame)
{
    if (!m_cutRun) {
        return;
    }
    m_cutRun->Stop();
    if (tellFrame) {
        FinishCutRun(m_cutRunNumber, false);
    } else {
        m_cutRun.reset();
        m_cutting = false;
    }
}

}  // namespace cutting
