// The three checks of the tool-and-holder dialog as tables over the pages' values.

#include "tools/ui/tool_holder_checks.h"

#include <gtest/gtest.h>

namespace {

using namespace tools::ui;

// The kind and the four dimension texts of the tool page. They go into diameter, cornerRadius,
// angle and length in that order. For a taper, s is the top diameter, as the taper case's
// CornerRadius field shows.
struct Tool {
    int kind;
    const char* d;
    const char* s;
    const char* a;
    const char* l;
};

// The name is always "T". The number and the shank fields keep their defaults unless a test sets
// them.
ToolPageValues values(const Tool& t)
{
    ToolPageValues v;
    v.name = "T";
    v.kind = t.kind;
    v.diameter = t.d;
    v.cornerRadius = t.s;
    v.angle = t.a;
    v.length = t.l;
    return v;
}

// Only defined is set to 0. Every other holder field keeps its default.
HolderPageValues noHolder()
{
    HolderPageValues h;
    h.defined = 0;
    return h;
}

// fieldId is checked only when message is not empty.
struct Case {
    const char* name;
    Tool tool;
    const char* message;  // empty: accepted
    int fieldId;
};

void expectCase(const Case& c, const std::optional<CheckFailure>& failure)
{
    SCOPED_TRACE(c.name);
    if (std::string(c.message).empty()) {
        // The streamed message is evaluated only when the expectation fails, that is, when there
        // is a failure to read.
        EXPECT_FALSE(failure) << failure->message;
        return;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, c.message);
    EXPECT_EQ(failure->fieldId, c.fieldId);
}

TEST(ToolHolderChecks, SimulatorToolDimensions)
{
    using namespace tools::kind;
    const char* taperShort =
        "刀具长度太小，必须大于锥度刀锥体的高度,请重新设置刀具长度，或刀具直径、锥体上底直径及锥度角";
    // These cases test the boundaries. For the bull nose, a radius of 5 on diameter 10 passes and
    // 5.01 fails. For the ball, a length of 5 fails and 5.01 passes, so the length must exceed
    // half the diameter. For the taper with diameter 10, top 20 and angle 45, the cone height is
    // (20 − 10) / 2 / tan 45 = 5, so a length of 5 passes and 4.99 fails. The chamfer's radius 5
    // at 45 degrees gives the same height of 5.
    const Case cases[] = {
        {"bull-nose radius half the diameter", {BullNose, "10", "5", "10", "50"}, "", 0},
        {"bull-nose radius above half", {BullNose, "10", "5.01", "10", "50"},
         "刀角半径太大，不能大于刀具直径的一半,请重新设置", toolpage::CornerRadius},
        {"bull-nose length not above radius", {BullNose, "10", "5", "10", "5"},
         "刀具长度太小，必须大于刀角半径,请重新设置", toolpage::Length},
        {"ball length half the diameter", {Ball, "10", "0", "0", "5"},
         "刀具长度太小，必须大于刀具直径的一半,请重新设置", toolpage::Length},
        {"ball length above half", {Ball, "10", "0", "0", "5.01"}, "", 0},
        {"taper length equal to cone height", {Taper, "10", "20", "45", "5"}, "", 0},
        {"taper length below cone height", {Taper, "10", "20", "45", "4.99"}, taperShort, toolpage::Length},
        {"taper top diameter not above diameter", {Taper, "10", "10", "45", "50"},
         "锥体上底直径太小，必须大于刀具直径,请重新设置", toolpage::CornerRadius},
        {"chamfer length equal to cone height", {Chamfer, "10", "0", "45", "5"}, "", 0},
        {"line without diameter", {Line, "0", "0", "0", "50"}, "", 0},
        {"point without dimensions", {Point, "0.", "0.", "0.", "0."}, "", 0},
        {"cylinder without diameter", {Cylinder, "0", "0", "0", "50"}, "刀具直径必须大于0,请重新设置",
         toolpage::Diameter},
    };
    for (const Case& c : cases) {
        ToolPageValues v = values(c.tool);
        HolderPageValues h = noHolder();
        tools::ToolRecord out;
        expectCase(c, ValidateSimulatorTool(v, h, out));
    }
}

TEST(ToolHolderChecks, AZeroTangentReportsWithoutTabOrField)
{
    // An angle so small that its single-precision tangent is zero.
    const std::string tiny = "0." + std::string(49, '0') + "1";
    ToolPageValues v = values({tools::kind::Chamfer, "10", "0", tiny.c_str(), "50"});
    HolderPageValues h = noHolder();
    tools::ToolRecord out;
    auto failure = ValidateSimulatorTool(v, h, out);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "参数错误");
    EXPECT_FALSE(failure->tab);
    EXPECT_EQ(failure->fieldId, 0);
}

TEST(ToolHolderChecks, ShankConeHeightAgainstTotalLength)
{
    struct ShankCase {
        const char* name;
        const char* coneHeight;
        const char* totalLength;
        bool accepted;
    };
    // A cone height equal to the total length passes, and 30.5 over 30 fails on the total length
    // field.
    for (const ShankCase& c : {ShankCase{"equal", "30", "30", true}, ShankCase{"cone longer", "30.5", "30", false}}) {
        SCOPED_TRACE(c.name);
        ToolPageValues v = values({tools::kind::Cylinder, "10", "0", "0", "50"});
        v.shankDefined = 1;
        v.shankConeHeight = c.coneHeight;
        v.shankTotalLength = c.totalLength;
        HolderPageValues h = noHolder();
        tools::ToolRecord out;
        auto failure = ValidateSimulatorTool(v, h, out);
        EXPECT_EQ(!failure, c.accepted);
        if (failure) {
            EXPECT_EQ(failure->message, "刀柄总长必须大于刀柄锥体的高度,请重新设置");
            EXPECT_EQ(failure->fieldId, toolpage::ShankTotalLength);
        }
    }
}

TEST(ToolHolderChecks, ANonSolidToolWithAShankIsRefusedOnTheToolTab)
{
    // A line tool with a shank fails on the tool tab itself, with no field chosen.
    ToolPageValues v = values({tools::kind::Line, "0", "0", "0", "50"});
    v.shankDefined = 1;
    HolderPageValues h = noHolder();
    tools::ToolRecord out;
    auto failure = ValidateSimulatorTool(v, h, out);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "点、直线等非实体刀具不能定义刀柄,请重新设置");
    EXPECT_EQ(failure->tab, CheckTab::Tool);
    EXPECT_EQ(failure->fieldId, 0);
}

TEST(ToolHolderChecks, SolidToolNamesAndNumbers)
{
    // Stands in for the library lookup and finds only D10 and D20.
    auto holds = [](std::string_view name) { return name == "D10" || name == "D20"; };
    struct NameCase {
        const char* name;
        SolidToolContext context;
        const char* toolName;
        const char* number;
        const char* message;
        int fieldId;
    };
    // Per the case names: keeping D10 while editing D10 passes, though the lookup holds it.
    // Renaming it to D20, or naming a new entry D10, fails on the name. When a number is required,
    // an empty one fails on the number field and "7" passes.
    const NameCase cases[] = {
        {"editing D10 keeps its name", {false, true, "D10", holds}, "D10", "", "", 0},
        {"editing D10 renamed to D20", {false, true, "D10", holds}, "D20", "", "刀具名称与刀库中已有的刀具重复,请重新设置",
         toolpage::Name},
        {"new entry named like one", {false, false, "TOOL", holds}, "D10", "", "刀具名称与刀库中已有的刀具重复,请重新设置",
         toolpage::Name},
        {"numbered without number", {true, false, "TOOL", holds}, "D10", "", "必须输入刀具编号,请重新设置",
         toolpage::Number},
        {"numbered with number", {true, false, "TOOL", holds}, "D10", "7", "", 0},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Kind 0 is the cylinder in the library numbering, as
        // ALibraryToolIsWrittenInTheLibraryNumbering shows.
        ToolPageValues v = values({0, "10", "0", "0", "50"});
        v.name = c.toolName;
        v.number = c.number;
        HolderPageValues h = noHolder();
        tools::ToolRecord out;
        // expectCase ignores the tool, so it is left empty.
        expectCase({c.name, {}, c.message, c.fieldId}, ValidateSolidTool(v, h, c.context, out));
    }
}

TEST(ToolHolderChecks, FiveKindCylinderNeedsADiameter)
{
    ToolPageValues v = values({0, "0", "0", "0", "50"});
    HolderPageValues h = noHolder();
    tools::ToolRecord out;
    // The lookup is empty here, and the failure is the diameter check's message.
    auto failure = ValidateSolidTool(v, h, {false, false, "TOOL", {}}, out);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "刀具直径必须大于0,请重新设置");
}

TEST(ToolHolderChecks, ValuesWrittenBeforeARejectionStayInTheResult)
{
    // The radius 9 is above half of 10.5, so the check fails. By then the name, number, kind,
    // diameter and radius are already written in normalised form: "007" becomes "7", "010.50"
    // becomes "10.5" and "9" becomes "9.". The length is never written, so it keeps "kept".
    ToolPageValues v = values({tools::kind::BullNose, "010.50", "9", "0", "50"});
    v.number = "007";
    HolderPageValues h = noHolder();
    tools::ToolRecord out;
    out.toolDims[tools::dim::Length] = "kept";
    ASSERT_TRUE(ValidateSimulatorTool(v, h, out));
    EXPECT_EQ(out.name, "T");
    EXPECT_EQ(out.number, "7");
    EXPECT_EQ(out.kind, tools::kind::BullNose);
    EXPECT_EQ(out.toolDims[tools::dim::Diameter], "10.5");
    EXPECT_EQ(out.toolDims[tools::dim::CornerRadiusOrTopDiameter], "9.");
    EXPECT_EQ(out.toolDims[tools::dim::Length], "kept");
}

TEST(ToolHolderChecks, ALibraryToolIsWrittenInTheLibraryNumbering)
{
    ToolPageValues v = values({tools::kind::Cylinder, "10", "0", "0", "50"});
    HolderPageValues h = noHolder();
    tools::ToolRecord out;
    // With an empty lookup the tool passes, and Cylinder is written as kind 0. A lookup that
    // always answers true makes the same values fail as a duplicate name.
    EXPECT_FALSE(ValidateForLibrary(v, h, {}, out));
    EXPECT_EQ(out.kind, 0);
    auto failure = ValidateForLibrary(v, h, [](std::string_view) { return true; }, out);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "刀具名称与刀库中已有的刀具重复,请重新设置");
}

}  // namespace
