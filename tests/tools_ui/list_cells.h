#pragma once

// What the tool dialogs' icon lists show of their cells' texts, read from the pixels: a
// cell drawn at the width the dialog gives it against the same cell drawn alone across
// the whole list, where nothing of it can be cut.

#include <QStringList>

namespace controls {
class CIconListCtrl;
}

namespace tooltest {

// "row, column: text" for every cell that shows less of its text than it would alone.
// The list must be shown, its rows within the viewport, and each text narrower than the
// viewport. The list's columns are left as they were.
QStringList cutCells(controls::CIconListCtrl& list);

}  // namespace tooltest
