/*
 * Wraps the part import and save-part dialogs as the callbacks the part commands expect. The
 * import callback fills the dialog from the document's path, tolerance and part look. Tolerance
 * text is converted from GBK for the dialog and back to GBK for the document. A cancelled dialog
 * gives std::nullopt.
 */
#include "app/doc/part_dialogs.h"

#include "app/doc/quorel_doc.h"

#include "cutting/dialogs/part_import_dlg.h"
#include "cutting/dialogs/save_part_dlg.h"
#include "docview/part_view_roles.h"
#include "docview/simulation_view_roles.h"
#include "platform/gbk.h"

namespace quorel {

namespace {

// The document's own colour and visibility are used, with the controls editable, when it has no
// tool-path part view. With such a view, its values win, and the controls are editable only if the
// view is also a frame view whose simulation is active.
cutting::dialogs::PartLook partLookOf(const CQuorelDoc& document)
{
    cutting::dialogs::PartLook look{document.m_crPart, document.m_bShowPart, true};
    if (const auto* view = document.FindView<IToolpathPartView>()) {
        look.colour = view->PartColor();
        look.showPart = view->IsPartShown();
        const auto* simulation = dynamic_cast<const IToolpathFrameView*>(view);
        look.editable = simulation != nullptr && simulation->IsSimulationActive();
    }
    return look;
}

}  // namespace

PartImportDialog partImportDialogFor(CQuorelDoc& document)
{
    // The lambda holds a reference to the document, so it must not be called after the document is
    // gone.
    return [&document](const QString& path, const std::string& tolerance) -> std::optional<PartImportChoice> {
        cutting::dialogs::CPartImportDlg dialog(path, platform::fromGbk(tolerance), partLookOf(document));
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        // The show-part checkbox becomes the integer flag that ImportPart compares against 1.
        return PartImportChoice{dialog.Path(), platform::toGbk(dialog.Tolerance()), dialog.Color(),
                                dialog.ShowPart() ? 1 : 0};
    };
}

std::optional<PartExportChoice> runSavePartDialog()
{
    cutting::dialogs::CSavePartDlg dialog;
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return PartExportChoice{dialog.Path(), dialog.IsBinary()};
}

}  // namespace quorel
