#pragma once

// The two cursors shown over a move while the pick-path mode hovers: one over straight
// moves, one over arcs. Drawn once, on the UI thread.

#include <QCursor>

namespace toolpath {

const QCursor& LinePickCursor();
const QCursor& ArcPickCursor();

}  // namespace toolpath
