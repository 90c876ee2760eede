/*
 * Starts from an empty box so each input only narrows it inward, then falls back to zeros when any
 * side stays unbounded.
 */
#include "cutting/view/scene_box.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cutting {

namespace {

constexpr float kLargest = std::numeric_limits<float>::max();

}  // namespace

PartBox EmptyPartBox() { return {-kLargest, kLargest, -kLargest, kLargest, -kLargest, kLargest}; }

PartBox CutSceneBox(const PartBox& part, const BlankBox& blank)
{
    PartBox box = EmptyPartBox();
    const auto take = [&box](float xMax, float xMin, float yMax, float yMin, float zMax, float zMin) {
        box[0] = std::max(box[0], xMax);
        box[1] = std::min(box[1], xMin);
        box[2] = std::max(box[2], yMax);
        box[3] = std::min(box[3], yMin);
        box[4] = std::max(box[4], zMax);
        box[5] = std::min(box[5], zMin);
    };
    take(part[0], part[1], part[2], part[3], part[4], part[5]);
    // The blank's x and y pairs come minimum first, so they are swapped; its z pair keeps its
    // order.
    take(blank[1], blank[0], blank[3], blank[2], blank[4], blank[5]);
    // The negated test also catches NaN; with both boxes empty, box[0] stays at minus the largest
    // float and every side becomes zero.
    if (std::any_of(box.begin(), box.end(), [](float v) { return !(std::fabs(v) < kLargest); })) {
        box.fill(0.0f);
    }
    return box;
}

}  // namespace cutting
