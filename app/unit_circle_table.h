#pragma once

// The unit circle as 1001 points (cos, sin, 0) at a fixed angle step, read by the NC
// interpreter and the tool-path drawing for arcs. Header-only, so that engines below the
// UI can read it without linking the application library.

#include <array>
#include <cmath>
#include <cstddef>

namespace quorel {

struct UnitCirclePoint {
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
};

inline constexpr std::size_t kUnitCirclePointCount = 1001;
inline constexpr float kUnitCircleStep = 0.006283F;

using UnitCircle = std::array<UnitCirclePoint, kUnitCirclePointCount>;

// 1000 steps of 0.006283 fall short of 2 pi by about 0.0002, so the last point is made a
// copy of the first: the closed polygon ends exactly where it starts.
inline UnitCircle BuildUnitCircleTable()
{
    UnitCircle table{};
    for (std::size_t i = 0; i < kUnitCirclePointCount; ++i) {
        const long double angle = static_cast<long double>(i) * static_cast<long double>(kUnitCircleStep);
        table[i] = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)), 0.0F};
    }
    table[kUnitCirclePointCount - 1] = table[0];
    return table;
}

// The process-wide table, built on first use (the main frame touches it when it is made).
inline const UnitCircle& UnitCircleTable()
{
    static const UnitCircle table = BuildUnitCircleTable();
    return table;
}

}  // namespace quorel
