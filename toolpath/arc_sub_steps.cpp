/*
 * Works out how an arc is walked through the unit circle table. The two angles are brought into
 * one turn and the sweep between them is found. The table entries per sub-step follow from the
 * arc's length on screen, clamped to a fixed range.
 */
#include "toolpath/arc_sub_steps.h"

#include "simulate/arc_plane.h"

#include <algorithm>
#include <cmath>

namespace toolpath {
namespace {

constexpr float kEntriesPerHalfTurnLength = 500.0f;  // k = 500 / (pi r zoom)
constexpr float kSubStepAnglePerEntry = 0.002f;      // h = k pi 0.002

}  // namespace

float turnAngle(float angle)
{
    // An angle of exactly 2 pi is kept as it is.
    if (angle >= 0.0f && angle <= kTwoPi) {
        return angle;
    }
    const float wrapped = std::fmod(angle, kTwoPi);
    const float positive = wrapped < 0.0f ? wrapped + kTwoPi : wrapped;
    // Adding 2 pi to a tiny negative remainder can round to 2 pi itself, which is taken as 0.
    return positive >= kTwoPi ? 0.0f : positive;
}

bool isFullTurn(const simulate::Point3f& first, const simulate::Point3f& second, int plane, float firstAngle,
                float secondAngle)
{
    const simulate::PlanePoint a = simulate::toPlane(first, plane);
    const simulate::PlanePoint b = simulate::toPlane(second, plane);
    return firstAngle == secondAngle && a.u == b.u && a.v == b.v;
}

int tableEntry(int entry)
{
    return std::clamp(entry, 0, kTableTurn);
}

std::optional<ArcSubSteps> arcSubSteps(float firstAngle, float secondAngle, bool fullTurn, float radius,
                                       float zoomScale, float lengthTolerance)
{
    if (!std::isfinite(firstAngle) || !std::isfinite(secondAngle)) {
        return std::nullopt;
    }
    const float a1 = turnAngle(firstAngle);
    const float a2 = turnAngle(secondAngle);
    ArcSubSteps steps;
    // For example, a1 = 5 and a2 = 1 passes zero, giving sweep = 2 pi − 5 + 1, about 2.28.
    steps.passesZero = a1 > a2 || (a1 == a2 && fullTurn);
    steps.sweep = steps.passesZero ? kTwoPi - a1 + a2 : a2 - a1;
    const float length = radius * steps.sweep * zoomScale;
    // The test is negated so that a NaN length also gives nothing.
    if (!(length > lengthTolerance)) {
        return std::nullopt;
    }
    // sweep / length is 1 / (radius × zoom). Radius 10 at zoom 1 gives ceil(500 / 31.4) = 16
    // entries, a sub-step angle near 0.1, and 1000 / 16 = 62 whole sub-steps per turn.
    const float entries = std::ceil(steps.sweep / length * kEntriesPerHalfTurnLength / kPi);
    // A NaN count fails the first test and takes the fewest entries.
    steps.entries = !(entries >= kFewestEntriesPerSubStep) ? kFewestEntriesPerSubStep
                    : entries > kMostEntriesPerSubStep    ? kMostEntriesPerSubStep
                                                          : static_cast<int>(entries);
    steps.subStepAngle = static_cast<float>(steps.entries) * kPi * kSubStepAnglePerEntry;
    steps.turnSubSteps = kTableTurn / steps.entries;
    steps.first = static_cast<int>(a1 / steps.subStepAngle);
    steps.second = static_cast<int>(a2 / steps.subStepAngle);
    return steps;
}

}  // namespace toolpath
