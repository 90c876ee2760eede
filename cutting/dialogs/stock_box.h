#pragma once

// The stock (blank) box from a reference point of the box, chosen among nine, with the
// box's length, width and height: the rule of the stock box dialog.

#include "cutting/part/stock_box_setting.h"

namespace cutting::dialogs {

// The nine reference points in the order of the dialog's list: the centre of the top face,
// then the top face's corners and the bottom face's corners, each set going from (max x,
// min y) to (max x, max y), (min x, max y) and (min x, min y).
enum StockReference : int { kTopCentre = 0, kStockReferenceCount = 9 };

// The texts of StockBoxSetting, in order.
enum StockBoxField : int { kStockX, kStockY, kStockZ, kStockLength, kStockWidth, kStockHeight, kStockFieldCount };

// The box with the reference point at (x, y, z), computed in floats; a reference outside
// the nine is taken as the top centre.
BlankBox StockBoxAt(int reference, float x, float y, float z, float length, float width, float height);

// The box the setting describes, each text read as atof reads it.
BlankBox StockBoxOf(const StockBoxSetting& setting);

}  // namespace cutting::dialogs
