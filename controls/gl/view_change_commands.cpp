/*
 * Registers twelve commands on the command set: one for each entry of the standard-view table,
 * then fit and the rotate, pan, zoom and zoom-window modes. Each runs one of the view's actions,
 * and each is enabled by the view's rule called with its own id.
 */
#include "controls/gl/view_change_commands.h"

#include <memory>

namespace controls {

void AddViewChangeCommands(quorel::CommandSet& commands, ViewChangeActions actions, std::function<bool(int)> enabled)
{
    // Every handler shares the one copy of the actions and of the rule.
    const auto shared = std::make_shared<const ViewChangeActions>(std::move(actions));
    const auto rule = std::make_shared<const std::function<bool(int)>>(std::move(enabled));
    const auto add = [&commands, rule](int id, std::function<void()> run) {
        // The enable check calls the rule with this id each time it is asked, so the view's state
        // at that moment decides it.
        commands.add(id, {std::move(run), [rule, id] { return (*rule)(id); }, {}});
    };
    for (const StandardViewCommand& command : kStandardViewCommands) {
        add(command.id, [shared, view = command.view] { shared->standardView(view); });
    }
    add(cmd::ZoomFit, [shared] { shared->fit(); });
    add(cmd::RotateMode, [shared] { shared->rotateMode(); });
    add(cmd::PanMode, [shared] { shared->panMode(); });
    add(cmd::ZoomMode, [shared] { shared->zoomMode(); });
    add(cmd::ZoomWindow, [shared] { shared->zoomWindowMode(); });
}

}  // namespace controls
