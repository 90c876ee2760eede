// The part on a rotary table and the turned tool, as CPU matrices.
#include "toolpath/rotary_transforms.h"

#include "simulate/coordinate_transform.h"
#include "simulate/point3f.h"

#include <gtest/gtest.h>

namespace {

using toolpath::RotaryAxes;

simulate::Point3f applyTo(const simulate::Matrix4& m, simulate::Point3f p)
{
    simulate::CalWorldCoordinate(p.x, p.y, p.z, m);
    return p;
}

void expectNear(const simulate::Point3f& a, const simulate::Point3f& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A 4th axis along y through (10, 0, 0) and a 5th along z through (0, 0, 5).
RotaryAxes machine(int kind, bool rtcp)
{
    RotaryAxes axes;
    axes.machineKind = kind;
    axes.rtcp = rtcp;
    axes.axis4Direction = {0, 1, 0};
    axes.axis4Point = {10, 0, 0};
    axes.axis5Direction = {0, 0, 1};
    axes.axis5Point = {0, 0, 5};
    axes.angle4 = 90;
    axes.angle5 = 90;
    return axes;
}

TEST(RotaryTransforms, ARotaryTableWithoutRtcpTurnsThePartAboutItsFourthAxisByTheCurrentAngle)
{
    const RotaryAxes table = machine(2, false);
    EXPECT_TRUE(toolpath::PartMovesWithTable(table));
    // (20, 0, 0) is 10 off the axis in x; 90° about y turns it to 10 below in z.
    expectNear(applyTo(toolpath::PartOnTableMatrix(table), {20, 0, 0}), {10, 0, -10});
    // Two tables: the 5th turn first ((1, 0, 5) to (0, 1, 5)), then the 4th.
    expectNear(applyTo(toolpath::PartOnTableMatrix(machine(5, false)), {1, 0, 5}), {15, 1, 10});
    expectNear(applyTo(toolpath::PartOnTableMatrix(machine(4, false)), {1, 0, 0}), {0, 1, 0});
}

TEST(RotaryTransforms, RtcpAndMachinesWithoutATableNeverTurnThePart)
{
    for (const int kind : {0, 1, 2, 3, 4, 5}) {
        for (const bool rtcp : {false, true}) {
            const RotaryAxes axes = machine(kind, rtcp);
            const bool turns = !rtcp && (kind == 2 || kind == 4 || kind == 5);
            EXPECT_EQ(toolpath::PartMovesWithTable(axes), turns) << kind << rtcp;
            if (!turns) {
                EXPECT_EQ(toolpath::PartOnTableMatrix(axes), simulate::identityMatrix()) << kind << rtcp;
            }
        }
    }
}

TEST(RotaryTransforms, TheToolTurnsByTheTableOfMachineKindsWithAndWithoutRtcp)
{
    // Where the tool's tip direction (0, 0, 1) and its point (0, 0, 0) go.
    struct Case {
        int kind;
        bool rtcp;
        simulate::Point3f tip;    // image of (0, 0, 1)
        simulate::Point3f origin; // image of (0, 0, 0)
    };
    const Case cases[] = {
        {1, true, {1, 0, 0}, {0, 0, 0}},     // +90 about y
        {2, true, {-1, 0, 0}, {0, 0, 0}},    // -90 about y
        {3, true, {1, 0, 0}, {0, 0, 0}},     // 4th after 5th: z stays z under the 5th
        {4, true, {0, -1, 0}, {0, 0, 0}},    // -a5 about z after +a4 about y
        {5, true, {0, 1, 0}, {0, 0, 0}},
        {1, false, {11, 0, 10}, {10, 0, 10}},  // about the axis through (10, 0, 0)
        {4, false, {11, 0, 10}, {10, 0, 10}},
        {3, false, {11, 0, 10}, {10, 0, 10}},  // the 5th along z through (0,0,5) keeps (0,0,1)
        {2, false, {0, 0, 1}, {0, 0, 0}},      // the part turns instead
        {5, false, {0, 0, 1}, {0, 0, 0}},
        {0, false, {0, 0, 1}, {0, 0, 0}},
        {0, true, {0, 0, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " rtcp " << c.rtcp);
        const simulate::Matrix4 m = toolpath::ToolAxisMatrix(machine(c.kind, c.rtcp));
        expectNear(applyTo(m, {0, 0, 1}), c.tip);
        expectNear(applyTo(m, {0, 0, 0}), c.origin);
    }
    // Kind 4 with RTCP: a point off the axis shows the order (-a5 about z applied last).
    expectNear(applyTo(toolpath::ToolAxisMatrix(machine(4, true)), {0, 1, 0}), {1, 0, 0});
    expectNear(applyTo(toolpath::ToolAxisMatrix(machine(3, true)), {0, 1, 0}), {0, 0, 1});
}

}  // namespace
