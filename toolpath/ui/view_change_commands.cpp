#include "toolpath/ui/view_change_commands.h"

#include "toolpath/ui/simu_view.h"

#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"

namespace toolpath {

namespace {

struct StandardViewCommand {
    int id;
    controls::StandardView view;
};

constexpr StandardViewCommand kStandardViews[] = {
    {cmd::ViewTop, controls::StandardView::Top},       {cmd::ViewFront, controls::StandardView::Front},
    {cmd::ViewLeft, controls::StandardView::Left},     {cmd::ViewRight, controls::StandardView::Right},
    {cmd::ViewIso, controls::StandardView::Iso},       {cmd::ViewBottom, controls::StandardView::Bottom},
    {cmd::ViewBack, controls::StandardView::Back},
};

}  // namespace

void AddViewChangeCommands(quorel::CommandSet& commands, SimuView& view)
{
    const auto add = [&commands, &view](int id, std::function<void()> run) {
        commands.add(id, {std::move(run), [&view, id] { return quorel::ToolpathCommandEnabled(view, id).value_or(false); }});
    };
    for (const StandardViewCommand& command : kStandardViews) {
        add(command.id, [&view, standard = command.view] { view.OnStandardView(standard); });
    }
    add(cmd::ZoomFit, [&view] { view.OnFit(); });
    add(cmd::RotateMode, [&view] { view.OnDynamicRotate(); });
    add(cmd::PanMode, [&view] { view.OnDynamicPan(); });
    add(cmd::ZoomMode, [&view] { view.OnDynamicZoom(); });
    add(cmd::ZoomWindow, [&view] { view.OnZoomWindow(); });
}

}  // namespace toolpath
