/*
 * Builds the scene box from the path's extents and an optional part box. It also derives the
 * projection depth from the largest absolute value among those extents.
 */
#include "toolpath/scene_box.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace toolpath {

// Only reorders the arguments; it does not check that each max is at least its min.
nc::PathExtents partBoxFromBounds(float maxX, float minX, float maxY, float minY, float maxZ, float minZ)
{
    nc::PathExtents box;
    box.maxX = maxX;
    box.maxY = maxY;
    box.maxZ = maxZ;
    box.minX = minX;
    box.minY = minY;
    box.minZ = minZ;
    return box;
}

nc::PathExtents sceneBox(const nc::PathExtents& path, const nc::PathExtents* shownPart)
{
    nc::PathExtents box = path;
    // An absent or empty part returns the path box unchanged, even when that box is empty itself.
    if (shownPart == nullptr || shownPart->IsEmpty()) {
        return box;
    }
    box.maxX = std::max(box.maxX, shownPart->maxX);
    box.maxY = std::max(box.maxY, shownPart->maxY);
    box.maxZ = std::max(box.maxZ, shownPart->maxZ);
    box.minX = std::min(box.minX, shownPart->minX);
    box.minY = std::min(box.minY, shownPart->minY);
    box.minZ = std::min(box.minZ, shownPart->minZ);
    return box;
}

double projectionDepth(const nc::PathExtents& path)
{
    if (path.IsEmpty()) {
        return 0.0;
    }
    double largest = 0.0;
    // For example, a largest corner of (10, 5, 2) and a smallest of (-30, 0, 0) give a largest
    // value of 30, hence a depth of 30000.
    for (const float value : {path.maxX, path.maxY, path.maxZ, path.minX, path.minY, path.minZ}) {
        if (!std::isfinite(value)) {
            return 0.0;
        }
        largest = std::max(largest, std::fabs(static_cast<double>(value)));
    }
    const double depth = kDepthPerExtent * largest;
    // Any largest value above FLT_MAX / 1000 gives FLT_MAX.
    return std::min(depth, static_cast<double>(FLT_MAX));
}

}  // namespace toolpath
