#pragma once

// How the main frame's toolbars look: large icons for all of them, text labels beside the
// icons per toolbar. The frame applies the saved choices at start-up and the toolbar
// dialog changes them.

#include <QString>
#include <QToolBar>

#include <span>

namespace quorel {

inline constexpr int kLargeToolbarIconSize = 44;

void applyLargeIcons(std::span<QToolBar* const> toolbars, bool large);
void applyTextLabels(QToolBar* toolbar, bool withText);
bool hasTextLabels(const QToolBar* toolbar);

// A toolbar button's label from its menu text: the text before the accelerator's tab,
// without the mnemonic's '&' (a button must not take the menu's Alt key) and without
// trailing dots, as Qt labels a button from a plain menu text.
QString toolbarButtonText(const QString& menuText);

}  // namespace quorel
