#pragma once

// How an animated arc is cut into sub-steps through the unit circle table: the sweep, the
// table entries per sub-step (so that a sub-step covers about 1 / zoom length units of
// arc, 25 to 250 per turn), and the sub-steps the two angles fall into. Points come from
// the table; no trigonometric function is evaluated per sub-step.
//
// The arc runs counter-clockwise from the first angle to the second, passing angle 0 when
// the first is larger. Equal angles with the two points on each other in the plane are a
// full turn, as the move records store one.

#include "simulate/point3f.h"
#include "simulate/unit_circle_table.h"

#include <numbers>
#include <optional>

namespace toolpath {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTwoPi = 2.0f * kPi;
// Table entries in one turn; entry 1000 repeats entry 0.
inline constexpr int kTableTurn = static_cast<int>(simulate::kUnitCirclePoints) - 1;
inline constexpr int kFewestEntriesPerSubStep = 4;
inline constexpr int kMostEntriesPerSubStep = 40;

// An angle outside [0, 2 pi] brought into [0, 2 pi); one inside it is kept as it is. The
// records and the angle functions give [0, 2 pi), but other callers may not.
float turnAngle(float angle);

// Equal angles with the two points on each other in the plane: a whole turn.
bool isFullTurn(const simulate::Point3f& first, const simulate::Point3f& second, int plane, float firstAngle,
                float secondAngle);

// A table index held inside the table.
int tableEntry(int entry);

struct ArcSubSteps {
    float sweep = 0.0f;
    bool passesZero = false;  // the walk runs up to the table's end and on from entry 0
    int entries = kFewestEntriesPerSubStep;  // table entries per sub-step (k)
    float subStepAngle = 0.0f;               // k entries of 2 pi / 1000 (h)
    int turnSubSteps = 0;                    // whole sub-steps in one turn (N)
    int first = 0;                           // the sub-steps the two angles fall into (i1, i2)
    int second = 0;
};

// The sub-steps of an arc of the radius (not negative) between the two angles (any
// finite value; see turnAngle), or nothing when the arc on screen is not longer than the
// tolerance. Non-finite angles give nothing.
std::optional<ArcSubSteps> arcSubSteps(float firstAngle, float secondAngle, bool fullTurn, float radius,
                                       float zoomScale, float lengthTolerance);

}  // namespace toolpath
