#pragma once

// The box of a run in world coordinates, grown by feed moves, canned-cycle legs and
// arcs. It starts inverted (maxima at the lowest float, minima at the highest), so a
// run without such moves leaves it so.

#include "nc/path_records.h"

#include <algorithm>

namespace nc {

struct PathExtents {
    float maxX, maxY, maxZ;
    float minX, minY, minZ;

    PathExtents() { Reset(); }
    void Reset();
    bool IsEmpty() const { return maxX < minX; }

    void Merge(float x, float y, float z)
    {
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        maxZ = std::max(maxZ, z);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        minZ = std::min(minZ, z);
    }
    // The box of an arc record in its own plane, without a transform. A point counts as
    // beside the centre only when it is at least 0.005 away from it.
    void MergeArc(const PathArc& arc, bool clockwise);
};

}  // namespace nc
