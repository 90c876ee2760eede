// The tool-path view's side of its simulation panel: the panel made and filled at the
// first show, shown by the loads and by "显示操作面板", hidden with the other panels; the
// panel's speed, the shown layers (also the toolbar's "显示层") and the move list.
//
// Threads: all on the UI thread; a run's move reports reach ShowMove queued.
#include "toolpath/ui/simu_view.h"

#include "toolpath/level_display.h"
#include "toolpath/ui/sim_panel_dlg.h"

#include "gouge/ui/gouge_check_dlg.h"

#include "controls/widgets/slider_button.h"

#include <QComboBox>

namespace toolpath {
namespace {

constexpr int kCurrentLayer = 0;
constexpr int kAllLayers = 1;

}  // namespace

void SimuView::CreatePanel()
{
    m_panel = std::make_unique<ui::CSimPanelDlg>(*this);
    m_panel->SetTransparent(m_toolDrawer.Transparent());
    m_panel->SetEditorSync(m_editorSync);
    m_panel->SetEnvelope(m_showEnvelope);
    m_panel->SetStepInterval(m_runs.StepInterval());
    m_panel->SetLayerInterval(m_layerSteps.LayerInterval());
    m_panel->SetPartColor(PartColor());
    m_panel->SetShowPart(m_showPart);
    FillPanelTool();
    connect(this, &SimuView::ToolControlsChanged, m_panel.get(), [this] { FillPanelTool(); });
}

void SimuView::FillPanelTool()
{
    m_panel->SetToolColor(m_settings.toolColour);
    m_panel->SetShaded(m_settings.tool.display != 0);
    m_panel->SetToolType(m_settings.drawingToolKind);
}

void SimuView::ShowPanelAfterLoad(bool fromEditor)
{
    if (m_panel == nullptr) {
        return;
    }
    m_panel->SetSpeedPosition(m_runs.Speed());
    m_panel->AllowEditorSync(fromEditor);
    if (fromEditor) {
        m_editorSync = m_panel->IsSyncChecked();
    }
    if (QComboBox* layers = m_services.frame.DisplayLayerCombo()) {
        layers->setCurrentIndex(kAllLayers);
    }
    m_panel->show();
    ClearMoveInfo();
}

void SimuView::OnShowPanel()
{
    SetRunFlag(false);
    if (m_panel != nullptr) {
        m_panel->show();
        m_panel->raise();
    }
    if (m_gougePanel != nullptr) {
        m_gougePanel->hide();
    }
}

void SimuView::StopAndHidePanels()
{
    SetRunFlag(false);
    if (m_panel != nullptr) {
        m_panel->hide();
    }
    if (m_gougePanel != nullptr) {
        m_gougePanel->hide();
    }
}

void SimuView::ClearMoveInfo()
{
    if (m_panel != nullptr) {
        m_panel->MoveList().Clear();
    }
}

void SimuView::SetSpeedFromPanel(int speed)
{
    controls::CSliderButton* slider = m_services.frame.SimulationSpeedSlider();
    if (slider == nullptr) {
        return;
    }
    // A dragged trackbar holds the mouse button, which the toolbar's command waits out.
    m_runs.SetSpeed(speed);
    slider->SetValue(speed, true);
}

void SimuView::SetLayerDisplay(int mode)
{
    SetRunFlag(false);
    ApplyLayerDisplay(mode);
}

void SimuView::OnDisplayLayer()
{
    const QComboBox* layers = m_services.frame.DisplayLayerCombo();
    if (layers != nullptr) {
        ApplyLayerDisplay(layers->currentIndex());
    }
}

void SimuView::ApplyLayerDisplay(int mode)
{
    const auto count = static_cast<std::uint32_t>(m_model.Records().items.size());
    if (mode == kAllLayers) {
        SetShownRange(0, count);
        return;
    }
    if (mode != kCurrentLayer) {
        InvalidateTrace();
        return;
    }
    if (m_model.PathKind() != kPathPasses) {
        const CurrentLevel level = CurrentLevelRange(m_model.Records(), m_model.CurrentMove());
        m_model.SetCurrentMove(level.current);
        if (level.range) {
            SetShownRange(level.range->first, level.range->end);
        }
        InvalidateTrace();
        return;
    }
    // Passes: the layer commands find the pass around the current move.
    const std::uint32_t current = m_model.CurrentMove();
    m_model.ShowRange(0, count);
    m_layerSteps.OnLayerBackward();
    const std::uint32_t first = m_model.ShownFrom();
    m_model.SetCurrentMove(current);
    m_layerSteps.OnLayerForward();
    m_model.ShowRange(first, m_model.ShownTo());
    m_model.SetCurrentMove(current);
    m_model.ClearEdgeStop();
    InvalidateTrace();
}

}  // namespace toolpath
