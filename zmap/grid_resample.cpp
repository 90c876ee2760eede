#include "zmap/grid_resample.h"

#include "zmap/stock_grid.h"

#include "platform/usable_cores.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>

namespace zmap {

namespace {

// No more threads than this, and none for fewer nodes than this each: the new rows are
// written once, at the speed of first touching fresh memory, and more threads than this
// waited on each other's page faults (and on a busy machine, for cores) more than they
// gained; a thread costs tens of microseconds to start, a node a few nanoseconds. Rows
// are handed out in runs of about kNodesPerRun nodes.
constexpr long long kMostResamplers = 4;
constexpr long long kNodesPerResampler = 1 << 16;
constexpr int kNodesPerRun = 1 << 14;

// Where a new node falls among the old ones along one axis: the old node at or before it,
// the one after it, and how far between the two it lies (0..1).
struct Bracket {
    int before;
    int after;
    float share;
};

std::vector<Bracket> brackets(int newCount, int oldCount, float minimum, float maximum, float newCell, float oldCell)
{
    std::vector<Bracket> out(static_cast<std::size_t>(newCount));
    for (int k = 0; k < newCount; ++k) {
        const float v = nodeToWorld(k, newCount, minimum, maximum, newCell);
        int before = std::clamp(static_cast<int>((v - minimum) / oldCell), 0, oldCount - 1);
        int after = std::min(before + 1, oldCount - 1);
        // The last old node stands at the maximum, not one old cell on: measure with the
        // nodes' true places so that a plane stays a plane up to the grid's edge.
        float vBefore = nodeToWorld(before, oldCount, minimum, maximum, oldCell);
        float vAfter = nodeToWorld(after, oldCount, minimum, maximum, oldCell);
        if (v < vBefore && before > 0) {
            after = before;
            --before;
            vAfter = vBefore;
            vBefore = nodeToWorld(before, oldCount, minimum, maximum, oldCell);
        }
        const float span = vAfter - vBefore;
        const float share = span > 0.0f ? std::clamp((v - vBefore) / span, 0.0f, 1.0f) : 0.0f;
        out[static_cast<std::size_t>(k)] = {before, after, share};
    }
    return out;
}

float interpolate(float p00, float p10, float p01, float p11, float u, float v, float wall)
{
    const auto within = [wall](float d) { return -wall < d && d < wall; };
    const auto nearFar = [](float share) { return share >= 0.5f; };
    if (v >= u) {  // upper-left triangle: p00, p01, p11
        if (!within(p01 - p00)) {
            return nearFar(v) ? p01 : p00;
        }
        if (!within(p11 - p00)) {
            return nearFar(u) ? p11 : p00;
        }
        return p00 + u * (p11 - p01) + v * (p01 - p00);
    }
    // lower-right triangle: p00, p10, p11
    if (!within(p10 - p00)) {
        return nearFar(u) ? p10 : p00;
    }
    if (!within(p11 - p00)) {
        return nearFar(v) ? p11 : p00;
    }
    return p00 + v * (p11 - p10) + u * (p10 - p00);
}

}  // namespace

bool resampleHeights(const HeightRows& source, float oldCell, const GridBox& box, float newCell,
                     IRowAllocator& allocator, HeightRows& target, RowBlock spare)
{
    const int oldColumns = source.columnCount();
    const int oldRows = source.rowCount();
    const int columns = gridNodeCount(box.maxX - box.minX, newCell);
    const int rows = gridNodeCount(box.maxY - box.minY, newCell);
    if (!source.complete() || columns <= 0 || rows <= 0 || !(oldCell > 0.0f)) {
        target.clear();
        return false;
    }
    // All new rows first: running out of memory half way must leave the old grid whole.
    // They are not filled here: every node is written below.
    if (!target.allocateUnfilled(columns, rows, allocator, std::move(spare))) {
        target.clear();
        return false;
    }
    const std::vector<Bracket> across = brackets(columns, oldColumns, box.minX, box.maxX, newCell, oldCell);
    const std::vector<Bracket> along = brackets(rows, oldRows, box.minY, box.maxY, newCell, oldCell);
    const float wall = 10.0f * newCell;
    auto fillRows = [&](int first, int end) {
        for (int j = first; j < end; ++j) {
            const Bracket& b = along[static_cast<std::size_t>(j)];
            const float* low = source.row(b.before);
            const float* high = source.row(b.after);
            float* out = target.row(j);
            for (int k = 0; k < columns; ++k) {
                const Bracket& g = across[static_cast<std::size_t>(k)];
                out[k] = interpolate(low[g.before], low[g.after], high[g.before], high[g.after], g.share, b.share,
                                     wall);
            }
        }
    };
    // Each new node depends only on the old grid: the rows go in small runs to whoever
    // asks next, the caller's thread and helpers on the other usable cores, so that a
    // helper the system starts late (a busy machine) leaves its rows to the others.
    const long long nodes = static_cast<long long>(rows) * columns;
    const int cores = static_cast<int>(std::min<long long>(
        {static_cast<long long>(platform::usableCores()), kMostResamplers, std::max(1LL, nodes / kNodesPerResampler)}));
    const int runRows = std::max(1, static_cast<int>(kNodesPerRun / std::max(columns, 1)));
    std::atomic<int> nextRow{0};
    auto takeRuns = [&] {
        for (int first = nextRow.fetch_add(runRows); first < rows; first = nextRow.fetch_add(runRows)) {
            fillRows(first, std::min(first + runRows, rows));
        }
    };
    std::vector<std::jthread> helpers;
    try {
        helpers.reserve(static_cast<std::size_t>(cores - 1));
        for (int index = 1; index < cores; ++index) {
            helpers.emplace_back(takeRuns);
            ::pthread_setname_np(helpers.back().native_handle(), kResamplerName);
        }
    } catch (const std::exception&) {
        // Fewer helpers: the caller's thread takes what they would have.
    }
    takeRuns();
    helpers.clear();  // joins them
    return true;
}

}  // namespace zmap
