#pragma once

// Programs for the layer tests, built in code: a level program as the start Z of each
// move (each feed line runs on to the next move's start, one unit along X), a zig-zag as
// its lines.

#include "path_records_fixture.h"

#include "toolpath/layer_search.h"

#include <initializer_list>
#include <ostream>
#include <vector>

namespace toolpath {

inline void PrintTo(const ShownRange& range, std::ostream* out) { *out << range.first << ".." << range.end; }

}  // namespace toolpath

namespace toolpath::testing::layers {

// Feed moves whose start Z are the given values; each ends where the next one starts.
inline void appendLevels(PathRecordsFixture& p, std::initializer_list<float> startZ)
{
    const std::vector<float> z(startZ);
    for (std::size_t i = 0; i < z.size(); ++i) {
        const float endZ = i + 1 < z.size() ? z[i + 1] : z[i];
        p.line(nc::kItemFeed, static_cast<float>(i), 0, z[i], static_cast<float>(i + 1), 0, endZ);
    }
}

inline PathRecordsFixture levels(std::initializer_list<float> startZ)
{
    PathRecordsFixture p;
    appendLevels(p, startZ);
    return p;
}

// The roughing of the examples: an approach at 10, a level at 0 whose last move is the
// retract, the plunge from 10, a level at -1.
inline PathRecordsFixture approachAndTwoLevels() { return levels({10, 0, 0, 0, 0, 0, 10, -1, -1, -1, -1}); }

// Three levels (1..5, 7..12, 14..19), each left by its last move (the retract) and
// entered by a plunge from 10 (6, 13).
inline PathRecordsFixture threeLevels()
{
    return levels({10, 0, 0, 0, 0, 0, 10, -1, -1, -1, -1, -1, -1, 10, -2, -2, -2, -2, -2, -2});
}

// A level of only three moves (7..9) between two of five or more.
inline PathRecordsFixture shortLevelBetween()
{
    return levels({10, 0, 0, 0, 0, 0, 10, -1, -1, -1, 10, -2, -2, -2, -2, -2, 10, -3});
}

// A zig-zag in the XY plane at z 0 after a Z-only approach: +X, +X, the step +Y, -X, -X,
// the step +Y, +X, +X.
inline PathRecordsFixture zigZag()
{
    PathRecordsFixture p;
    p.line(nc::kItemRapid, 0, 0, 5, 0, 0, 0);
    p.line(nc::kItemFeed, 0, 0, 0, 10, 0, 0).line(nc::kItemFeed, 10, 0, 0, 20, 0, 0);
    p.line(nc::kItemFeed, 20, 0, 0, 20, 1, 0);
    p.line(nc::kItemFeed, 20, 1, 0, 10, 1, 0).line(nc::kItemFeed, 10, 1, 0, 0, 1, 0);
    p.line(nc::kItemFeed, 0, 1, 0, 0, 2, 0);
    p.line(nc::kItemFeed, 0, 2, 0, 10, 2, 0).line(nc::kItemFeed, 10, 2, 0, 20, 2, 0);
    return p;
}

}  // namespace toolpath::testing::layers
