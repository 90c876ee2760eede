// The cutting view's section: 截面 opens the section dialog, which applies and ends the
// section through the view; the scene draws it.
#include "cutting/view/cut_section.h"

#include "cutting/dialogs/section_dlg.h"
#include "cutting/gl/cut_scene.h"
#include "cutting/view/query_windows.h"

#include "docview/command_ids.h"
#include "docview/frame_services.h"
#include "docview/simulation_messages.h"
#include "platform/ui/message_box.h"
#include "settings/cutting_settings.h"
#include "zmap/cutting_model.h"

#include <cmath>
#include <mutex>
#include <shared_mutex>

namespace cutting {

CutSection::CutSection(ICutModelHost& host, QWidget& viewWindow, quorel::IAppServices& app)
    : m_host(host), m_viewWindow(viewWindow), m_app(app)
{
}

CutSection::~CutSection() = default;

void CutSection::OnSection()
{
    zmap::CCuttingModel* model = m_host.Model();
    if (model == nullptr) {
        return;
    }
    // The grid test reads hasGrid under the model's shared grid lock and releases it before any
    // dialog work.
    bool hasGrid = false;
    {
        std::shared_lock lock(model->gridMutex());
        hasGrid = model->hasGrid();
    }
    if (!hasGrid) {
        platform::ui::showMessage(QString::fromUtf8(quorel::msg::kNoCutModel), QMessageBox::Critical);
        return;
    }
    // One dialog at a time. The check comes after the grid test, so a second 截面 without a grid
    // still shows the missing-model message.
    if (m_dialog) {
        return;
    }
    if (m_host.IsAllowanceShown()) {
        m_host.ShowAllowanceMap(false);
    }
    m_dialog = std::make_unique<dialogs::CSectionDlg>(this, m_app.Cutting().stockColour.ref(), &m_viewWindow);
    // The plane starts at the blank's centre with the diagonal as its size: x 0..20, y 0..20, z
    // max 10, z min 0 gives centre (10, 10, 5) and size sqrt(400 + 400 + 100) = 30.
    const BlankBox& b = m_host.GetBlankBox();  // x min, x max, y min, y max, z max, z min
    const float dx = b[1] - b[0], dy = b[3] - b[2], dz = b[4] - b[5];
    m_dialog->SetPlane((b[0] + b[1]) / 2.0f, (b[2] + b[3]) / 2.0f, (b[4] + b[5]) / 2.0f,
                           std::sqrt(dx * dx + dy * dy + dz * dz));
    m_dialog->show();
}

void CutSection::ApplySection(float px, float py, float pz, float nx, float ny, float nz, float size,
                              unsigned char showPlane, unsigned colour)
{
    cuttinggl::CCutScene* scene = m_host.Scene();
    // An apply that arrives once the dialog is gone is ignored, so it cannot bring the section
    // back.
    if (scene == nullptr || !m_dialog) {
        return;
    }
    scene->SetSection({{px, py, pz}, {nx, ny, nz}, size, static_cast<float>(showPlane), colour});
}

void CutSection::EndSection()
{
    // The view is redrawn even when there is no scene.
    if (cuttinggl::CCutScene* scene = m_host.Scene()) {
        scene->ClearSectionFlag();
    }
    m_host.Redraw();
}

bool CutSection::CloseDialog(int command)
{
    if (!m_dialog) {
        return false;
    }
    // A hidden dialog is destroyed without ending the section. A shown dialog that the command
    // keeps stays and returns true. Under 结束 the section flag is left as it is.
    const bool shown = m_dialog->isVisible();
    if (shown && QueryWindowsKeptBy(command).section) {
        return true;
    }
    if (shown && command != cmd::EndCutting) {
        EndSection();
    }
    m_dialog.reset();
    return false;
}

}  // namespace cutting
