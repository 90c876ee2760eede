#pragma once

// A connected random tool path for the kernel's property tests and benchmarks: level
// lines (along x, along y and slanted), ramps (with plunges), planar arcs both ways and
// fixed-cycle points, inside a square and between a floor and the top.

#include "tests/zmap/cut_fixture.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace zmaptest {

struct PathMix {
    float level = 0.60f;
    float ramp = 0.20f;
    float arc = 0.15f;  // the rest are points
    float minArcRadius = 2.0f;
    float maxArcRadius = 20.0f;
    float maxArcLength = 12.0f;
    float maxLineLength = 4.0f;
    float low = 0.0f;    // the square the path stays in
    float high = 100.0f;
    float floor = -10.0f;
    float top = 0.0f;
};

inline void generatePath(ProgramRecords& out, std::size_t moves, const PathMix& mix, std::uint32_t seed)
{
    constexpr float kTwoPi = 6.28318530718f;
    std::mt19937 random(seed);
    auto uniform = [&random](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    const auto inside = [&mix](float v) { return v >= mix.low && v <= mix.high; };
    float x = (mix.low + mix.high) / 2.0f;
    float y = x;
    float z = mix.floor / 2.0f;
    out.items.reserve(out.items.size() + moves);
    for (std::size_t m = 0; m < moves; ++m) {
        const float pick = m == 0 ? 0.0f : uniform(0.0f, 1.0f);
        if (pick >= mix.level + mix.ramp && pick < mix.level + mix.ramp + mix.arc) {
            const float r = uniform(mix.minArcRadius, mix.maxArcRadius);
            const float toCentre = uniform(0.0f, kTwoPi);
            const float cx = x + r * std::cos(toCentre);
            const float cy = y + r * std::sin(toCentre);
            float a0 = std::atan2(y - cy, x - cx);
            if (a0 < 0.0f) {
                a0 += kTwoPi;
            }
            const float sweep = uniform(0.05f, std::min(kTwoPi - 0.05f, mix.maxArcLength / r));
            const bool clockwise = uniform(0.0f, 1.0f) < 0.5f;
            float a1 = clockwise ? a0 - sweep : a0 + sweep;
            a1 = a1 < 0.0f ? a1 + kTwoPi : (a1 >= kTwoPi ? a1 - kTwoPi : a1);
            const float ex = cx + r * std::cos(a1);
            const float ey = cy + r * std::sin(a1);
            if (inside(ex) && inside(ey)) {
                nc::PathArc arc;
                arc.startX = x;
                arc.startY = y;
                arc.startZ = z;
                arc.endX = ex;
                arc.endY = ey;
                arc.endZ = z;
                arc.centreX = cx;
                arc.centreY = cy;
                arc.centreZ = z;
                arc.radius = r;
                arc.startAngle = a0;
                arc.endAngle = a1;
                out.arc(arc, clockwise);
                x = ex;
                y = ey;
                continue;
            }
        }
        if (pick >= mix.level + mix.ramp + mix.arc) {
            out.point(x, y, std::max(mix.floor, z - uniform(0.0f, 2.0f)));
            continue;
        }
        const bool ramp = pick >= mix.level;
        const float style = uniform(0.0f, 1.0f);
        const float length = uniform(0.05f, mix.maxLineLength);
        float dx = 0.0f;
        float dy = 0.0f;
        if (ramp && style < 0.1f) {
            // a plunge
        } else if (style < 0.3f) {
            dx = uniform(0.0f, 1.0f) < 0.5f ? -length : length;
        } else if (style < 0.55f) {
            dy = uniform(0.0f, 1.0f) < 0.5f ? -length : length;
        } else {
            const float angle = uniform(0.0f, kTwoPi);
            dx = length * std::cos(angle);
            dy = length * std::sin(angle);
        }
        if (!inside(x + dx)) {
            dx = -dx;
        }
        if (!inside(y + dy)) {
            dy = -dy;
        }
        const float z1 = ramp ? std::clamp(z + uniform(-2.0f, 2.0f), mix.floor, mix.top) : z;
        out.line(x, y, z, x + dx, y + dy, z1);
        x += dx;
        y += dy;
        z = z1;
    }
}

// The path of the kernels' property test for a tool of the given radius: 10000 moves in a
// square of 5..55 with arcs of half a unit to twenty tool radii.
inline ProgramRecords propertyTestPath(float toolRadius)
{
    PathMix mix;
    mix.low = 5.0f;
    mix.high = 55.0f;
    mix.minArcRadius = 0.5f;
    mix.maxArcRadius = 20.0f * toolRadius;
    ProgramRecords path;
    generatePath(path, 10000, mix, 20261212);
    return path;
}

}  // namespace zmaptest
