// The screen distance's measurement as the dialog and the view drive it: which button
// chooses next, the texts a click shows, and the marks on the screen.
#include "toolpath/screen_measure.h"

#include <gtest/gtest.h>

namespace {

using toolpath::MeasureButton;
using toolpath::Point3;
using toolpath::ScreenMeasure;

TEST(ScreenMeasure, TheFirstClickPassesTheChoiceOnAndTheSecondShowsTheDistanceAndTheMarks)
{
    ScreenMeasure measure;
    // A click on the first button records the first point and returns the second as the one to
    // press; the side not yet chosen gets a fixed prompt text, and there is no distance until both
    // points exist.
    const auto first = measure.Click(MeasureButton::First, {1, 2, 3});
    EXPECT_EQ(first.press, MeasureButton::Second);
    EXPECT_EQ(first.firstText, "X=1.00  Y=2.00  Z=3.00");
    EXPECT_EQ(first.secondText, "请选择第二点");
    EXPECT_FALSE(first.distanceText);
    EXPECT_FALSE(measure.MarksShown());

    // From (1,2,3) to (4,6,3) the distance is sqrt(9 + 16 + 0) = 5; on this click firstText comes
    // back empty.
    const auto second = measure.Click(MeasureButton::Second, {4, 6, 3});
    EXPECT_EQ(second.press, MeasureButton::Second) << "further clicks replace the second point";
    EXPECT_FALSE(second.firstText);
    EXPECT_EQ(second.secondText, "X=4.00  Y=6.00  Z=3.00");
    EXPECT_EQ(second.distanceText, "距离=5.00");
    EXPECT_TRUE(measure.MarksShown());

    // Only the second point is replaced: (1,2,3) to (1,2,15) differs by 12 on z alone.
    const auto third = measure.Click(MeasureButton::Second, {1, 2, 15});
    EXPECT_EQ(third.distanceText, "距离=12.00");
    EXPECT_EQ(measure.Second(), (Point3{1, 2, 15}));
    EXPECT_EQ(measure.First(), (Point3{1, 2, 3}));
}

TEST(ScreenMeasure, StartingOnTheSecondButtonMirrorsTheRoles)
{
    ScreenMeasure measure;
    // Starting on the second button swaps the roles, so the first button becomes the one to press
    // and its side shows the prompt.
    const auto first = measure.Click(MeasureButton::Second, {0, 0, 0});
    EXPECT_EQ(first.press, MeasureButton::First);
    EXPECT_EQ(first.firstText, "请选择第一点");
    EXPECT_EQ(first.secondText, "X=0.00  Y=0.00  Z=0.00");
    // From (0,0,0) to (-3,0,-4): sqrt(9 + 0 + 16) = 5.
    const auto second = measure.Click(MeasureButton::First, {-3, 0, -4});
    EXPECT_EQ(second.firstText, "X=-3.00  Y=0.00  Z=-4.00");
    EXPECT_EQ(second.distanceText, "距离=5.00");
}

TEST(ScreenMeasure, NoPressedButtonChangesNothing)
{
    ScreenMeasure measure;
    const auto result = measure.Click(MeasureButton::None, {1, 1, 1});
    EXPECT_EQ(result.press, MeasureButton::None);
    EXPECT_FALSE(result.firstText || result.secondText || result.distanceText);
    EXPECT_FALSE(measure.FirstChosen() || measure.SecondChosen());
    EXPECT_FALSE(measure.MoveBand(MeasureButton::None, {1, 1, 1}));
}

TEST(ScreenMeasure, TheBandFollowsTheCursorFromThePointNotBeingChosen)
{
    ScreenMeasure measure;
    // With no point chosen the band has no start, so it is neither moved nor shown.
    EXPECT_FALSE(measure.MoveBand(MeasureButton::First, {5, 5, 0})) << "no point chosen yet";
    EXPECT_FALSE(measure.BandShown());
    measure.Click(MeasureButton::First, {1, 1, 0});
    ASSERT_TRUE(measure.MoveBand(MeasureButton::Second, {5, 5, 0}));
    EXPECT_EQ(measure.BandStart(), (Point3{1, 1, 0}));
    EXPECT_EQ(measure.BandEnd(), (Point3{5, 5, 0}));
    measure.Click(MeasureButton::Second, {2, 2, 0});
    // The band starts from the point that is not being chosen: the first while choosing the
    // second, and the second while choosing the first.
    ASSERT_TRUE(measure.MoveBand(MeasureButton::First, {7, 7, 0}));
    EXPECT_EQ(measure.BandStart(), (Point3{2, 2, 0})) << "choosing the first point, the band starts at the second";
}

TEST(ScreenMeasure, ARedrawTakesTheMarksOffAndKeepsThePointsARestartForgetsThem)
{
    ScreenMeasure measure;
    measure.Click(MeasureButton::First, {0, 0, 0});
    measure.Click(MeasureButton::Second, {10, 0, 0});
    measure.MoveBand(MeasureButton::Second, {20, 0, 0});
    ASSERT_TRUE(measure.MarksShown() && measure.BandShown());

    // ViewRedrawn only forgets what is on screen; both chosen points stay, so the next click can
    // measure again.
    measure.ViewRedrawn();
    EXPECT_FALSE(measure.MarksShown() || measure.BandShown());
    EXPECT_TRUE(measure.FirstChosen() && measure.SecondChosen());
    // The kept first point (0,0,0) against a new second point (0,20,0) gives 20.
    const auto again = measure.Click(MeasureButton::Second, {0, 20, 0});
    EXPECT_EQ(again.distanceText, "距离=20.00");
    EXPECT_TRUE(measure.MarksShown()) << "the next click draws them from the kept points";

    measure.Restart();
    EXPECT_FALSE(measure.FirstChosen() || measure.SecondChosen() || measure.MarksShown());
    EXPECT_EQ(measure.Click(MeasureButton::First, {1, 0, 0}).press, MeasureButton::Second) << "a new measurement";
}

TEST(ScreenMeasure, TextsRoundToTwoDecimalsWithAPointInAnyLocaleAndNoNegativeZero)
{
    struct Case {
        Point3 p;
        const char* text;
    };
    // Rounding to two decimals: 0.006 gives 0.01, -0.004 gives 0.00 with no sign, 99.999 carries
    // to 100.00 and -12.345678 gives -12.35.
    const Case cases[] = {
        {{0.006f, -0.004f, 1234.5f}, "X=0.01  Y=0.00  Z=1234.50"},
        {{-12.345678f, 99.999f, 0}, "X=-12.35  Y=100.00  Z=0.00"},
        // Below zero by less than the last decimal: no "-0.00".
        {{-0.0f, -0.00001f, -0.0049f}, "X=0.00  Y=0.00  Z=0.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toolpath::measurePointText(c.p), c.text);
    }
    // The distance uses the same two-decimal format after its own label.
    EXPECT_EQ(toolpath::measureDistanceText(50.0), "距离=50.00");
}

}  // namespace
