/*
 * Builds the factory allowance bands for a count of 2 to 6. For each count it picks a fixed subset
 * of six colours and six metric limits, and it divides the limits by 25.4 when the unit is not
 * metric.
 */
#include "settings/allowance_bands.h"

#include <array>
#include <cstddef>

namespace settings {

namespace {

constexpr std::array<Colour, 6> kBandColours = {
    Colour::rgb(0, 0, 255),   Colour::rgb(0, 255, 255), Colour::rgb(255, 255, 0),
    Colour::rgb(0, 255, 0),   Colour::rgb(255, 0, 255), Colour::rgb(255, 0, 0),
};
// Limits in millimetres, top band first, from +0.03 down to -0.03.
constexpr std::array<float, 6> kMetricLimits = {0.03f, 0.02f, 0.01f, -0.01f, -0.02f, -0.03f};

struct BandPick {
    std::array<int, 6> colours;
    std::array<int, 6> limits;
};

// Which of the six table entries make the bands of each count (index = count - 2).
constexpr std::array<BandPick, 5> kPicks = {{
    {{0, 5}, {2, 3}},
    {{0, 3, 5}, {2, 3, 4}},
    {{0, 2, 3, 5}, {1, 2, 3, 4}},
    {{0, 1, 3, 4, 5}, {1, 2, 3, 4, 5}},
    {{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
}};

}  // namespace

AllowanceBands defaultAllowanceBands(int count, bool metric)
{
    if (count < kMinAllowanceBands || count > kMaxAllowanceBands) {
        count = kDefaultAllowanceBands;
    }
    // count is now 2 to 6, so count - 2 stays inside kPicks; for example, count 3 takes colours 0,
    // 3 and 5 (blue, green, red) and limits 0.01, -0.01 and -0.02.
    const BandPick& pick = kPicks[static_cast<std::size_t>(count - kMinAllowanceBands)];
    AllowanceBands bands;
    bands.colours.reserve(static_cast<std::size_t>(count));
    bands.limits.reserve(static_cast<std::size_t>(count));
    // Only the first count entries of each pick are read; the rest of the six are zero-filled.
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        bands.colours.push_back(kBandColours[static_cast<std::size_t>(pick.colours[i])]);
        const float limit = kMetricLimits[static_cast<std::size_t>(pick.limits[i])];
        // Millimetres to inches: 0.01 becomes about 0.000394.
        bands.limits.push_back(metric ? limit : limit / 25.4f);
    }
    return bands;
}

}  // namespace settings
