#pragma once

// What an instruction of a controller definition does. The code is the index; the
// stored name is what a definition file holds.

#include <string_view>

namespace nc {

enum FunctionCode : int {
    kFnNone = 0,
    kFnRapid = 1,
    kFnLinear = 2,
    kFnCwArc = 3,
    kFnCcwArc = 4,
    kFnPlaneXY = 5,
    kFnPlaneZX = 6,
    kFnPlaneYZ = 7,
    kFnCancelRadiusComp = 8,
    kFnRadiusCompLeft = 9,
    kFnRadiusCompRight = 10,
    kFnLengthCompPlus = 11,
    kFnLengthCompMinus = 12,
    kFnCancelLengthComp = 13,
    kFnCancelMirror = 14,
    kFnMirror = 15,
    kFnPlaneRotation = 16,
    kFnSpatialRotation = 17,
    kFnCancelRotation = 18,
    kFnTranslation = 19,
    kFnCancelTranslation = 20,
    kFnScaling = 21,
    kFnCancelScaling = 22,
    kFnTiltedPlane = 23,
    kFnCancelTiltedPlane = 24,
    kFnCancelCycle = 25,
    kFnDrilling = 26,
    kFnDrillingDwell = 27,
    kFnDeepHoleDrilling = 28,
    kFnTapping = 29,
    kFnFineBoring = 30,
    kFnBoring = 31,
    kFnBackBoring = 32,
    kFnReverseTapping = 33,
    kFnAbsolute = 34,
    kFnIncremental = 35,
    kFnReturnToReference = 36,
    kFnToolChange = 37,
    kFnProgramEnd = 38,
    kFnCycleCall = 39,
    kFnArcCentre = 40,
    kFnCycleReturnInitial = 41,
    kFnCycleReturnRPlane = 42,
};

inline constexpr int kFunctionCodeCount = 43;

// The stored name of a function as GBK bytes; empty outside 0..42.
std::string_view FunctionCodeName(int function);

// The first function whose stored name equals the bytes exactly; -1 when none does.
int FindFunctionCode(std::string_view gbkName);

}  // namespace nc
