#pragma once

// A roughing program's records as the view receives them: levels stepping down 0.5 at a
// time, each a plunge from the clearance height, rows of short feeds back and forth over
// a 100 x 100 square with a step between rows, and the retract, so every level is one
// layer of the layer commands.

#include "nc/path_records.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace benchtoolpath {

struct RoughingPath {
    std::vector<nc::PathItem> items;
    std::vector<nc::PathLine> lines;
    std::vector<nc::PathMatrix> matrices{nc::PathMatrix{}};
    nc::PathRecordsView View() const { return {items, lines, {}, matrices}; }
};

// moves in all, spread over the levels (at least four moves each besides plunge and
// retract).
inline RoughingPath roughingPath(std::size_t moves, std::size_t levels)
{
    constexpr float kClearance = 10.0f;
    constexpr float kStepDown = 0.5f;
    constexpr float kSide = 100.0f;
    RoughingPath p;
    p.items.reserve(moves);
    p.lines.reserve(moves);
    const auto line = [&p](float x1, float y1, float z1, float x2, float y2, float z2, std::int32_t kind) {
        p.items.push_back({kind, static_cast<std::int32_t>(p.lines.size()), static_cast<std::int32_t>(p.items.size()),
                           0});
        p.lines.push_back({x1, y1, z1, x2, y2, z2, 800.0f, 0, 0});
    };
    constexpr std::size_t kRowMoves = 50;  // feeds across the square; then a step
    constexpr float kPitch = 1.0f;
    const std::size_t cuts = moves / levels - 2;
    const float length = kSide / static_cast<float>(kRowMoves);
    for (std::size_t level = 0; level < levels; ++level) {
        const float z = -kStepDown * static_cast<float>(level + 1);
        float x = 0;
        float y = 0;
        float direction = 1;
        line(x, y, kClearance, x, y, z, nc::kItemFeed);
        for (std::size_t i = 0; i < cuts; ++i) {
            const bool step = i % (kRowMoves + 1) == kRowMoves;
            const float ex = step ? x : x + direction * length;
            const float ey = step ? std::fmod(y + kPitch, kSide) : y;
            line(x, y, z, ex, ey, z, nc::kItemFeed);
            if (step) {
                direction = -direction;
            }
            x = ex;
            y = ey;
        }
        line(x, y, z, x, y, kClearance, nc::kItemRapid);
    }
    return p;
}

}  // namespace benchtoolpath
