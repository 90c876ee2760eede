#pragma once

// Angles of the two end points of a programmed arc about a known centre, as the
// interpreters need them for arcs given by their centre and as the tool-path view needs
// them for the piece of an arc a run stopped in.
//
// Angles are radians in [0, 2 pi), measured in the arc's plane about the centre from the
// plane's first axis toward its second (see arc_plane.h). The first angle is the first
// point's, the second the second point's; the direction of travel does not change them, so
// a clockwise and a counter-clockwise arc through the same points get the same angles. A
// full circle (both points the same) gets two equal angles.
//
// The arc is valid when every input is finite, the plane is 0, 1 or 2, the radius is not 0
// and both points lie on the circle of radius |radius| about the centre within
// arcTolerance(radius). An invalid arc still gets defined angles: both equal the direction
// of the straight chord from the first point to the second (0 when the points coincide),
// so that whoever goes on with them draws the straight chord.

namespace simulate {

bool CalAngleCw(float x1, float y1, float z1, float x2, float y2, float z2,
                float cx, float cy, float cz, float radius, int plane,
                float& angle1, float& angle2);

bool CalAngleCcw(float x1, float y1, float z1, float x2, float y2, float z2,
                 float cx, float cy, float cz, float radius, int plane,
                 float& angle1, float& angle2);

}  // namespace simulate
