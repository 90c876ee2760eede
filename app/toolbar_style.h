#pragma once

// How the main frame's toolbars look: large icons for all of them, text labels beside the
// icons per toolbar. The frame applies the saved choices at start-up and the toolbar
// dialog changes them.

#include <QToolBar>

#include <span>

namespace quorel {

inline constexpr int kLargeToolbarIconSize = 44;

void applyLargeIcons(std::span<QToolBar* const> toolbars, bool large);
void applyTextLabels(QToolBar* toolbar, bool withText);
bool hasTextLabels(const QToolBar* toolbar);

}  // namespace quorel
