#pragma once

// What an address word of a controller definition means. The code is the index into
// the interpreter's value array; the stored name is what a definition file holds.

#include <string_view>

namespace nc {

enum AddressKind : int {
    kAddrNone = 0,
    kAddrX = 1,
    kAddrY = 2,
    kAddrZ = 3,
    kAddrCentreX = 4,
    kAddrCentreY = 5,
    kAddrCentreZ = 6,
    kAddrRadius = 7,
    kAddrRPlane = 8,
    kAddrHoleBottom = 9,
    kAddrFourthAngle = 10,
    kAddrFifthAngle = 11,
    kAddrFeed = 12,
    kAddrToolNumber = 13,
    kAddrRadiusCompNumber = 14,
    kAddrLengthCompNumber = 15,
    kAddrLineNumber = 16,
    kAddrSpindleSpeed = 17,
    kAddrTransformCentreX = 18,
    kAddrTransformCentreY = 19,
    kAddrTransformCentreZ = 20,
    kAddrTranslateX = 21,
    kAddrTranslateY = 22,
    kAddrTranslateZ = 23,
    kAddrRotateA = 24,
    kAddrRotateB = 25,
    kAddrRotateC = 26,
    kAddrPlaneRotation = 27,
    kAddrScaleX = 28,
    kAddrScaleY = 29,
    kAddrScaleZ = 30,
    kAddrScale = 31,
    kAddrMirrorX = 32,
    kAddrMirrorY = 33,
    kAddrMirrorZ = 34,
    kAddrArcClockwise = 35,
    kAddrArcCounterClockwise = 36,
    kAddrWorkSurface = 37,
};

inline constexpr int kAddressKindCount = 38;

// The stored name of a kind as GBK bytes; empty outside 0..37.
std::string_view AddressKindName(int kind);

// The first kind whose stored name equals the bytes exactly; -1 when none does (an
// empty name included).
int FindAddressKind(std::string_view gbkName);

}  // namespace nc
