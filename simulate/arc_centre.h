#pragma once

// Centre and end-point angles of an arc given by its radius (the R form of a program):
// of the two circles of radius |r| through start and end, the one whose arc in the given
// direction is shorter than half a turn for a positive r, longer for a negative r. A half
// circle has its centre on the chord's midpoint for either sign.
//
// The centre's coordinate along the plane's normal is the start's (a helix keeps its axis
// at the start height). Angles follow arc_angles.h: radians in [0, 2 pi), first the
// start's, then the end's.
//
// The arc is valid when every input is finite, the plane is 0, 1 or 2, r is not 0, start
// and end differ in the plane and half the chord exceeds |r| by at most
// arcTolerance(r) (a little more is taken as a half circle). An invalid arc still gets
// defined outputs: the centre on the chord's midpoint and both angles equal to the
// direction of the chord (0 when start and end coincide in the plane).

namespace simulate {

bool CalcuCenterAndAngleCw(float sx, float sy, float sz, float ex, float ey, float ez,
                           float r, int plane,
                           float& cx, float& cy, float& cz,
                           float& startAngle, float& endAngle);

bool CalcuCenterAndAngleCcw(float sx, float sy, float sz, float ex, float ey, float ez,
                            float r, int plane,
                            float& cx, float& cy, float& cz,
                            float& startAngle, float& endAngle);

}  // namespace simulate
