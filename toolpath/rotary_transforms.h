#pragma once

// The machine's rotary axes as the tool-path drawing uses them: the part turned with a
// rotary table, and the tool turned with a swivel head. CPU matrices, multiplied onto the
// model-view matrix by the view; kinds as the controller definition numbers them (0 three
// axes, 1 swivel head, 2 rotary table, 3 two swivel heads, 4 head and table, 5 two tables).

#include "simulate/matrix4.h"

#include <array>

namespace toolpath {

using Vector3f = std::array<float, 3>;

struct RotaryAxes {
    int machineKind = 0;
    // The controller keeps the tool tip in place itself (RTCP).
    bool rtcp = false;
    Vector3f axis4Direction{0, 1, 0};
    Vector3f axis5Direction{0, 0, 1};
    Vector3f axis4Point{0, 0, 0};
    Vector3f axis5Point{0, 0, 0};
    // The angles in force at the tool position, degrees.
    float angle4 = 0;
    float angle5 = 0;
};

// Moves carry rotary angles and the tool is drawn turned (kinds 1 to 5).
bool IsMultiAxis(const RotaryAxes& axes);
// The part turns with a table and is drawn in every frame (kinds 2, 4, 5 without RTCP).
bool PartMovesWithTable(const RotaryAxes& axes);

// What the part is drawn under (DrawPartOnTable): the turn about the 4th axis for kind 2,
// the 5th for kind 4, both for kind 5 (a vertex turned about the 5th first); the identity
// for the other kinds and with RTCP.
simulate::Matrix4 PartOnTableMatrix(const RotaryAxes& axes);

// What the tool is drawn under after the translation to its point (RotateToolAxis).
simulate::Matrix4 ToolAxisMatrix(const RotaryAxes& axes);

}  // namespace toolpath
