/*
 * Checks the path recorder's record arrays: their start capacities from the program length, how
 * they grow ahead of moves and transforms, and the refusal past a maximum capacity. It also checks
 * the hand-over by Take and the bounding boxes of arcs and points in PathExtents.
 */
#include "nc/path_extents.h"
#include "nc/path_results.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct CapacityCase {
    unsigned lines;
    int items, moves;
};

void PrintTo(const CapacityCase& c, std::ostream* os) { *os << c.lines << " lines"; }

class InitialCapacities : public ::testing::TestWithParam<CapacityCase> {};

TEST_P(InitialCapacities, FollowTheProgramLength)
{
    nc::PathRecorder recorder;
    ASSERT_TRUE(recorder.Start(GetParam().lines));
    // In this table, items start at the line count but never below 20 for short programs: 5 and 0
    // lines give 20, while 15 gives 15. Lines and arcs get half the line count with a floor of 20,
    // so 1000 gives 500. Matrices always start at 10.
    EXPECT_EQ(recorder.items.capacity(), GetParam().items);
    EXPECT_EQ(recorder.lines.capacity(), GetParam().moves);
    EXPECT_EQ(recorder.arcs.capacity(), GetParam().moves);
    EXPECT_EQ(recorder.matrices.capacity(), 10);
}

INSTANTIATE_TEST_SUITE_P(Programs, InitialCapacities,
                         ::testing::Values(CapacityCase{5, 20, 20}, CapacityCase{15, 15, 20},
                                           CapacityCase{1000, 1000, 500}, CapacityCase{0, 20, 20}));

TEST(RecordGrowth, MovesKeepTenRecordsFreeAndTransformsGrowWhenFull)
{
    nc::PathRecorder recorder;
    recorder.Start(20);  // items 20
    for (int i = 0; i < 10; ++i) {
        // MakeRoom runs before every Append, as the emitters do.
        ASSERT_EQ(recorder.items.MakeRoom(nc::PathRecorder::kMoveReserve), nc::GrowResult::Ok);
        recorder.items.Append({nc::kItemFeed, i, i, 0});
    }
    EXPECT_EQ(recorder.items.capacity(), 20);
    ASSERT_EQ(recorder.items.MakeRoom(nc::PathRecorder::kMoveReserve), nc::GrowResult::Ok);
    // With 10 of 20 in use, the kMoveReserve records are still free, so nothing grows.
    EXPECT_EQ(recorder.items.capacity(), 20);  // 10 in use: still ten free
    recorder.items.Append({});
    ASSERT_EQ(recorder.items.MakeRoom(nc::PathRecorder::kMoveReserve), nc::GrowResult::Ok);
    // At 11 in use only 9 remain free, so the capacity doubles from 20 to 40. The next check shows
    // that the earlier records survived the move.
    EXPECT_EQ(recorder.items.capacity(), 40);
    EXPECT_EQ(recorder.items[3].index, 3);

    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(recorder.matrices.MakeRoom(nc::PathRecorder::kMatrixReserve), nc::GrowResult::Ok);
        recorder.matrices.Append({});
    }
    EXPECT_EQ(recorder.matrices.capacity(), 10);
    // The matrix array grows only once all 10 places are taken, again by doubling.
    ASSERT_EQ(recorder.matrices.MakeRoom(nc::PathRecorder::kMatrixReserve), nc::GrowResult::Ok);
    EXPECT_EQ(recorder.matrices.capacity(), 20);  // room for the 11th
}

TEST(RecordGrowth, PastTheLargestCapacityIsRefusedAndKeepsTheRecords)
{
    // The argument is the largest capacity this array may reach.
    nc::RecordArray<nc::PathLine> lines(40);
    lines.Start(20);
    for (int i = 0; i < 25; ++i) {
        // The 11th call finds 9 free and grows from 20 to 40.
        ASSERT_EQ(lines.MakeRoom(10), nc::GrowResult::Ok);
        lines.Append({});
    }
    EXPECT_EQ(lines.capacity(), 40);
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(lines.MakeRoom(10), nc::GrowResult::Ok);
        lines.Append({});
    }
    // At 31 in use only 9 remain free, and growing past 40 is refused. The records stay, with size
    // still 31.
    EXPECT_EQ(lines.MakeRoom(10), nc::GrowResult::TooLarge);
    EXPECT_EQ(lines.size(), 31);
}

TEST(RunResults, AreHandedOverWholeAndToolChangesAloneGiveNoItems)
{
    nc::PathRecorder recorder;
    recorder.Start(5);
    recorder.matrices.Append({});
    recorder.items.Append({nc::kItemToolChange, 3, 3, 0});
    recorder.items.Append({nc::kItemProgramEnd, -1, -1, 0});
    // Take hands the arrays over and leaves the recorder empty. Start must run again before the
    // next run, as it does below.
    nc::PathResults results = recorder.Take();
    // The two items appended above are a tool change and a program end with no move, and the
    // handed-over results count them as zero items.
    EXPECT_EQ(results.Counts().items, 0);
    EXPECT_EQ(results.Counts().matrices, 1);
    EXPECT_EQ(recorder.items.size(), 0);

    recorder.Start(5);
    // The sixth value is endZ, checked below.
    recorder.lines.Append({0, 0, 0, 1, 2, 3, 100, 0, 0});
    recorder.items.Append({nc::kItemFeed, 0, 7, 0});
    results = recorder.Take();
    const nc::PathCounts counts = results.Counts();
    EXPECT_EQ(counts.items, 1);
    EXPECT_EQ(counts.lines, 1);
    EXPECT_EQ(counts.arcs, 0);
    EXPECT_EQ(results.lines[0].endZ, 3.0f);
}

struct Box {
    float minX, maxX, minY, maxY, minZ, maxZ;
};

// EXPECT_FLOAT_EQ allows a few units in the last place, which is enough for the angles computed
// inside MergeArc.
void expectBox(const nc::PathExtents& e, const Box& b)
{
    EXPECT_FLOAT_EQ(e.minX, b.minX);
    EXPECT_FLOAT_EQ(e.maxX, b.maxX);
    EXPECT_FLOAT_EQ(e.minY, b.minY);
    EXPECT_FLOAT_EQ(e.maxY, b.maxY);
    EXPECT_FLOAT_EQ(e.minZ, b.minZ);
    EXPECT_FLOAT_EQ(e.maxZ, b.maxZ);
}

// Fields not set here keep PathArc's defaults.
nc::PathArc arc(float sx, float sy, float sz, float ex, float ey, float ez, float cx, float cy, float cz, float r,
                int plane = nc::kPlaneXY)
{
    nc::PathArc a;
    a.startX = sx, a.startY = sy, a.startZ = sz;
    a.endX = ex, a.endY = ey, a.endZ = ez;
    a.centreX = cx, a.centreY = cy, a.centreZ = cz;
    a.radius = r;
    a.plane = plane;
    return a;
}

struct ArcCase {
    const char* name;
    nc::PathArc arc;
    bool clockwise;
    Box box;
};

void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }


class ArcExtents : public ::testing::TestWithParam<ArcCase> {};

TEST_P(ArcExtents, BoxTheArcNotItsCircle)
{
    nc::PathExtents extents;
    extents.MergeArc(GetParam().arc, GetParam().clockwise);
    expectBox(extents, GetParam().box);
}

INSTANTIATE_TEST_SUITE_P(
    Arcs, ArcExtents,
    ::testing::Values(
        ArcCase{"CcwQuarter", arc(10, 0, 5, 0, 10, 5, 0, 0, 5, 10), false, {0, 10, 0, 10, 5, 5}},
        ArcCase{"CwThreeQuarters", arc(10, 0, 5, 0, 10, 5, 0, 0, 5, -10), true, {-10, 10, -10, 10, 5, 5}},
        ArcCase{"CwQuarter", arc(0, 10, 0, 10, 0, 0, 0, 0, 0, 10), true, {0, 10, 0, 10, 0, 0}},
        ArcCase{"CcwHalfOverTheTop", arc(10, 0, 0, -10, 0, 0, 0, 0, 0, 10), false, {-10, 10, 0, 10, 0, 0}},
        // 0.004 above the centre line counts as on it; the arc still goes over the top.
        ArcCase{"NearCentreLine", arc(10, 0.004f, 0, -10, 0.004f, 0, 0, 0, 0, 10), false,
                {-10, 10, 0.004f, 10, 0, 0}},
        ArcCase{"HelixInZX", arc(0, 0, 10, 10, 0, 0, 0, 0, 0, 10, nc::kPlaneZX), false, {0, 10, 0, 0, 0, 10}},
        ArcCase{"YZQuarter", arc(1, 10, 0, 1, 0, 10, 1, 0, 0, 10, nc::kPlaneYZ), false, {1, 1, 0, 10, 0, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathExtents, StartInvertedAndGrowByPoints)
{
    nc::PathExtents extents;
    EXPECT_TRUE(extents.IsEmpty());
    // The box starts inverted, with max at the lowest float and min at the highest, so the first
    // Merge sets both ends.
    EXPECT_EQ(extents.maxX, -std::numeric_limits<float>::max());
    EXPECT_EQ(extents.minZ, std::numeric_limits<float>::max());
    extents.Merge(1, 2, 3);
    extents.Merge(-1, 5, 0);
    expectBox(extents, {-1, 1, 2, 5, 0, 3});
}

}  // namespace
