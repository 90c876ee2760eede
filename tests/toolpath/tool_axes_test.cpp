// The rotary axes placed from the overall length of tool, shank and holder.
#include "toolpath/tool_axes.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using toolpath::GetOverallToolLength;
using toolpath::MultiAxisSetup;
using toolpath::setupMultiAxis;
using toolpath::Vector3f;

// 80 of tool, 80 of shank, 80 of holder.
tools::ToolRecord millWithHolder()
{
    // Each dims array's fourth entry is the length that the overall-length sum reads. With the
    // shank and holder defined, the three 80s add up to 240, and the axis tests below add the
    // pivot to that.
    tools::ToolRecord tool;
    tool.kind = tools::kind::Cylinder;
    tool.toolDims = {"20", "", "", "80"};
    tool.shankDefined = 1;
    tool.shankDims = {"30", "20", "30", "80"};
    tool.holderDefined = 1;
    tool.holderDims = {"80", "50", "30", "80"};
    return tool;
}

// A swivel head about y through (5, 0, 10), a 5th axis about z through (1, 2, 3), pivot 50.
nc::MultiAxisParams machine(int kind)
{
    // Both directions are unit vectors along y and z, so the range checks pass unless a case
    // breaks one component.
    nc::MultiAxisParams p;
    p.machineKind = kind;
    const float fourth[3] = {5, 0, 10}, fourthDirection[3] = {0, 1, 0};
    const float fifth[3] = {1, 2, 3}, fifthDirection[3] = {0, 0, 1};
    std::copy(fourth, fourth + 3, p.fourthPosition);
    std::copy(fourthDirection, fourthDirection + 3, p.fourthDirection);
    std::copy(fifth, fifth + 3, p.fifthPosition);
    std::copy(fifthDirection, fifthDirection + 3, p.fifthDirection);
    p.pivotLength = 50;
    return p;
}

// setupMultiAxis takes the parameters by pointer and must also handle null, so this helper keeps a
// local copy and passes its address.
MultiAxisSetup setupFor(int kind, const tools::ToolRecord& tool)
{
    const nc::MultiAxisParams params = machine(kind);
    return setupMultiAxis(&params, tool);
}

TEST(ToolAxes, TheOverallLengthSumsWhatIsDefinedAndDropsWhatReachesTheLimit)
{
    struct Case {
        const char* what;
        tools::ToolRecord tool;
        float length;
    };
    // Each edit starts from the full 240 tool and changes one field, so any difference in the sum
    // comes from that field alone.
    const auto changed = [](auto change) {
        tools::ToolRecord tool = millWithHolder();
        change(tool);
        return tool;
    };
    // A line sums like a solid, but no tool and a point count 0. The limit is on the magnitude of
    // the sum: 49840 + 160 = 50000 and -50160 + 160 = -50000 both give 0, while 49830 + 160 =
    // 49990 is kept.
    const Case cases[] = {
        {"tool, shank and holder", millWithHolder(), 240},
        {"no holder", changed([](tools::ToolRecord& t) { t.holderDefined = 0; }), 160},
        {"no tool", changed([](tools::ToolRecord& t) { t.kind = tools::kind::None; }), 0},
        {"a point", changed([](tools::ToolRecord& t) { t.kind = tools::kind::Point; }), 0},
        {"a line", changed([](tools::ToolRecord& t) { t.kind = tools::kind::Line; }), 240},
        {"reaching 50000", changed([](tools::ToolRecord& t) { t.toolDims[3] = "49840"; }), 0},
        {"just below 50000", changed([](tools::ToolRecord& t) { t.toolDims[3] = "49830"; }), 49990},
        {"reaching -50000", changed([](tools::ToolRecord& t) { t.toolDims[3] = "-50160"; }), 0},
    };
    for (const Case& c : cases) {
        // Exact float equality holds because every expected sum is a whole number well inside
        // float precision.
        EXPECT_EQ(GetOverallToolLength(c.tool), c.length) << c.what;
    }
}

TEST(ToolAxes, ASwivelHeadsAxisIsRaisedByToolAndPivotAndFollowedAlongItselfWhenNotOrthogonal)
{
    // Kind 1 raises only the fourth axis: z becomes 240 + 50 = 290 and x, y stay at (5, 0). The
    // fifth axis keeps its given point.
    const MultiAxisSetup straight = setupFor(1, millWithHolder());
    ASSERT_TRUE(straight.ok);
    EXPECT_EQ(straight.axes.machineKind, 1);
    EXPECT_EQ(straight.axes.axis4Point, (Vector3f{5, 0, 240 + 50}));
    EXPECT_EQ(straight.axes.axis5Point, (Vector3f{1, 2, 3}));

    // Tilted in x-z: from z 10 down to the pivot's 50 the axis moves 40 * 0.6 / 0.8 in x.
    nc::MultiAxisParams tilted = machine(4);
    // x shifts only as far as the pivot's height, 5 + 30 = 35, while z still ends at the raised
    // 290.
    tilted.nonOrthogonal = true;
    tilted.fourthDirection[0] = 0.6f;
    tilted.fourthDirection[1] = 0;
    tilted.fourthDirection[2] = 0.8f;
    const MultiAxisSetup followed = setupMultiAxis(&tilted, millWithHolder());
    ASSERT_TRUE(followed.ok);
    EXPECT_FLOAT_EQ(followed.axes.axis4Point[0], 35);
    EXPECT_FLOAT_EQ(followed.axes.axis4Point[1], 0);
    EXPECT_FLOAT_EQ(followed.axes.axis4Point[2], 290);

    // A vertical axis never reaches another height: the set-up fails, three axes shown.
    nc::MultiAxisParams vertical = tilted;
    vertical.machineKind = 1;
    vertical.fourthDirection[0] = 0;
    vertical.fourthDirection[2] = 1;
    const MultiAxisSetup refused = setupMultiAxis(&vertical, millWithHolder());
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.axes.machineKind, 0);
    EXPECT_FALSE(toolpath::IsMultiAxis(refused.axes));
    // With the pivot length equal to the axis's own z of 10, no change of height is needed, so the
    // vertical axis is accepted.
    vertical.pivotLength = vertical.fourthPosition[2];
    EXPECT_TRUE(setupMultiAxis(&vertical, millWithHolder()).ok) << "already at the pivot's height";
}

TEST(ToolAxes, ADoubleHeadsFifthAxisStandsAtToolAndPivotAndAnOverlongToolCountsNothing)
{
    // Kind 3 raises the fifth axis instead, to 240 + 50 = 290, and leaves the fourth at its given
    // (5, 0, 10).
    const MultiAxisSetup head = setupFor(3, millWithHolder());
    ASSERT_TRUE(head.ok);
    EXPECT_EQ(head.axes.axis5Point, (Vector3f{1, 2, 240 + 50}));
    EXPECT_EQ(head.axes.axis4Point, (Vector3f{5, 0, 10}));

    // 49840 brings the overall length to 50000, which counts as 0. That leaves only the pivot's 50
    // as the height, on kind 3 and kind 1 alike.
    tools::ToolRecord overlong = millWithHolder();
    overlong.toolDims[3] = "49840";
    EXPECT_EQ(setupFor(3, overlong).axes.axis5Point, (Vector3f{1, 2, 50}));
    EXPECT_EQ(setupFor(1, overlong).axes.axis4Point, (Vector3f{5, 0, 50}));

    // With nonOrthogonal set on kind 3, the fifth axis stays at its own position instead of being
    // raised.
    nc::MultiAxisParams notOrthogonal = machine(3);
    notOrthogonal.nonOrthogonal = true;
    EXPECT_EQ(setupMultiAxis(&notOrthogonal, millWithHolder()).axes.axis5Point, (Vector3f{1, 2, 3}));
}

TEST(ToolAxes, RtcpKeepsTheReferencePointsAtZero)
{
    // With rtcp set, every kind from 1 to 5 succeeds. Both reference points are zeroed and the
    // fourth direction is still copied.
    for (const int kind : {1, 2, 3, 4, 5}) {
        nc::MultiAxisParams p = machine(kind);
        p.rtcp = true;
        const MultiAxisSetup setup = setupMultiAxis(&p, millWithHolder());
        EXPECT_TRUE(setup.ok) << kind;
        EXPECT_TRUE(setup.axes.rtcp);
        EXPECT_EQ(setup.axes.machineKind, kind);
        EXPECT_EQ(setup.axes.axis4Point, (Vector3f{0, 0, 0})) << kind;
        EXPECT_EQ(setup.axes.axis5Point, (Vector3f{0, 0, 0})) << kind;
        EXPECT_EQ(setup.axes.axis4Direction, (Vector3f{0, 1, 0}));
    }
}

TEST(ToolAxes, ParametersOutOfTheirRangesGiveThreeAxes)
{
    // Captureless lambdas convert to the function pointer in Case, so the non-finite values reach
    // them as arguments rather than captures.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        void (*change)(nc::MultiAxisParams&, float, float);
    };
    const Case cases[] = {
        {"a 4th direction component of 1.5", [](nc::MultiAxisParams& p, float, float) { p.fourthDirection[1] = 1.5f; }},
        {"a 5th direction component not a number",
         [](nc::MultiAxisParams& p, float n, float) { p.fifthDirection[0] = n; }},
        {"a 4th position not finite", [](nc::MultiAxisParams& p, float, float i) { p.fourthPosition[2] = i; }},
        {"a 5th position not a number", [](nc::MultiAxisParams& p, float n, float) { p.fifthPosition[0] = n; }},
        {"machine kind 6", [](nc::MultiAxisParams& p, float, float) { p.machineKind = 6; }},
        {"machine kind -1", [](nc::MultiAxisParams& p, float, float) { p.machineKind = -1; }},
        {"three axes", [](nc::MultiAxisParams& p, float, float) { p.machineKind = 0; }},
    };
    for (const Case& c : cases) {
        // Each case starts from a valid kind-4 machine and breaks one field, so a failure is due
        // to that field. Kind 0 itself also reports not ok.
        nc::MultiAxisParams p = machine(4);
        c.change(p, nan, inf);
        const MultiAxisSetup setup = setupMultiAxis(&p, millWithHolder());
        EXPECT_FALSE(setup.ok) << c.what;
        EXPECT_EQ(setup.axes.machineKind, 0) << c.what;
    }
    EXPECT_FALSE(setupMultiAxis(nullptr, millWithHolder()).ok) << "no interpreter";
}

}  // namespace
