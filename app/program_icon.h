#pragma once

// Quorel's own icon, drawn at start-up rather than read from a file, so every window has
// it even when the Resource folder is missing: a ring cut by a tool path on a blue tile.

#include <QIcon>

namespace quorel {

// The icon at the sizes window managers and the About box ask for.
QIcon programIcon();

}  // namespace quorel
