#pragma once

// The stock box dialog's entries, kept by the cutting view between openings, and the blank
// box they stand for when nothing was entered yet: a 200 x 100 x 100 mm block (8 x 4 x 4
// in), centred on x and y, its top at z 0.

#include <array>
#include <string>

namespace cutting {

struct StockBoxSetting {
    int reference = 0;  // the dialog's reference-point choice
    // X, Y, Z of the position, then length, width, height, as typed.
    std::array<std::string, 6> texts;
};

// x min, x max, y min, y max, z max, z min.
using BlankBox = std::array<float, 6>;

inline StockBoxSetting defaultStockBoxSetting(bool metric)
{
    if (metric) {
        return {0, {"0.", "0.", "0.", "200.", "100.", "100."}};
    }
    return {0, {"0.", "0.", "0.", "8.", "4.", "4."}};
}

inline BlankBox defaultBlankBox(bool metric)
{
    if (metric) {
        return {-100.0f, 100.0f, -50.0f, 50.0f, 0.0f, -100.0f};
    }
    return {-4.0f, 4.0f, -2.0f, 2.0f, 0.0f, -4.0f};
}

}  // namespace cutting
