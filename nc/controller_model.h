#pragma once

// A controller definition as the interpreter uses it: the machine, its rotary axes, the
// dialect's address words and instruction codes with their meanings, and the markers
// of program and comment. Filled once by the parser; never changed afterwards.

#include "nc/address_kind.h"
#include "nc/code_alias_list.h"
#include "nc/ctl_format.h"
#include "nc/function_code.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace nc {

// The rotary-axis geometry handed whole to the tool-path view.
struct MultiAxisParams {
    std::int32_t machineKind = 0;
    bool rtcp = false;
    bool nonOrthogonal = false;
    float fourthPosition[3] = {0, 0, 0};
    float fourthDirection[3] = {0, 0, 0};
    bool fourthCounterClockwisePositive = false;
    float fifthPosition[3] = {0, 0, 0};
    float fifthDirection[3] = {0, 0, 0};
    bool fifthCounterClockwisePositive = false;
    float pivotLength = 0;
};

struct AddressRow {
    std::string word;  // normalised unless exact match
    int kind = kAddrNone;
    bool incremental = false;
    bool hasValue = true;  // false: the word alone is a flag
    CCodeAliasList activatingCodes;
};

struct InstructionRow {
    std::string code;  // normalised unless exact match
    int function = kFnNone;
    bool modal = false;
    CCodeAliasList letters;
    int twinRow = -1;         // a row of the same code without letters, -1 when none
    bool positional = false;  // a letter item holds '@' after its first byte
};

enum CannedCycleHeightMode : int {
    kHeightAsProgrammed = 0,
    kHeightAbsolute = 1,
    kHeightFromInitialPoint = 2,
    kHeightFromThirdReference = 3,  // R plane: work surface; hole bottom: R plane
    kHeightFromFourthReference = 4, // R plane: hole bottom; hole bottom: work surface
};

struct ControllerModel {
    ControllerSections sections;  // as read

    // Machine
    int machineKind = 0;  // 0 three axes .. 5 two rotary tables
    float referencePoint[3] = {0, 0, 0};
    bool has4thAxis = false;
    bool has5thAxis = false;
    bool hasRotaryAxis = false;
    MultiAxisParams multiAxis;

    // Motion
    std::string rapidExtraCode;  // empty: none
    bool arcCentreAbsolute = false;

    // Canned cycles
    int rPlaneMode = 0;
    int holeBottomMode = 0;

    // Program format; an empty marker means there is none
    std::string programStart;
    std::string programEnd;
    std::string commentStart;
    std::string commentEnd;
    bool exactMatch = false;

    std::vector<AddressRow> addresses;
    std::vector<InstructionRow> instructions;
    std::array<bool, kFunctionCodeCount> needsCycleCall{};  // motion only with the cycle call
    bool tiltedPlaneTranslates = false;
};

}  // namespace nc
