#pragma once

// The view-change commands every 3D view offers: the seven standard views, fit, and the
// rotate, pan, zoom and zoom-window mouse modes. One table ties the commands to the
// standard views; each view hands in what the commands do on it and its enable rule.

#include "controls/gl/view_state.h"

#include "docview/command_ids.h"
#include "docview/command_set.h"

#include <functional>

namespace controls {

struct StandardViewCommand {
    int id;
    StandardView view;
};

inline constexpr StandardViewCommand kStandardViewCommands[] = {
    {cmd::ViewTop, StandardView::Top},   {cmd::ViewFront, StandardView::Front},   {cmd::ViewLeft, StandardView::Left},
    {cmd::ViewRight, StandardView::Right}, {cmd::ViewIso, StandardView::Iso}, {cmd::ViewBottom, StandardView::Bottom},
    {cmd::ViewBack, StandardView::Back},
};

// What the view-change commands do on one view.
struct ViewChangeActions {
    std::function<void(StandardView)> standardView;
    std::function<void()> fit;
    std::function<void()> rotateMode;
    std::function<void()> panMode;
    std::function<void()> zoomMode;
    std::function<void()> zoomWindowMode;
};

// Adds the twelve commands, each enabled by enabled(id).
void AddViewChangeCommands(quorel::CommandSet& commands, ViewChangeActions actions, std::function<bool(int)> enabled);

}  // namespace controls
