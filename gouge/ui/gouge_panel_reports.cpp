/*
 * Forwards a check worker's reports to the gouge check panel: each GougePanelReports method
 * captures its arguments by value in a lambda that queueCall runs on the panel's thread.
 * GougePanelProgress turns a pass's 64-bit range and position into the panel's 32-bit progress
 * calls.
 */
#include "gouge/ui/gouge_panel_reports.h"

#include "gouge/ui/gouge_check_dlg.h"
#include "platform/ui/queued_call.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace gouge::ui {

void GougePanelReports::SetHits(std::vector<GougeHit> hits) const
{
    // mutable lets the lambda move its own copy of the hits into SetHits instead of copying it
    // again.
    platform::ui::queueCall(m_panel, [panel = m_panel, hits = std::move(hits)]() mutable {
        panel->SetHits(std::move(hits));
    });
}

void GougePanelReports::BeginProgress(std::uint32_t range) const
{
    platform::ui::queueCall(m_panel, [panel = m_panel, range] { panel->BeginProgress(range); });
}

void GougePanelReports::SetProgress(std::uint32_t position) const
{
    platform::ui::queueCall(m_panel, [panel = m_panel, position] { panel->SetProgress(position); });
}

void GougePanelReports::SetDetailText(QString text) const
{
    platform::ui::queueCall(m_panel, [panel = m_panel, text = std::move(text)] { panel->SetDetailText(text); });
}

void GougePanelReports::SetMaxGougeText(QString text) const
{
    platform::ui::queueCall(m_panel, [panel = m_panel, text = std::move(text)] { panel->SetMaxGougeText(text); });
}

namespace {

std::uint32_t panelCount(std::int64_t n)
{
    // Clamps rather than casts, so -5 shows as 0 and any count above the uint32 maximum shows as
    // that maximum instead of wrapping.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(n, 0, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

void GougePanelProgress::setRange(std::int64_t total) { m_reports.BeginProgress(panelCount(total)); }

void GougePanelProgress::setPosition(std::int64_t position) { m_reports.SetProgress(panelCount(position)); }

}  // namespace gouge::ui
