#pragma once

// The render mode the cutting view paints its stock in (cuttinggl::RenderMode): the
// allowance map while it is shown, else the space-saving drawings, else the stock's list;
// while the mouse changes the view the coarse member of each pair.

namespace cutting {

int RenderModeFor(bool showAllowance, bool spaceSaving, bool viewChanging);

}  // namespace cutting
