/*
 * Finds the move of a path lying farthest out, measured as the larger of |x| and |y| after the
 * item's transform. Rapid, feed and cycle-feed lines contribute their two ends, and arcs their
 * ends and centre. Other items and indices outside the tables are skipped.
 */
#include "zmap/farthest_move.h"

#include "nc/path_transform.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>

namespace zmap {

namespace {

// With no matrix the coordinates are used as given; z matters only through the transform. For
// example, (-7, 3) gives 7.
float reachOf(const nc::PathMatrix* matrix, float x, float y, float z)
{
    if (matrix != nullptr) {
        const nc::WorldPoint world = nc::toWorld(*matrix, x, y, z);
        x = world.x;
        y = world.y;
    }
    const float reach = std::fmax(std::fabs(x), std::fabs(y));
    // fmax would pass over a NaN in favour of the other operand, so NaN is checked explicitly and
    // becomes infinity.
    return std::isnan(x) || std::isnan(y) ? std::numeric_limits<float>::infinity() : reach;
}

}  // namespace

FarthestMove farthestMove(const nc::PathRecordsView& path)
{
    FarthestMove farthest;
    for (const nc::PathItem& item : path.items) {
        const nc::PathMatrix* matrix = nc::transformOf(path, item);
        const auto index = static_cast<std::size_t>(item.index);
        float reach = -1.0f;
        if ((item.kind == nc::kItemRapid || item.kind == nc::kItemFeed || item.kind == nc::kItemCycleFeed) &&
            item.index >= 0 && index < path.lines.size()) {
            const nc::PathLine& line = path.lines[index];
            reach = std::fmax(reachOf(matrix, line.startX, line.startY, line.startZ),
                              reachOf(matrix, line.endX, line.endY, line.endZ));
        } else if ((item.kind == nc::kItemCwArc || item.kind == nc::kItemCcwArc) && item.index >= 0 &&
                   index < path.arcs.size()) {
            const nc::PathArc& arc = path.arcs[index];
            for (const float point :
                 {reachOf(matrix, arc.startX, arc.startY, arc.startZ), reachOf(matrix, arc.endX, arc.endY, arc.endZ),
                  reachOf(matrix, arc.centreX, arc.centreY, arc.centreZ)}) {
                reach = std::fmax(reach, point);
            }
        }
        // The first measured move is taken even at reach 0, since farthest starts with no line.
        // Later moves replace it only when strictly farther, so ties keep the earlier line.
        if (reach > farthest.reach || (farthest.sourceLine < 0 && reach >= 0.0f)) {
            farthest = {item.line, reach};
        }
    }
    return farthest;
}

}  // namespace zmap
