/*
 * Builds the matrices that turn the part and the tool for each kind of rotary machine. Without
 * RTCP, a table axis turns the part about its axis point, and a head axis turns the tool about its
 * own point. With RTCP the part stays unturned, and the tool gets plain turns with the table
 * angles negated. turnAbout composes a translation to the point, the turn and the translation
 * back.
 */
#include "toolpath/rotary_transforms.h"

namespace toolpath {
namespace {

enum MachineKind {
    kThreeAxes = 0,
    kSwivelHead = 1,
    kRotaryTable = 2,
    kTwoSwivelHeads = 3,
    kHeadAndTable = 4,
    kTwoTables = 5,
};

simulate::Matrix4 turn(float degrees, const Vector3f& direction)
{
    return simulate::rotationAboutMatrix(degrees, direction[0], direction[1], direction[2]);
}

// A turn about the axis through the point: translate there, turn, translate back.
simulate::Matrix4 turnAbout(float degrees, const Vector3f& direction, const Vector3f& point)
{
    simulate::Matrix4 m = simulate::translationMatrix(point[0], point[1], point[2]);
    m = simulate::multiply(m, turn(degrees, direction));
    simulate::translate(m, -point[0], -point[1], -point[2]);
    return m;
}

}  // namespace

// Any kind outside 1 to 5, negative ones included, counts as three-axis.
bool IsMultiAxis(const RotaryAxes& axes) { return axes.machineKind >= kSwivelHead && axes.machineKind <= kTwoTables; }

bool PartMovesWithTable(const RotaryAxes& axes)
{
    const int kind = axes.machineKind;
    // With RTCP a table kind is not drawn moving the part.
    return !axes.rtcp && (kind == kRotaryTable || kind == kHeadAndTable || kind == kTwoTables);
}

simulate::Matrix4 PartOnTableMatrix(const RotaryAxes& axes)
{
    // RTCP leaves the part unturned for every kind.
    if (axes.rtcp) {
        return simulate::identityMatrix();
    }
    switch (axes.machineKind) {
    case kRotaryTable:
        return turnAbout(axes.angle4, axes.axis4Direction, axes.axis4Point);
    case kHeadAndTable:
        return turnAbout(axes.angle5, axes.axis5Direction, axes.axis5Point);
    case kTwoTables:
        return simulate::multiply(turnAbout(axes.angle4, axes.axis4Direction, axes.axis4Point),
                                  turnAbout(axes.angle5, axes.axis5Direction, axes.axis5Point));
    default:
        return simulate::identityMatrix();
    }
}

simulate::Matrix4 ToolAxisMatrix(const RotaryAxes& axes)
{
    const float a4 = axes.angle4;
    const float a5 = axes.angle5;
    // With RTCP the turns carry no axis point. Table axes (the 4th on kind 2, the 5th on kind 4,
    // both on kind 5) enter with negated angles, and head axes enter with their own.
    if (axes.rtcp) {
        switch (axes.machineKind) {
        case kSwivelHead:
            return turn(a4, axes.axis4Direction);
        case kRotaryTable:
            return turn(-a4, axes.axis4Direction);
        case kTwoSwivelHeads:
            return simulate::multiply(turn(a4, axes.axis4Direction), turn(a5, axes.axis5Direction));
        case kHeadAndTable:
            return simulate::multiply(turn(-a5, axes.axis5Direction), turn(a4, axes.axis4Direction));
        case kTwoTables:
            return simulate::multiply(turn(-a5, axes.axis5Direction), turn(-a4, axes.axis4Direction));
        default:
            return simulate::identityMatrix();
        }
    }
    // Without RTCP the head axes alone turn the tool. Kind 4 splits its axes: the 4th turns the
    // tool here, and the 5th turns the part in PartOnTableMatrix.
    switch (axes.machineKind) {
    case kSwivelHead:
    case kHeadAndTable:
        return turnAbout(a4, axes.axis4Direction, axes.axis4Point);
    case kTwoSwivelHeads:
        return simulate::multiply(turnAbout(a4, axes.axis4Direction, axes.axis4Point),
                                  turnAbout(a5, axes.axis5Direction, axes.axis5Point));
    default:
        // A table turns the part instead (kinds 2 and 5).
        return simulate::identityMatrix();
    }
}

}  // namespace toolpath
