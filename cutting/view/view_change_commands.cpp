/*
 * Passes the viewport's view-change actions to the shared controls helper. Standard views and fit
 * turn the viewport and then call the view's Redraw, while the four modes only set a viewport
 * mode. Each is enabled only when the cutting rules return true.
 */
#include "cutting/view/view_change_commands.h"

#include "cutting/view/solid_cut_view.h"

#include "controls/gl/view_change_commands.h"
#include "docview/simulation_command_rules.h"

namespace cutting {

void ViewChangeCommands(quorel::CommandSet& commands, CSolidCutView& view)
{
    // In space-saving mode the viewport only marks a change; the redraw is the view's.
    const auto turned = [&view] { view.Redraw(); };
    // Captured by reference, so the commands rely on the view and its viewport outliving them.
    controls::COpenGLViewport& viewport = view.Viewport();
    controls::AddViewChangeCommands(
        commands,
        {[&viewport, turned](controls::StandardView standard) {
             viewport.SetStandardView(standard);
             turned();
         },
         [&viewport, turned] {
             viewport.ZoomToFit();
             turned();
         },
         [&viewport] { viewport.SetRotateMode(); }, [&viewport] { viewport.SetPanMode(); },
         [&viewport] { viewport.SetZoomMode(); }, [&viewport] { viewport.SetZoomWindowMode(); }},
        [&view](int id) { return quorel::CuttingCommandEnabled(view, id).value_or(false); });
}

}  // namespace cutting
