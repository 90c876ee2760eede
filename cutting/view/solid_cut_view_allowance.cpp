// The cutting view's allowance map: the command's checks and the switch that lays the part
// on the grid (or drops it) and shows the legend.

#include "cutting/view/solid_cut_view.h"

#include "cutting/dialogs/wait_cursor.h"
#include "cutting/gl/cut_scene.h"
#include "docview/simulation_messages.h"
#include "modelgate/modelgate.h"
#include "zmap/cutting_model.h"

namespace cutting {

namespace {

void refuse(const char* text) { platform::ui::showMessage(QString::fromUtf8(text), QMessageBox::Critical); }

}  // namespace

void CSolidCutView::OnAllowance()
{
    QLTriangles* part = m_services.part;
    if (!m_model || part == nullptr) {
        return;
    }
    if (part->GetTriangleCount() == 0) {
        refuse(quorel::msg::kImportPartFirst);
        return;
    }
    if (!HasCutResult()) {
        refuse(quorel::msg::kNoCutModel);
        return;
    }
    ShowAllowanceMap(!m_shown.allowance);
}

void CSolidCutView::ShowAllowanceMap(bool on)
{
    m_shown.allowance = on;
    if (!m_model) {
        m_viewport.RequestFrame();
        return;
    }
    if (!on) {
        m_model->BuildAllowanceMap(false, nullptr);
        if (m_scene) {
            m_scene->Allowance().PartHeightsChanged();
            m_scene->DropLegend();  // GL is touched in paintGL only: the next paint frees it
        }
        Redraw();
        return;
    }
    const int bands = m_model->levelCount();
    if (bands <= 0 || static_cast<int>(m_model->levelValues().size()) < bands) {
        m_viewport.RequestFrame();
        return;
    }
    {
        dialogs::WaitCursor wait;
        m_model->BuildAllowanceMap(true, m_services.part);
    }
    if (m_scene) {
        m_scene->Allowance().PartHeightsChanged();  // its kept drawing shows the old ones
        // GL is touched in paintGL only: the next paint, showing the map, builds the legend.
        m_scene->DropLegend();
    }
    Redraw();
}

}  // namespace cutting
