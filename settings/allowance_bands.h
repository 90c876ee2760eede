#pragma once

#include "settings/colour.h"

#include <vector>

namespace settings {

inline constexpr int kMinAllowanceBands = 2;
inline constexpr int kMaxAllowanceBands = 6;
inline constexpr int kDefaultAllowanceBands = 4;

// The machining-allowance colour bands of the cutting simulation, top band first: one
// colour and one limit (a float in the unit of measure) per band. Both vectors always
// have the same size.
struct AllowanceBands {
    std::vector<Colour> colours;
    std::vector<float> limits;

    int count() const { return static_cast<int>(colours.size()); }
    friend bool operator==(const AllowanceBands&, const AllowanceBands&) = default;
};

// The factory bands for a band count (a count outside 2 to 6 counts as 4).
AllowanceBands defaultAllowanceBands(int count, bool metric);

}  // namespace settings
