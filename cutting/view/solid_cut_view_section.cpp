// The cutting view's section: 截面 opens the section dialog, which applies and ends the
// section through the view; the scene draws it.
#include "cutting/view/solid_cut_view.h"

#include "cutting/dialogs/section_dlg.h"
#include "cutting/gl/cut_scene.h"
#include "cutting/view/query_windows.h"

#include "docview/command_ids.h"
#include "docview/simulation_messages.h"
#include "platform/ui/message_box.h"
#include "settings/cutting_settings.h"
#include "zmap/cutting_model.h"

#include <cmath>
#include <mutex>
#include <shared_mutex>

namespace cutting {

// Refuses with an error when the model has no grid, and does nothing while a section dialog
// already exists, so a second 截面 keeps the open one; the allowance map is switched off before the
// new dialog is made.
void CSolidCutView::OnSection()
{
    if (!m_model) {
        return;
    }
    bool hasGrid = false;
    {
        // The shared lock covers only the read and is released before the message box, so the grid
        // is not held while the box waits.
        std::shared_lock lock(m_model->gridMutex());
        hasGrid = m_model->hasGrid();
    }
    if (!hasGrid) {
        platform::ui::showMessage(QString::fromUtf8(quorel::msg::kNoCutModel), QMessageBox::Critical);
        return;
    }
    if (m_sectionDlg) {
        return;
    }
    if (m_showAllowance) {
        ShowAllowanceMap(false);
    }
    m_sectionDlg = std::make_unique<dialogs::CSectionDlg>(this, m_services.app.Cutting().stockColour.ref(), this);
    // The dialog starts with the plane through the blank's centre, sized by its diagonal: x
    // 0..100, y 0..50 and z 20 to 0 give centre (50, 25, 10) and size √12900 ≈ 113.6.
    const BlankBox& b = m_blankBox;  // x min, x max, y min, y max, z max, z min
    const float dx = b[1] - b[0], dy = b[3] - b[2], dz = b[4] - b[5];
    m_sectionDlg->SetPlane((b[0] + b[1]) / 2.0f, (b[2] + b[3]) / 2.0f, (b[4] + b[5]) / 2.0f,
                           std::sqrt(dx * dx + dy * dy + dz * dz));
    m_sectionDlg->show();
}

void CSolidCutView::ApplySection(float px, float py, float pz, float nx, float ny, float nz, float size,
                                 unsigned char showPlane, unsigned colour)
{
    // Ignored once the dialog is gone, so an apply arriving after it is destroyed sets no section.
    if (!m_scene || !m_sectionDlg) {
        return;
    }
    m_scene->SetSection({{px, py, pz}, {nx, ny, nz}, size, static_cast<float>(showPlane), colour});
}

void CSolidCutView::EndSection()
{
    if (m_scene) {
        m_scene->ClearSectionFlag();
    }
    Redraw();
}

bool CSolidCutView::CloseSectionDialog(int command)
{
    if (!m_sectionDlg) {
        return false;
    }
    // A visible dialog that the command keeps stays open and true is returned. Otherwise a visible
    // section is ended, except on EndCutting, where it is neither cleared nor redrawn, and the
    // dialog is destroyed. A hidden dialog is destroyed without EndSection.
    const bool shown = m_sectionDlg->isVisible();
    if (shown && QueryWindowsKeptBy(command).section) {
        return true;
    }
    if (shown && command != cmd::EndCutting) {
        EndSection();
    }
    m_sectionDlg.reset();
    return false;
}

}  // namespace cutting
