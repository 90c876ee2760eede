// The move named when a program's extent is too large to simulate.

#include "zmap/farthest_move.h"

#include "tests/zmap/cut_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Lines 0 and 1 lie near the origin; what the case adds as line 2 may reach farther.
struct FarCase {
    const char* name;
    // add appends the case's moves after the two shared lines.
    std::function<void(zmaptest::ProgramRecords&)> add;
    int line;
};

void PrintTo(const FarCase& c, std::ostream* os) { *os << c.name; }

class FarthestMove : public testing::TestWithParam<FarCase> {};

TEST_P(FarthestMove, NamesTheLineThatReachesFarthestInMachineCoordinates)
{
    zmaptest::ProgramRecords records;
    records.line(0, 0, 0, 50, -60, 0);
    records.line(50, -60, 0, 10, 10, 0, nc::kItemRapid);
    GetParam().add(records);
    // Each item is numbered by its index, so the expected sourceLine is the index of the farthest
    // move.
    for (std::size_t i = 0; i < records.items.size(); ++i) {
        records.items[i].line = static_cast<std::int32_t>(i);
    }
    // The matrices are passed so that moves are measured after their transform, as the turned-line
    // case needs.
    EXPECT_EQ(zmap::farthestMove({records.items, records.lines, records.arcs, records.matrices}).sourceLine,
              GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, FarthestMove,
    testing::Values(FarCase{"nothing farther", [](zmaptest::ProgramRecords& r) { r.line(1, 1, 0, 2, 2, 0); }, 0},
                    FarCase{"a rapid far out",
                            [](zmaptest::ProgramRecords& r) { r.line(0, 0, 50, 0, 9e20f, 50, nc::kItemRapid); }, 2},
                    FarCase{"an arc's far centre",
                            [](zmaptest::ProgramRecords& r) {
                                nc::PathArc arc;
                                arc.startX = arc.endX = 1;
                                // Start and end sit near the origin, so only the centre lies far
                                // out.
                                arc.centreX = -1e30f;
                                r.arc(arc, true);
                            },
                            2},
                    // Near the origin as programmed, turned half round a point 1000 away.
                    FarCase{"a turned line",
                            [](zmaptest::ProgramRecords& r) {
                                // Turning half round (1000, 0) carries the line near the origin to
                                // about (2000, 0).
                                r.turnAboutZ(180, 1000, 0);
                                r.line(0, 0, 0, 1, 0, 0);
                            },
                            2},
                    FarCase{"a coordinate that is not a number",
                            [](zmaptest::ProgramRecords& r) {
                                // A NaN coordinate is named as the farthest.
                                r.line(0, 0, 0, std::numeric_limits<float>::quiet_NaN(), 0, 0);
                            },
                            2}),
    [](const testing::TestParamInfo<FarCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            // Every character other than a letter or digit becomes an underscore, giving names
            // such as nothing_farther.
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

TEST(FarthestMoveOfNothing, APathWithoutMovesNamesNoLine)
{
    zmaptest::ProgramRecords records;
    records.toolChange(3);
    // A path with only a tool change has no move to name, and yields -1.
    EXPECT_EQ(zmap::farthestMove({records.items, records.lines, records.arcs, records.matrices}).sourceLine, -1);
}

}  // namespace
