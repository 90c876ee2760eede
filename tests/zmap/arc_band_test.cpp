// The runs of an arc band's rows: the four-row form the walk uses must give, row by row,
// the runs the one-row form gives (the cells an arc lowers depend on them bit for bit).

#include "zmap/arc_band.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

namespace {

struct BandCase {
    const char* name;
    zmap::ArcBand band;
    float cell;
    int columns;
    int rows;
};

void PrintTo(const BandCase& c, std::ostream* out) { *out << c.name; }

class ArcBandRuns : public ::testing::TestWithParam<BandCase> {};

#if defined(__SSE2__)
TEST_P(ArcBandRuns, FourRowsAtOnceGiveEachRowsRun)
{
    const BandCase& c = GetParam();
    std::array<zmap::ArcPiece, 3> pieces;
    const int count = zmap::splitArcBand(c.band, pieces);
    ASSERT_GT(count, 0);
    int nonEmpty = 0;
    for (int p = 0; p < count; ++p) {
        const zmap::ArcBandRows rows(c.band, pieces[static_cast<std::size_t>(p)], c.cell, c.columns, c.rows);
        // From a few rows before the band's first to past its last, groups of four from
        // every start, so that each row is met in every lane.
        for (int from = rows.rowFirst() - 6; from <= rows.rowLast() + 3; ++from) {
            std::array<zmap::ColumnSpan, 4> four{};
            rows.fourAt(from, four.data());
            for (int lane = 0; lane < 4; ++lane) {
                const int gy = from + lane;
                const zmap::ColumnSpan one = rows.at(gy);
                const zmap::ColumnSpan got = four[static_cast<std::size_t>(lane)];
                if (one.first > one.last) {
                    EXPECT_GT(got.first, got.last) << "piece " << p << " row " << gy;
                } else {
                    ++nonEmpty;
                    EXPECT_EQ(got.first, one.first) << "piece " << p << " row " << gy;
                    EXPECT_EQ(got.last, one.last) << "piece " << p << " row " << gy;
                }
            }
        }
    }
    EXPECT_GT(nonEmpty, 0);
}
#endif

// Angles in radians; cell 0.25 unless named.
INSTANTIATE_TEST_SUITE_P(
    Bands, ArcBandRuns,
    ::testing::Values(
        // Ends on whole cells: x = 10 +- 3 at dy = 0 is column 52 and 28 exactly.
        BandCase{"wholeCellEnds", {10.0f, 10.0f, 2.0f, 1.0f, 0.0f, 6.28318530718f}, 0.25f, 100, 100},
        // Narrower than the tool: no inner circle.
        BandCase{"toolWiderThanRadius", {12.3f, 11.7f, 0.8f, 2.5f, 0.4f, 3.0f}, 0.25f, 100, 100},
        // Starts on +x and ends on -x: bounds along the x axis (a band side of its own).
        BandCase{"alongXAxis", {12.0f, 12.0f, 5.0f, 1.5f, 0.0f, 3.14159265359f}, 0.25f, 100, 100},
        BandCase{"clockwiseShort", {9.1f, 13.37f, 7.5f, 2.0f, 5.9f, 0.3f}, 0.25f, 100, 100},
        // Over the grid's edges on every side: runs clamped to the grid.
        BandCase{"overTheEdges", {1.0f, 24.0f, 6.0f, 2.0f, 0.1f, 6.0f}, 0.25f, 100, 100},
        BandCase{"mostlyLeftOfTheGrid", {-2.0f, 12.0f, 3.0f, 1.0f, 1.0f, 5.0f}, 0.25f, 100, 100},
        BandCase{"fineCell", {3.1f, 2.9f, 1.25f, 0.5f, 2.2f, 4.0f}, 0.01f, 700, 650},
        BandCase{"farFromOrigin", {4012.5f, 3987.25f, 15.0f, 5.0f, 4.5f, 1.7f}, 0.25f, 16200, 16100}),
    [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

}  // namespace
