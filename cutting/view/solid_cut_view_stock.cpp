// The cutting view's stock box commands: the blank from the stock box dialog or from the
// part's box, applied after the reset question when something was cut.

#include "cutting/view/solid_cut_view.h"

#include "cutting/dialogs/stock_box_dlg.h"
#include "cutting/dialogs/stock_from_part_dlg.h"
#include "cutting/gl/cut_scene.h"
#include "docview/simulation_messages.h"
#include "modelgate/modelgate.h"

#include <cmath>

namespace cutting {

namespace {

// Shown as a warning by ApplyStockBox; it does not stop the blank from being applied.
constexpr const char* kStockTooSmall = "毛坯尺寸太小";

}  // namespace

// Only an accepted dialog whose reset is agreed to stores its setting and applies its box; a
// cancel or a declined reset leaves both unchanged.
void CSolidCutView::OnStockCube()
{
    cutting::dialogs::CStockBoxDlg dialog(m_settings.stockBoxSetting, AppFolder(), window());
    if (dialog.exec() != QDialog::Accepted || !ConfirmResetCut()) {
        return;
    }
    m_settings.stockBoxSetting = dialog.Setting();
    ApplyStockBox(dialog.Box());
}

void CSolidCutView::OnStockFromPart()
{
    QLTriangles* part = m_services.part;
    if (part == nullptr) {
        return;
    }
    if (part->GetTriangleCount() == 0) {
        platform::ui::showMessage(QString::fromUtf8(quorel::msg::kImportPartFirst), QMessageBox::Critical);
        return;
    }
    // GetBoundingBox fills these as max/min pairs per axis, and they go to the dialog in the same
    // order.
    float xMax = 0, xMin = 0, yMax = 0, yMin = 0, zMax = 0, zMin = 0;
    part->GetBoundingBox(&xMax, &xMin, &yMax, &yMin, &zMax, &zMin);
    cutting::dialogs::CStockFromPartDlg dialog(xMax, xMin, yMax, yMin, zMax, zMin, AppFolder(), window());
    if (dialog.exec() != QDialog::Accepted || !ConfirmResetCut()) {
        return;
    }
    ApplyStockBox(dialog.Box());
}

std::filesystem::path CSolidCutView::AppFolder() const
{
    // Without an appFolder function the dialogs get an empty path.
    return m_services.appFolder ? m_services.appFolder() : std::filesystem::path();
}

bool CSolidCutView::ConfirmResetCut()
{
    // Asks only when a cut result exists; with none, true is returned and no question is shown.
    return !HasCutResult() ||
           platform::ui::showMessage(QString::fromUtf8(quorel::msg::kResetCutQuestion), QMessageBox::Question,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void CSolidCutView::ApplyStockBox(const BlankBox& box)
{
    m_blankBox = box;
    ApplySceneBox();
    // A scene no thicker than two cutting tolerances leaves the cut nothing to work on.
    const PartBox scene = GetSceneBox();
    // Checked after the box is stored and the scene box applied. With a tolerance of 0.01 the
    // limit is 0.02, so a scene 0.015 thick on any axis warns, yet the blank is still set.
    const float thinnest = 2.0f * m_settings.cutTolerance;
    if (std::fabs(scene[0] - scene[1]) <= thinnest || std::fabs(scene[2] - scene[3]) <= thinnest ||
        std::fabs(scene[4] - scene[5]) <= thinnest) {
        platform::ui::showMessage(QString::fromUtf8(kStockTooSmall), QMessageBox::Warning);
    }
    // Without a scene only m_blankBox changes; the scene's blank and ResetCut are skipped.
    if (m_scene) {
        m_scene->SetBlankBox(box[0], box[1], box[2], box[3], box[4], box[5]);
        ResetCut();
    }
}

}  // namespace cutting
