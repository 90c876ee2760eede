// The rows each cutter of a run lays: together they hold every row of a range once, each
// cutter's runs in order and within its own blocks.

#include "zmap/row_stripes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct StripeShape {
    int cutters;
    int blockRows;
};

void PrintTo(const StripeShape& shape, std::ostream* out)
{
    *out << shape.cutters << " cutters, blocks of " << shape.blockRows;
}

class RowStripesRuns : public testing::TestWithParam<StripeShape> {};

TEST_P(RowStripesRuns, CuttersTogetherHoldEveryRowOnce)
{
    const StripeShape shape = GetParam();
    // The ranges cover several cases: a single row ({0, 0} and {5, 5}), a range ending inside the
    // first blocks, one running across many blocks ({3, 2000}), and an empty one ({64, 63}, first
    // above last) in which no row may be handed out at all.
    const int ranges[][2] = {{0, 0}, {0, 40}, {5, 5}, {7, 8}, {13, 97}, {64, 63}, {3, 2000}};
    for (const auto& range : ranges) {
        // This counts how many runs, across all cutters, cover each row from 0 to the range's
        // last. Rows below the range's first row must stay at 0, so a run that starts early is
        // caught.
        std::vector<int> owners(static_cast<std::size_t>(range[1]) + 1, 0);
        for (int index = 0; index < shape.cutters; ++index) {
            const zmap::RowStripes stripes(shape.cutters, index, shape.blockRows);
            int previous = -1;
            stripes.forEachRun(range[0], range[1], [&](int first, int last) {
                for (int row = previous + 1; row < first; ++row) {
                    if (row >= range[0]) {
                        ASSERT_FALSE(stripes.holds(row)) << row;  // stepped over: not its own
                    }
                }
                ASSERT_TRUE(stripes.holds(first) && stripes.holds(last));
                ASSERT_LE(first, last);
                // Runs must come strictly in order and must not overlap, because each must start
                // past the last row of the one before.
                ASSERT_GT(first, previous);
                previous = last;
                if (shape.cutters > 1) {  // one cutter takes the range whole
                    ASSERT_EQ(first / shape.blockRows, last / shape.blockRows) << "a run crosses a block";
                    ASSERT_EQ(first / shape.blockRows % shape.cutters, index) << "another cutter's block";
                }
                for (int row = first; row <= last; ++row) {
                    ++owners[static_cast<std::size_t>(row)];
                }
            });
        }
        // Summed over every cutter, each row of the range is held exactly once and each row below
        // it never.
        for (int row = 0; row <= range[1]; ++row) {
            EXPECT_EQ(owners[static_cast<std::size_t>(row)], row >= range[0] ? 1 : 0)
                << "row " << row << " of " << range[0] << ".." << range[1];
        }
    }
}

// The shapes include one cutter, blocks of one row (every row a block of its own), and block sizes
// that do not divide the long range.
INSTANTIATE_TEST_SUITE_P(Shapes, RowStripesRuns,
                         testing::Values(StripeShape{1, 8}, StripeShape{2, 8}, StripeShape{3, 1}, StripeShape{3, 5},
                                         StripeShape{5, 4}, StripeShape{8, 8}, StripeShape{8, 3}));

}  // namespace
