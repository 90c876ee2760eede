#pragma once

// The stock (blank) box of the cutting simulation and the entries it is set from: a
// reference point of the box, chosen among nine, with the box's length, width and height.

#include <array>
#include <string>

namespace cutting::dialogs {

// The box as the stock box dialogs return it and the cutting view keeps it.
struct StockBox {
    float xMin = 0.0f;
    float xMax = 0.0f;
    float yMin = 0.0f;
    float yMax = 0.0f;
    float zMax = 0.0f;
    float zMin = 0.0f;

    friend bool operator==(const StockBox&, const StockBox&) = default;
};

// The nine reference points in the order of the dialog's list: the centre of the top face,
// then the top face's corners and the bottom face's corners, each set going from (max x,
// min y) to (max x, max y), (min x, max y) and (min x, min y).
enum StockReference : int {
    kTopCentre = 0,
    kFirstTopCorner = 1,
    kFirstBottomCorner = 5,
    kStockReferenceCount = 9,
};

// The six texts of StockBoxSetting, in order.
enum StockBoxField : int { kStockX, kStockY, kStockZ, kStockLength, kStockWidth, kStockHeight, kStockFieldCount };

// The stock box dialog's entries, kept by the cutting view between openings.
struct StockBoxSetting {
    int reference = kTopCentre;
    std::array<std::string, kStockFieldCount> texts;
};

// "0." at the origin, 200 x 100 x 100 in millimetres or 8 x 4 x 4 in inches.
StockBoxSetting DefaultStockBoxSetting(bool metric);

// The box with the reference point at (x, y, z), computed in floats; a reference outside
// the nine is taken as the top centre.
StockBox StockBoxAt(int reference, float x, float y, float z, float length, float width, float height);

// The box the setting describes, each text read as atof reads it.
StockBox StockBoxOf(const StockBoxSetting& setting);

}  // namespace cutting::dialogs
