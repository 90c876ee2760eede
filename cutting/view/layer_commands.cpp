/*
 * Registers the cutting view's three layer toggles in its command set. Each handler flips one
 * shown layer through the view's setters. Enabled and checked states come from the shared cutting
 * command rules, where an empty answer counts as false.
 */
#include "cutting/view/layer_commands.h"

#include "cutting/view/solid_cut_view.h"

#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"
#include "docview/simulation_messages.h"
#include "modelgate/modelgate.h"
#include "platform/ui/message_box.h"
#include "zmap/cutting_model.h"

namespace cutting {

namespace {

// The message box is a critical one, and each caller returns right after it without toggling.
void refuse(const char* text) { platform::ui::showMessage(QString::fromUtf8(text), QMessageBox::Critical); }

void OnShowBlank(CSolidCutView& view)
{
    if (view.Model() != nullptr) {
        view.SetShowBlank(!view.ShowsStock());
    }
}

void OnShowPart(CSolidCutView& view)
{
    QLTriangles* part = view.Services().part;
    // The part check comes before the model check, so with no part, or a part of zero triangles,
    // the refusal shows even when nothing is loaded.
    if (part == nullptr || part->GetTriangleCount() == 0) {
        refuse(quorel::msg::kImportPartFirst);
        return;
    }
    if (view.Model() != nullptr) {
        view.SetShowPart(!view.ShowsPart());
    }
}

void OnShowCutModel(CSolidCutView& view)
{
    // With no model the command neither toggles nor refuses; the grid check below needs a model.
    if (view.Model() == nullptr) {
        return;
    }
    if (!view.Model()->hasGrid()) {
        refuse(quorel::msg::kNoCutModel);
        return;
    }
    view.SetShowCutStock(!view.ShowsCutModel());
}

}  // namespace

void LayerCommands(quorel::CommandSet& commands, CSolidCutView& view)
{
    // The view is captured by reference in all three callbacks, so the view must outlive the
    // command set.
    const auto add = [&commands, &view](int id, void (*toggle)(CSolidCutView&)) {
        commands.add(id, {[&view, toggle] { toggle(view); },
                          [&view, id] { return quorel::CuttingCommandEnabled(view, id).value_or(false); },
                          [&view, id] { return quorel::CuttingCommandChecked(view, id).value_or(false); }});
    };
    add(cmd::ShowBlank, &OnShowBlank);
    add(cmd::ShowPart, &OnShowPart);
    add(cmd::ShowCutModel, &OnShowCutModel);
}

}  // namespace cutting
