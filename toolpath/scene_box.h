#pragma once

// The box the tool-path view fits to and the depth of its projection, worked out from the
// program's extents and the part's box. One home for both rules: every load, every show or
// hide of the part and every part update goes through them.

#include "nc/path_extents.h"

namespace toolpath {

// The part's box as the part container hands it out (largest before smallest per axis),
// in the extents' order (largest x, y, z, then smallest).
nc::PathExtents partBoxFromBounds(float maxX, float minX, float maxY, float minY, float maxZ, float minZ);

// The path's extents, widened by the part's box when the part is shown (null: not shown).
// An empty box widens nothing.
nc::PathExtents sceneBox(const nc::PathExtents& path, const nc::PathExtents* shownPart);

// The projection runs from -depth to depth: 1000 times the largest absolute extent, so the
// whole program lies inside it. A path at the origin (depth 0) and empty or non-finite
// extents give 0, which the viewport reads as "no depth of its own" (its depth without a
// scene); a depth beyond the float range is held at its largest value.
inline constexpr double kDepthPerExtent = 1000.0;
double projectionDepth(const nc::PathExtents& path);

}  // namespace toolpath
