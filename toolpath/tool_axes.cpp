/*
 * Turns the controller's multi-axis block into the view's rotary axes. setupMultiAxis checks the
 * machine kind and the axis directions, and keeps RTCP machines as they are. For the rest it calls
 * ApplyToolLengthToAxes. That function copies the axis points and sets the swinging axis's Z to
 * the overall tool length, from GetOverallToolLength, plus the pivot length. Every failure passes
 * through failed, which zeroes the machine kind and clears ok.
 */
#include "toolpath/tool_axes.h"

#include "toolpath/view_settings.h"

#include "platform/number_scan.h"

#include <cmath>

namespace toolpath {

namespace {

// Kinds 0..5 are accepted, but only kinds 1, 3 and 4 get a tool-length shift.
constexpr int kMaxMachineKind = 5;
constexpr int kSwivelHead = 1;
constexpr int kDoubleSwivelHead = 3;
constexpr int kHeadAndTable = 4;
constexpr std::size_t kZ = 2;

float number(const std::string& text) { return static_cast<float>(platform::leadingNumber(text)); }

// The target may be partly written when a later component fails. The caller then drops the setup
// through failed.
bool storeFinite(const float (&from)[3], Vector3f& to)
{
    for (std::size_t i = 0; i < to.size(); ++i) {
        if (!std::isfinite(from[i])) {
            return false;
        }
        to[i] = from[i];
    }
    return true;
}

bool storeDirection(const float (&from)[3], Vector3f& to)
{
    for (std::size_t i = 0; i < to.size(); ++i) {
        // A component that is not a number fails both comparisons.
        if (!(from[i] >= -1.0f && from[i] <= 1.0f)) {
            return false;
        }
        to[i] = from[i];
    }
    return true;
}

// Only the kind and ok change; RTCP and any directions already stored stay in the result.
MultiAxisSetup failed(MultiAxisSetup setup)
{
    setup.axes.machineKind = 0;
    setup.ok = false;
    return setup;
}

}  // namespace

float GetOverallToolLength(const tools::ToolRecord& tool)
{
    if (tool.kind == tools::kind::None || tool.kind == tools::kind::Point) {
        return 0.0f;
    }
    float length = number(tool.toolDims[tools::dim::Length]);
    if (tool.shankDefined != 0) {
        length += number(tool.shankDims[tools::cone::TotalLength]);
    }
    if (tool.holderDefined != 0) {
        length += number(tool.holderDims[tools::cone::TotalLength]);
    }
    // Not below the limit also catches a sum that is not a number.
    return std::fabs(length) < kToolLengthLimit ? length : 0.0f;
}

bool ApplyToolLengthToAxes(const nc::MultiAxisParams& params, const tools::ToolRecord& tool, RotaryAxes& axes)
{
    if (!storeFinite(params.fourthPosition, axes.axis4Point) || !storeFinite(params.fifthPosition, axes.axis5Point)) {
        return false;
    }
    const float overall = GetOverallToolLength(tool);
    const float pivot = params.pivotLength;
    if (params.machineKind == kSwivelHead || params.machineKind == kHeadAndTable) {
        const float axisZ = params.fourthPosition[kZ];
        // The given axis height is replaced. Example: pivot 100 and overall length 50 put the axis
        // at Z 150, whatever Z the block gave.
        axes.axis4Point[kZ] = overall + pivot;
        const float dx = params.fourthDirection[0];
        const float dy = params.fourthDirection[1];
        const float dz = params.fourthDirection[kZ];
        if (params.nonOrthogonal && pivot != axisZ && dz != 0.0f) {
            // The axis is followed from its given height to the pivot's; a vertical axis
            // never gets there.
            if (!(std::sqrt(dx * dx + dy * dy) > 0.0f)) {
                return false;
            }
            // Example: axis given at Z 200, pivot 100, direction (0.6, 0, 0.8). X moves by 100 ×
            // 0.6 / 0.8 = 75, to reach the pivot's height along the axis.
            axes.axis4Point[0] -= (axisZ - pivot) * dx / dz;
            axes.axis4Point[1] -= (axisZ - pivot) * dy / dz;
        }
    } else if (params.machineKind == kDoubleSwivelHead && !params.nonOrthogonal) {
        // A pivot that is not finite leaves the 5th axis at the Z the block gave.
        if (std::isfinite(pivot)) {
            axes.axis5Point[kZ] = overall + pivot;
        }
    }
    return true;
}

MultiAxisSetup setupMultiAxis(const nc::MultiAxisParams* params, const tools::ToolRecord& tool)
{
    MultiAxisSetup setup;
    if (params == nullptr) {
        return setup;
    }
    setup.axes.rtcp = params->rtcp;
    setup.axes.machineKind = params->machineKind;
    if (params->machineKind < 0 || params->machineKind > kMaxMachineKind) {
        return failed(setup);
    }
    if (params->machineKind == 0) {
        return setup;
    }
    if (!storeDirection(params->fourthDirection, setup.axes.axis4Direction) ||
        !storeDirection(params->fifthDirection, setup.axes.axis5Direction)) {
        return failed(setup);
    }
    // Under RTCP no axis points are stored at all, only the kind, the RTCP flag and the
    // directions.
    if (params->rtcp) {
        setup.ok = true;
        return setup;
    }
    if (!ApplyToolLengthToAxes(*params, tool, setup.axes)) {
        return failed(setup);
    }
    setup.ok = true;
    return setup;
}

}  // namespace toolpath
