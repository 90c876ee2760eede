/*
 * Tests how a tool's height footprint is laid over square grid cells. buildToolFootprint picks a
 * cell no larger than the asked tolerance so that the diameter spans an even number of cells. It
 * fills one height per cell, 0 on the axis for the tools shown, and records the first and last
 * covered column of each row. The tests cover that cell choice, the profile of each tool kind, the
 * byte limit on footprints and refused tools.
 */
#include "zmap/tool_footprint.h"

#include <gtest/gtest.h>

namespace {

using zmap::ToolFootprint;
using zmap::ToolShape;

// The dims go in the order d1, d2, d3, length. The default length of 50 is why cells outside a
// footprint read 60 in the tests below.
ToolShape shape(int kind, float d1, float d2 = 0.0f, float d3 = 0.0f, float length = 50.0f)
{
    ToolShape tool;
    tool.kind = kind;
    tool.dims = {d1, d2, d3, length};
    tool.displayMode = 1;
    return tool;
}

// steps is the smallest even number not below diameter / tolerance, and cell is diameter / steps.
// For example, 10 / 0.3 = 33.3 rounds up to 34, giving a cell of 10 / 34, about 0.294.
struct StepCase {
    float diameter;
    float tolerance;
    int steps;
    float cell;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << "diameter " << c.diameter << " tolerance " << c.tolerance; }

class FootprintSteps : public testing::TestWithParam<StepCase> {};

TEST_P(FootprintSteps, DiameterSpansAnEvenWholeNumberOfCells)
{
    const StepCase c = GetParam();
    // cell goes in as the tolerance and comes back as the cell used, so the checks below confirm
    // it only shrinks.
    float cell = c.tolerance;
    ToolFootprint footprint;
    ASSERT_TRUE(zmap::buildToolFootprint(zmap::flatTool(c.diameter), cell, footprint));
    EXPECT_EQ(footprint.n, c.steps);
    // Rows and columns run from 0 to n, so h = n / 2 is the axis index.
    EXPECT_EQ(footprint.h, c.steps / 2);
    EXPECT_FLOAT_EQ(cell, c.cell);
    EXPECT_LE(cell, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Tools, FootprintSteps,
                         testing::Values(StepCase{10.0f, 0.25f, 40, 0.25f}, StepCase{10.0f, 0.3f, 34, 10.0f / 34.0f},
                                         StepCase{5.1f, 0.25f, 22, 5.1f / 22.0f},
                                         StepCase{6.0f, 10.0f / 34.0f, 22, 6.0f / 22.0f}));

TEST(Footprint, FlatD10RowsAtTheRimHoldOnlyTheCentreColumn)
{
    float cell = 0.25f;
    ToolFootprint f;
    ASSERT_TRUE(zmap::buildToolFootprint(zmap::flatTool(10.0f), cell, f));
    // Rows 0 and 40 lie 5 mm from the axis, on the rim, where only the centre column 20 is within
    // the radius.
    for (int row : {0, 40}) {
        EXPECT_EQ(f.rowStarts[row], 20);
        EXPECT_EQ(f.rowEnds[row], 20);
        EXPECT_EQ(f.at(row, 20), 0.0f);
        EXPECT_EQ(f.at(row, 19), 60.0f);  // outside: length + 10
    }
    // The axis row covers every column from 0 to 40.
    EXPECT_EQ(f.rowStarts[20], 0);
    EXPECT_EQ(f.rowEnds[20], 40);
    EXPECT_EQ(f.profileRadius, 0.0f);
}

TEST(Footprint, BallIsZeroAtTheCentreAndTheRadiusAtTheRim)
{
    float cell = 0.25f;
    ToolFootprint f;
    ASSERT_TRUE(zmap::buildToolFootprint(shape(zmap::kBallTool, 10.0f), cell, f));
    EXPECT_EQ(f.at(20, 20), 0.0f);
    // Column 0 is 20 cells of 0.25 = 5 mm from the axis, where the ball's height equals its
    // radius.
    EXPECT_FLOAT_EQ(f.at(20, 0), 5.0f);
    EXPECT_FLOAT_EQ(f.at(0, 20), 5.0f);
    EXPECT_EQ(f.profileRadius, 5.0f);
}

TEST(Footprint, BullNoseWithCornerRadiusEqualToTheRadiusIsABall)
{
    float cellBall = 0.25f;
    float cellBull = 0.25f;
    ToolFootprint ball;
    ToolFootprint bull;
    ASSERT_TRUE(zmap::buildToolFootprint(shape(zmap::kBallTool, 10.0f), cellBall, ball));
    ASSERT_TRUE(zmap::buildToolFootprint(shape(zmap::kBullNoseTool, 10.0f, 5.0f), cellBull, bull));
    // A 10 mm bull nose with corner radius 5 must give the same offsets and row spans as the ball.
    EXPECT_EQ(ball.offsets, bull.offsets);
    EXPECT_EQ(ball.rowStarts, bull.rowStarts);
}

TEST(Footprint, TaperSpansItsTopDiameterAndIsFlatInsideItsBottomRadius)
{
    float cell = 0.25f;
    ToolFootprint f;
    // bottom diameter 4, top diameter 10, 45 degrees
    ASSERT_TRUE(zmap::buildToolFootprint(shape(zmap::kTaperTool, 4.0f, 10.0f, 45.0f), cell, f));
    // n follows the top diameter: 10 / 0.25 = 40.
    EXPECT_EQ(f.n, 40);
    EXPECT_EQ(f.at(20, 20), 0.0f);
    EXPECT_EQ(f.at(20, 28), 0.0f);           // 2 from the axis: the bottom radius
    EXPECT_NEAR(f.at(20, 40), 3.0f, 1e-5f);  // rim at 5: (5 - 2) / tan 45
    EXPECT_EQ(f.rowStarts[20], 0);
}

TEST(Footprint, BigToolAtAFineToleranceIsOverTheFootprintLimit)
{
    // 50 / 0.01 = 5000 steps, already even.
    const int n = zmap::footprintSteps(50.0f, 0.01f);
    EXPECT_EQ(n, 5000);
    EXPECT_GT(zmap::footprintBytes(n), zmap::kFootprintByteLimit);
    EXPECT_LT(zmap::footprintBytes(zmap::footprintSteps(10.0f, 0.25f)), zmap::kFootprintByteLimit);
}

TEST(Footprint, UnknownKindAndNonPositiveSizeAreRefused)
{
    float cell = 0.25f;
    ToolFootprint f;
    EXPECT_FALSE(zmap::buildToolFootprint(shape(5, 10.0f), cell, f));
    EXPECT_FALSE(zmap::buildToolFootprint(shape(zmap::kFlatTool, 0.0f), cell, f));
    // A refused build leaves the cell as it was given.
    EXPECT_EQ(cell, 0.25f);
}

TEST(Footprint, AtAFixedCellTheRimMayFallInsideTheOuterCells)
{
    ToolFootprint f;
    // The cell stays 0.95. 10 / 0.95 = 10.5 rounds up to 11 and then to the even 12, and 12 × 0.95
    // = 11.4 spans more than the diameter.
    ASSERT_TRUE(zmap::buildToolFootprintAtCell(shape(zmap::kFlatTool, 10.0f), 0.95f, f));
    EXPECT_EQ(f.n, 12);
    EXPECT_FLOAT_EQ(f.cellSize, 0.95f);
    // Row 6 is the axis row: the rim (5 from the axis) lies within 6 cells of 0.95.
    EXPECT_EQ(f.rowStarts[6], 1);
    EXPECT_EQ(f.rowEnds[6], 11);
    // -1 marks a row with no covered cell; its cells read the outside height, 60.
    EXPECT_EQ(f.rowStarts[0], -1);
    EXPECT_FLOAT_EQ(f.at(0, 0), 60.0f);
    EXPECT_FALSE(zmap::buildToolFootprintAtCell(shape(5, 10.0f), 0.95f, f));
    // A refused build leaves the footprint empty, even after the earlier successful build.
    EXPECT_TRUE(f.empty());
}

}  // namespace
