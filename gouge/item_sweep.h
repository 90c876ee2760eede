#pragma once

// The one dispatch of every sweeper: a path item to the kernel's move routines. Moves are
// taken grid-local (the raster's minimum corner taken away), every z raised by the
// solid's base above the tool tip, skipped when they stay at or above the part's top,
// and stamped with every z lifted by the check's tolerance. Moves recorded under a
// coordinate transform are taken to machine coordinates first.

#include "nc/path_records.h"
#include "nc/path_transform.h"
#include "zmap/cut_kernel.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace gouge {

struct ItemFrame {
    float originX = 0.0f;  // the raster's minimum corner
    float originY = 0.0f;
    float baseZ = 0.0f;    // the solid's bottom above the tool tip (0 for the tool)
    float lift = 0.0f;     // the check's tolerance
    float partTopZ = 0.0f;
};

// Sweeps item `index` with `kernel`; mark(x1, x2, y1, y2) gets the item's extent
// (grid-local, the tool axis's) when marking. False when the item is not a move or
// cannot reach the part.
template <class Mark>
bool sweepItem(zmap::CCutKernel& kernel, const nc::PathRecordsView& path, int index, const ItemFrame& frame,
               bool marking, Mark&& mark)
{
    if (index < 0 || static_cast<std::size_t>(index) >= path.items.size()) {
        return false;
    }
    const nc::PathItem& item = path.items[static_cast<std::size_t>(index)];
    const auto record = static_cast<std::size_t>(item.index);
    const float x0 = frame.originX;
    const float y0 = frame.originY;
    switch (item.kind) {
    case nc::kItemRapid:
    case nc::kItemFeed: {
        if (item.index < 0 || record >= path.lines.size()) {
            return false;
        }
        const nc::PathMatrix* transform = nc::transformOf(path, item);
        const nc::PathLine line = transform ? nc::toWorld(*transform, path.lines[record]) : path.lines[record];
        const float z1 = line.startZ + frame.baseZ;
        const float z2 = line.endZ + frame.baseZ;
        if (z1 >= frame.partTopZ && z2 >= frame.partTopZ) {
            return false;
        }
        if (marking) {
            mark(line.startX - x0, line.endX - x0, line.startY - y0, line.endY - y0);
        }
        kernel.CutSegment(line.startX - x0, line.startY - y0, z1 + frame.lift, line.endX - x0, line.endY - y0,
                          z2 + frame.lift);
        return true;
    }
    case nc::kItemCwArc:
    case nc::kItemCcwArc: {
        if (item.index < 0 || record >= path.arcs.size()) {
            return false;
        }
        const bool clockwise = item.kind == nc::kItemCwArc;
        nc::PathArc arc = path.arcs[record];
        if (const nc::PathMatrix* transform = nc::transformOf(path, item)) {
            if (const std::optional<nc::PathArc> world = nc::toWorldArc(*transform, arc)) {
                arc = *world;
            } else {
                // Off its plane or its circle: its steps where the transform puts them.
                const nc::WorldPoint judgedEnd = clockwise
                                                     ? nc::toWorld(*transform, arc.endX, arc.endY, arc.endZ)
                                                     : nc::toWorld(*transform, arc.startX, arc.startY, arc.startZ);
                if (judgedEnd.z + frame.baseZ >= frame.partTopZ) {
                    return false;
                }
                const zmap::CCutKernel::MoveBox box =
                    kernel.CutTransformedArc(arc, clockwise, *transform, -x0, -y0, frame.baseZ + frame.lift);
                if (marking && !box.empty) {
                    mark(box.minX, box.maxX, box.minY, box.maxY);
                }
                return true;
            }
        }
        // A clockwise arc is judged by its end, a counter-clockwise one by its start.
        const float judged = (clockwise ? arc.endZ : arc.startZ) + frame.baseZ;
        if (judged >= frame.partTopZ) {
            return false;
        }
        const float raise = frame.baseZ + frame.lift;
        arc.startZ += raise;
        arc.endZ += raise;
        arc.centreZ += raise;
        kernel.CutArc(arc, clockwise, -x0, -y0);
        if (marking) {
            float xa = clockwise ? arc.endX : arc.startX;
            float xb = clockwise ? arc.startX : arc.endX;
            float ya = clockwise ? arc.endY : arc.startY;
            float yb = clockwise ? arc.startY : arc.endY;
            if (arc.plane == nc::kPlaneZX || arc.plane == nc::kPlaneYZ) {
                // Seen from above the arc lies between the x (or y) its circle reaches.
                const bool alongX = arc.plane == nc::kPlaneZX;
                const float c = alongX ? arc.centreX : arc.centreY;
                const float r = zmap::CCutKernel::AbsFloat(arc.radius);
                (alongX ? xa : ya) = c - r;
                (alongX ? xb : yb) = c + r;
            } else {
                zmap::CCutKernel::GrowArcBox(&xa, &xb, &ya, &yb, arc.centreX, arc.centreY, arc.radius);
            }
            mark(xa - x0, xb - x0, ya - y0, yb - y0);
        }
        return true;
    }
    case nc::kItemCycleFeed: {
        if (item.index < 0 || record >= path.lines.size()) {
            return false;
        }
        const nc::PathLine& leg = path.lines[record];
        const nc::PathMatrix* transform = nc::transformOf(path, item);
        const nc::WorldPoint bottom = transform ? nc::toWorld(*transform, leg.endX, leg.endY, leg.endZ)
                                                : nc::WorldPoint{leg.endX, leg.endY, leg.endZ};
        const float z = bottom.z + frame.baseZ;
        if (z >= frame.partTopZ) {
            return false;
        }
        if (marking) {
            mark(bottom.x - x0, bottom.x - x0, bottom.y - y0, bottom.y - y0);
        }
        kernel.CutPoint(bottom.x - x0, bottom.y - y0, z + frame.lift);
        return true;
    }
    default:
        return false;  // tool changes, program ends and transforms sweep nothing
    }
}

}  // namespace gouge
