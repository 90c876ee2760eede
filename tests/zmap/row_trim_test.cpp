// The trim of a stamp's row run to the cells it can still lower, against the cell-by-cell
// trim: the stamps lower only what it leaves, so any difference changes a grid.

#include "zmap/row_trim.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

constexpr float kFloor = -2.5f;

void trimCellByCell(const float* cells, float floor, int& c0, int& c1)
{
    while (c0 <= c1 && cells[c0] <= floor) {
        ++c0;
    }
    while (c1 >= c0 && cells[c1] <= floor) {
        --c1;
    }
}

struct AboveCells {
    const char* name;
    float below;  // what the other cells hold
    float above;  // what the cells at first and last hold
};

class RowTrim : public ::testing::TestWithParam<AboveCells> {};

TEST_P(RowTrim, GivesTheEndsTheCellByCellTrimGives)
{
    const AboveCells& c = GetParam();
    // Every run length up to past three sixteen-cell steps, starting at every offset of a
    // row with cells outside the run above floor (a scan must not read past its ends), with
    // no cell above floor, or one or two at every place.
    constexpr int kLongest = 53;
    constexpr int kMargin = 4;
    for (int length = 1; length <= kLongest; ++length) {
        for (int first = -1; first < length; ++first) {
            for (int last = first; last < length; ++last) {
                std::vector<float> row(static_cast<std::size_t>(length + 2 * kMargin), 1.0f);
                for (int i = 0; i < length; ++i) {
                    row[static_cast<std::size_t>(kMargin + i)] = c.below;
                }
                if (first >= 0) {
                    row[static_cast<std::size_t>(kMargin + first)] = c.above;
                    row[static_cast<std::size_t>(kMargin + last)] = c.above;
                }
                int c0 = kMargin;
                int c1 = kMargin + length - 1;
                int e0 = c0;
                int e1 = c1;
                zmap::trimRowToCellsAbove(row.data(), kFloor, c0, c1);
                trimCellByCell(row.data(), kFloor, e0, e1);
                ASSERT_TRUE(c0 == e0 && (c1 == e1 || (c0 > c1 && e0 > e1)))
                    << "length " << length << " above at " << first << " and " << last << ": got [" << c0 << ", " << c1
                    << "], cell by cell [" << e0 << ", " << e1 << "]";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, RowTrim,
                         ::testing::Values(AboveCells{"farBelowAndFarAbove", -9.0f, 0.0f},
                                           // A cell exactly at floor is trimmed; one a step above it is not.
                                           AboveCells{"atFloorAndJustAbove", kFloor, -2.4999998f},
                                           // A cell that is not a number stands above.
                                           AboveCells{"belowAndNotANumber", -9.0f,
                                                      std::numeric_limits<float>::quiet_NaN()}),
                         [](const ::testing::TestParamInfo<AboveCells>& info) { return std::string(info.param.name); });

}  // namespace
