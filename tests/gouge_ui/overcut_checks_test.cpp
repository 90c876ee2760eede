// The editors' rules over their texts: what the edits show, what a left edit becomes, the
// checks of OK in each editor's order and the store of what passed.

#include "gouge/ui/overcut_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace gouge::ui;
using gouge::OverCutSetting;

// The shown texts use a plain integer for the start line and a trailing point for a whole double,
// as in "10.". A start mode that is not a radio choice, such as 5 or -1, shows as -1.
TEST(OverCutTexts, NumbersShowWithoutTrailingZerosAndWithAPoint)
{
    // The cut tolerance is a float; 0.25 is exact in binary, so its text has no rounding tail.
    const OverCutTexts texts = overCutTexts(
        {.nStartMode = 2, .nStartLine = 25, .fCutTolerance = 0.25f, .dSafetyDistance = 10, .dTolerance = 0.005});
    EXPECT_EQ(texts.startMode, 2);
    EXPECT_EQ(texts.startLine, "25");
    EXPECT_EQ(texts.safetyDistance, "10.");
    EXPECT_EQ(texts.tolerance, "0.005");
    EXPECT_EQ(texts.cutTolerance, "0.25");
    // Four decimals: a smaller tolerance shows as 0.
    EXPECT_EQ(overCutTexts({.dTolerance = 0.00004}).tolerance, "0.");
    // Both 5 and -1 map to -1, the value the checks and the store below treat as no radio chosen.
    EXPECT_EQ(overCutTexts({.nStartMode = 5}).startMode, -1);
    EXPECT_EQ(overCutTexts({.nStartMode = -1}).startMode, -1);
}

TEST(OverCutTexts, ALeftEditIsHeldToItsRange)
{
    const std::pair<const char*, const char*> safety[] = {
        {"10000", "9999.9"},    {"12345.6", "9999.9"}, {"0", "0."}, {"", "0."},
        {"9999.99", "9999.99"}, {"007.50", "7.5"},     {"3", "3."},
    };
    // Each pair is the text as typed and the text the field shows once the edit is left; the loop
    // checks them one by one and names the typed text when one fails.
    for (const auto& [typed, left] : safety) {
        // Safety texts of 10000 and above, such as 12345.6, fall to 9999.9, while 9999.99 is still
        // under 10000 and stays. Empty and 0 become "0.". An in-range value is only reformatted,
        // as "007.50" to "7.5" and "3" to "3.".
        EXPECT_EQ(safetyTextOnLeaving(typed), left) << "safety " << typed;
    }
    const std::pair<const char*, const char*> tolerance[] = {
        {"1", "0.9999"}, {"2.5", "0.9999"}, {"0", "0.0001"}, {"", "0.0001"}, {"0.00005", "0.00005"}, {".0500", "0.05"},
    };
    for (const auto& [typed, left] : tolerance) {
        // Tolerance texts of 1 and above fall to 0.9999, and 0 or empty rise to 0.0001. 0.00005
        // lies below 0.0001 yet is left as typed when the edit is left; only the OK check raises
        // it.
        EXPECT_EQ(toleranceTextOnLeaving(typed), left) << "tolerance " << typed;
    }
}

// Texts that pass every check unless a case changes one.
OverCutTexts goodTexts()
{
    // Mode 0 is not the given-line mode, so the start line is not range-checked. Every other
    // number sits inside its range.
    return {.startMode = 0, .startLine = "1", .safetyDistance = "0.5", .tolerance = "0.005", .cutTolerance = "0.25"};
}

// Each case spoils one field of the good texts. Both orders must refuse it alike: with the
// message, the field to focus, and what the check leaves in that field's text.
TEST(OverCutChecks, EachRefusalWithItsMessageFieldAndText)
{
    struct Case {
        const char* what;
        void (*change)(OverCutTexts&);
        const char* message;
        int field;
        // Safety distance and start line keep the typed text. A refused tolerance is rewritten as
        // on leaving, 1 to 0.9999 and 0 or empty to 0.0001. A refused cutting tolerance reads
        // "0.25" afterwards.
        const char* textAfter;  // the refused field's text after the check
    };
    const Case cases[] = {
        {"safety 10000", [](OverCutTexts& t) { t.safetyDistance = "10000"; }, "安全距离必须小于10000,请重新设置",
         overcut::SafetyDistance, "10000"},
        {"negative safety", [](OverCutTexts& t) { t.safetyDistance = "-1"; }, "安全距离不能小于0,请重新设置",
         overcut::SafetyDistance, "-1"},
        {"tolerance 1", [](OverCutTexts& t) { t.tolerance = "1"; }, "公差太大，必须小于1,请重新设置",
         overcut::Tolerance, "0.9999"},
        {"tolerance 0", [](OverCutTexts& t) { t.tolerance = "0"; }, "公差必须大于0,请重新设置", overcut::Tolerance,
         "0.0001"},
        {"empty tolerance", [](OverCutTexts& t) { t.tolerance = ""; }, "公差必须大于0,请重新设置", overcut::Tolerance,
         "0.0001"},
        {"cutting tolerance 0", [](OverCutTexts& t) { t.cutTolerance = "0"; }, "切削公差必须大于0,请重新设置",
         overcut::CutTolerance, "0.25"},
        {"negative start line under 指定程序行",
         [](OverCutTexts& t) {
             // Only under mode 2, the given-line mode, is a negative start line refused.
             t.startMode = 2;
             t.startLine = "-3";
         },
         "过切碰撞检查开始程序行不能小于0,请重新设置", overcut::StartLine, "-3"},
    };
    // Picks the text of the refused field so the case can read what the check left there; any id
    // not listed falls to the start line.
    auto fieldText = [](const OverCutTexts& t, int field) {
        switch (field) {
        case overcut::SafetyDistance:
            return t.safetyDistance;
        case overcut::Tolerance:
            return t.tolerance;
        case overcut::CutTolerance:
            return t.cutTolerance;
        default:
            return t.startLine;
        }
    };
    for (const Case& c : cases) {
        // A single bad field is refused the same way in either order; order only shows when
        // several fields are bad, as the next test checks.
        for (CheckOrder order : {CheckOrder::Page, CheckOrder::Dialog}) {
            SCOPED_TRACE(std::string(c.what) + (order == CheckOrder::Page ? " (page)" : " (dialog)"));
            OverCutTexts texts = goodTexts();
            c.change(texts);
            // The texts go in by reference because the check may rewrite a refused or raised field
            // in place, which textAfter then compares.
            const auto refusal = checkOverCutTexts(texts, order);
            ASSERT_TRUE(refusal.has_value());
            EXPECT_STREQ(refusal->message, c.message);
            EXPECT_EQ(refusal->fieldId, c.field);
            EXPECT_EQ(fieldText(texts, c.field), c.textAfter);
        }
    }
}

// With both the cutting tolerance and the start line bad, the page reports the cutting tolerance
// and the dialog reports the start line.
TEST(OverCutChecks, ThePageChecksTheCuttingToleranceFirstTheDialogTheStartLine)
{
    OverCutTexts texts = goodTexts();
    texts.cutTolerance = "0";
    texts.startMode = 2;
    texts.startLine = "-1";
    // A copy, so the dialog check sees the same bad fields even if the page check rewrites texts.
    OverCutTexts dialogTexts = texts;
    EXPECT_EQ(checkOverCutTexts(texts, CheckOrder::Page)->fieldId, overcut::CutTolerance);
    EXPECT_EQ(checkOverCutTexts(dialogTexts, CheckOrder::Dialog)->fieldId, overcut::StartLine);
    // Both check the safety distance, then the tolerance, before either.
    texts.safetyDistance = "10000";
    texts.tolerance = "0";
    // With safety 10000 and tolerance 0 both bad, safety is reported. Once safety is made good,
    // tolerance is reported ahead of the still-bad cutting tolerance and start line.
    EXPECT_EQ(checkOverCutTexts(texts, CheckOrder::Dialog)->fieldId, overcut::SafetyDistance);
    texts.safetyDistance = "1";
    EXPECT_EQ(checkOverCutTexts(texts, CheckOrder::Page)->fieldId, overcut::Tolerance);
}

// 0.00005 is above zero but under the 0.0001 floor, so OK raises the text silently instead of
// refusing, and the store then writes the raised 0.0001.
TEST(OverCutChecks, ATinyToleranceIsRaisedWithoutARefusal)
{
    OverCutTexts texts = goodTexts();
    texts.tolerance = "0.00005";
    EXPECT_FALSE(checkOverCutTexts(texts, CheckOrder::Page).has_value());
    EXPECT_EQ(texts.tolerance, "0.0001");
    OverCutSetting stored;
    storeOverCutTexts(texts, stored);
    EXPECT_DOUBLE_EQ(stored.dTolerance, 0.0001);
}

// Modes 0, 1 and -1 all skip the start-line check, so "-3" passes in each.
TEST(OverCutChecks, ANegativeStartLineOutsideTheGivenLineModePasses)
{
    for (int mode : {0, 1, -1}) {
        OverCutTexts texts = goodTexts();
        texts.startMode = mode;
        texts.startLine = "-3";
        EXPECT_FALSE(checkOverCutTexts(texts, CheckOrder::Dialog).has_value()) << mode;
    }
}

// The store writes each field whose text parses and lies in range into the record and leaves every
// other field as it was.
TEST(OverCutStore, WhatPassedGoesIntoTheRecord)
{
    struct Case {
        const char* what;
        void (*change)(OverCutTexts&);
        // expected is the whole record after the store. In the last case the cutting tolerance
        // text is 1e40, past a float's largest finite value of about 3.4e38, so the old 0.1 stays.
        OverCutSetting expected;
    };
    // The record starts as {mode 1, line 9, cut 0.1, safety 3, tolerance 0.02}.
    const Case cases[] = {
        {"good texts",
         [](OverCutTexts&) {},
         {.nStartMode = 0, .nStartLine = 1, .fCutTolerance = 0.25f, .dSafetyDistance = 0.5, .dTolerance = 0.005}},
        {"an empty start line under 程序开始 stores 0",
         [](OverCutTexts& t) { t.startLine.clear(); },
         {.nStartMode = 0, .nStartLine = 0, .fCutTolerance = 0.25f, .dSafetyDistance = 0.5, .dTolerance = 0.005}},
        {"no radio selected stores mode 0",
         [](OverCutTexts& t) { t.startMode = -1; },
         {.nStartMode = 0, .nStartLine = 1, .fCutTolerance = 0.25f, .dSafetyDistance = 0.5, .dTolerance = 0.005}},
        {"values outside their ranges keep the old fields",
         [](OverCutTexts& t) {
             // Under mode 1 the start line -4 keeps the old 9. Safety 10000 and tolerance 1,
             // values the checks refuse, keep 3 and 0.02, while the good cutting tolerance 0.25 is
             // still written.
             t.startMode = 1;
             t.startLine = "-4";
             t.safetyDistance = "10000";
             t.tolerance = "1";
         },
         {.nStartMode = 1, .nStartLine = 9, .fCutTolerance = 0.25f, .dSafetyDistance = 3, .dTolerance = 0.02}},
        {"a cutting tolerance beyond a float keeps the old field",
         [](OverCutTexts& t) { t.cutTolerance = "1" + std::string(40, '0'); },
         {.nStartMode = 0, .nStartLine = 1, .fCutTolerance = 0.1f, .dSafetyDistance = 0.5, .dTolerance = 0.005}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OverCutTexts texts = goodTexts();
        c.change(texts);
        // The record starts from values unlike the good texts, so a field the store skips is told
        // apart from one it writes.
        OverCutSetting s{
            .nStartMode = 1, .nStartLine = 9, .fCutTolerance = 0.1f, .dSafetyDistance = 3, .dTolerance = 0.02};
        storeOverCutTexts(texts, s);
        EXPECT_EQ(s, c.expected);
    }
}

}  // namespace
