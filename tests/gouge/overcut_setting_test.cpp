// The gouge-check record: its 64-byte block field by field, and the three normalisations
// of a loaded record.

#include "gouge/overcut_setting.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>

namespace {

using gouge::OverCutSetting;

// Writes each byte as two uppercase hex digits, high nibble first. Byte n of the block therefore
// sits at characters 2n and 2n+1, which is how the expected strings below are built and compared.
std::string hex(const settings::OverCutBlock& block)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : block) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

// One field set, every other zero: the field's bytes at its offset, little-endian.
TEST(OverCutBlock, EachFieldHasItsOffsetAndByteOrder)
{
    // field names the row in the trace. record sets only that one field, because designated
    // initialisers leave every other member zero. offset is in bytes, and bytes holds the field's
    // expected digits.
    struct Case {
        const char* field;
        OverCutSetting record;
        std::size_t offset;
        std::string bytes;
    };
    // Each offset is the sum of the sizes before it: the eleven 4-byte members fill 0 to 44 and
    // the two doubles fill 48 and 56, for 64 bytes in all. The values are non-zero and differ, so
    // a misplaced or swapped field shows. 0x01020304 stored as 04030201 pins little-endian order.
    const Case cases[] = {
        {"nStartMode", {.nStartMode = -2}, 0, "FEFFFFFF"},
        {"nStartLine", {.nStartLine = 0x01020304}, 4, "04030201"},
        {"fCutTolerance", {.fCutTolerance = 0.25f}, 8, "0000803E"},
        {"bCheckGouge", {.bCheckGouge = 1}, 12, "01000000"},
        {"bStopOnGouge", {.bStopOnGouge = 2}, 16, "02000000"},
        {"bCheckShank", {.bCheckShank = 3}, 20, "03000000"},
        {"bStopOnShank", {.bStopOnShank = 4}, 24, "04000000"},
        {"bCheckHolder", {.bCheckHolder = 5}, 28, "05000000"},
        {"bStopOnHolder", {.bStopOnHolder = 6}, 32, "06000000"},
        {"bFastMode", {.bFastMode = 7}, 36, "07000000"},
        {"bHideToolAndPath", {.bHideToolAndPath = 8}, 40, "08000000"},
        {"bOutputReport", {.bOutputReport = 9}, 44, "09000000"},
        {"dSafetyDistance", {.dSafetyDistance = 0.5}, 48, "000000000000E03F"},
        {"dTolerance", {.dTolerance = 0.005}, 56, "7B14AE47E17A743F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // All '0', two digits per byte of the block, which is the encoding of a record with every
        // field zero.
        std::string expected(2 * settings::kOverCutBlockSize, '0');
        // For nStartLine, offset 4 starts at digit 8, and the 8 digits "04030201" replace zeros
        // there; every other digit stays '0'.
        expected.replace(2 * c.offset, c.bytes.size(), c.bytes);
        const settings::OverCutBlock block = gouge::encodeOverCutSetting(c.record);
        EXPECT_EQ(hex(block), expected);
        // Decoding the same block must give the one-field record back, so encode and decode agree
        // field by field as well as byte by byte.
        EXPECT_EQ(gouge::decodeOverCutSetting(block), c.record);
    }
}

TEST(OverCutBlock, ARecordOfDistinctValuesComesBackWhole)
{
    // Each field takes a value of its own. nStartLine 4000000000 only fits an unsigned 32-bit
    // field, and 1e-300 is far below any tolerance range, so the codec must not narrow or clamp.
    const OverCutSetting record{.nStartMode = 2,
                                .nStartLine = 4000000000u,
                                .fCutTolerance = 0.0125f,
                                .bCheckGouge = 1,
                                .bStopOnGouge = 0,
                                .bCheckShank = 1,
                                .bStopOnShank = 1,
                                .bCheckHolder = 0,
                                .bStopOnHolder = 1,
                                .bFastMode = 0,
                                .bHideToolAndPath = 1,
                                .bOutputReport = 1,
                                .dSafetyDistance = 9999.9,
                                .dTolerance = 1e-300};
    EXPECT_EQ(gouge::decodeOverCutSetting(gouge::encodeOverCutSetting(record)), record);
}

// A baseline that none of the four normalisations changes. bFastMode is 0, so the fast-mode rule
// leaves the flags alone. A row's expected record can then differ from this one only in the field
// under test.
const OverCutSetting kInRange{.nStartMode = 1,
                              .nStartLine = 12,
                              .fCutTolerance = 0.1f,
                              .bCheckGouge = 1,
                              .bStopOnGouge = 1,
                              .bCheckShank = 0,
                              .bStopOnShank = 0,
                              .bCheckHolder = 1,
                              .bStopOnHolder = 0,
                              .bFastMode = 0,
                              .bHideToolAndPath = 0,
                              .bOutputReport = 1,
                              .dSafetyDistance = 2.5,
                              .dTolerance = 0.01};

// One field of an in-range record set to input; what the page, the factory (metric,
// inch) and the working-copy normalisations make of it. The other fields stay.
template <class T>
struct Row {
    // Label for the trace; it is combined with the column name in expectColumns.
    const char* what;
    T input;
    std::array<T, 4> expected;  // page, factory metric, factory inch, working copy
};

// For each row, a copy of kInRange gets the input in the one field reached through the
// pointer-to-member. Each normalisation runs on it, and the result must equal kInRange with only
// that field set to expected[c]. Any change to another field fails the row too.
template <class T>
void expectColumns(T OverCutSetting::*field, std::initializer_list<Row<T>> rows)
{
    using Normalise = std::function<OverCutSetting(const OverCutSetting&)>;
    // The order must match Row::expected: page, factory metric, factory inch, working copy. The
    // two factory lambdas differ only in the metric flag passed.
    const std::pair<const char*, Normalise> columns[] = {
        {"page", gouge::normalizedForPage},
        {"factory metric", [](const OverCutSetting& s) { return gouge::normalizedFactory(s, true); }},
        {"factory inch", [](const OverCutSetting& s) { return gouge::normalizedFactory(s, false); }},
        {"working copy", gouge::normalizedWorkingCopy},
    };
    for (const Row<T>& row : rows) {
        OverCutSetting input = kInRange;
        input.*field = row.input;
        for (std::size_t c = 0; c < std::size(columns); ++c) {
            // Names both the row and the column, since one input is checked against four
            // normalisations.
            SCOPED_TRACE(std::string(row.what) + ", " + columns[c].first);
            OverCutSetting want = kInRange;
            want.*field = row.expected[c];
            EXPECT_EQ(columns[c].second(input), want);
        }
    }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(OverCutNormalisation, StartModeAndLine)
{
    // Start mode is clamped into 0..2 in every column: 5 becomes 2 and -1 becomes 0.
    expectColumns<std::int32_t>(&OverCutSetting::nStartMode, {
                                                                 {"above the range", 5, {2, 2, 2, 2}},
                                                                 {"below the range", -1, {0, 0, 0, 0}},
                                                             });
    expectColumns<std::uint32_t>(&OverCutSetting::nStartLine, {
                                                                  {"line 0", 0, {0, 0, 0, 1}},
                                                                  {"line 7", 7, {7, 7, 7, 7}},
                                                              });
}

TEST(OverCutNormalisation, FlagsAreClampedTo0And1)
{
    // Three flags stand for the rest. 7 goes to 1 and -3 goes to 0 in every column, with no other
    // field moved.
    for (auto flag : {&OverCutSetting::bCheckShank, &OverCutSetting::bOutputReport, &OverCutSetting::bStopOnGouge}) {
        expectColumns<std::int32_t>(flag, {
                                              {"above 1", 7, {1, 1, 1, 1}},
                                              {"below 0", -3, {0, 0, 0, 0}},
                                          });
    }
}

TEST(OverCutNormalisation, SafetyDistance)
{
    // Below 0 becomes 0 and NaN becomes 0. The three editor columns cap at 9999.9 and so turn
    // exactly 10000 into 9999.9. The working copy keeps 10000 but still caps 10000.5 to 9999.9.
    expectColumns<double>(&OverCutSetting::dSafetyDistance,
                          {
                              {"below 0", -0.5, {0, 0, 0, 0}},
                              {"exactly 10000", 10000, {9999.9, 9999.9, 9999.9, 10000}},
                              {"above 10000", 10000.5, {9999.9, 9999.9, 9999.9, 9999.9}},
                              {"just below 10000", 9999.99, {9999.99, 9999.99, 9999.99, 9999.99}},
                              // A garbled block: no range holds a NaN.
                              {"NaN", kNaN, {0, 0, 0, 0}},
                          });
}

TEST(OverCutNormalisation, Tolerance)
{
    // Zero, negative or NaN is replaced by a default that depends on the column: 0.0001 for the
    // page, 0.005 for metric factory, 0.0002 for inch factory, 0.005 for the working copy. 1 caps
    // to 0.9999. 0.00001 is kept even on the page, so the page default is a replacement value, not
    // a lower bound.
    expectColumns<double>(&OverCutSetting::dTolerance, {
                                                           {"0", 0, {0.0001, 0.005, 0.0002, 0.005}},
                                                           {"below 0", -1, {0.0001, 0.005, 0.0002, 0.005}},
                                                           {"1", 1, {0.9999, 0.9999, 0.9999, 0.9999}},
                                                           {"tiny", 0.00001, {0.00001, 0.00001, 0.00001, 0.00001}},
                                                           {"NaN", kNaN, {0.0001, 0.005, 0.0002, 0.005}},
                                                       });
}

TEST(OverCutNormalisation, CuttingTolerance)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Zero, negative and infinite all become 0.25 in every column. 50 passes, so none of the shown
    // cases caps a large finite value.
    expectColumns<float>(&OverCutSetting::fCutTolerance, {
                                                             {"0", 0, {0.25f, 0.25f, 0.25f, 0.25f}},
                                                             {"below 0", -2, {0.25f, 0.25f, 0.25f, 0.25f}},
                                                             {"infinite", inf, {0.25f, 0.25f, 0.25f, 0.25f}},
                                                             {"large", 50, {50, 50, 50, 50}},
                                                         });
}

// The editors' columns apply the fast-mode rule; the working copy keeps the record's flags.
TEST(OverCutNormalisation, TheFastModeRule)
{
    // Fast mode on, with every flag the rule touches set the other way from its result.
    OverCutSetting fast = kInRange;
    fast.bFastMode = 1;
    fast.bStopOnGouge = fast.bStopOnShank = fast.bStopOnHolder = 1;
    fast.bHideToolAndPath = 0;
    fast.bOutputReport = 1;
    // The rule clears the three stop flags, sets hide-tool-and-path and clears the report. Every
    // other field is kept.
    OverCutSetting ruled = fast;
    ruled.bStopOnGouge = ruled.bStopOnShank = ruled.bStopOnHolder = 0;
    ruled.bHideToolAndPath = 1;
    ruled.bOutputReport = 0;
    EXPECT_EQ(gouge::normalizedForPage(fast), ruled);
    EXPECT_EQ(gouge::normalizedFactory(fast, true), ruled);
    EXPECT_EQ(gouge::normalizedFactory(fast, false), ruled);
    // The working copy applies no fast-mode rule, so the record comes back unchanged.
    EXPECT_EQ(gouge::normalizedWorkingCopy(fast), fast);
}

TEST(OverCutNormalisation, AnAllZeroRecordAsTheWorkingCopy)
{
    const OverCutSetting expected{
        .nStartMode = 0, .nStartLine = 1, .fCutTolerance = 0.25f, .dSafetyDistance = 0, .dTolerance = 0.005};
    EXPECT_EQ(gouge::normalizedWorkingCopy(OverCutSetting{}), expected);
}

TEST(OverCutNormalisation, TheFastModeRuleLeavesARecordWithoutFastModeAlone)
{
    // bFastMode is 0 here. The other flags are set as the rule would never leave them, so any
    // change by applyFastModeRule would show.
    OverCutSetting s{.bStopOnGouge = 1, .bHideToolAndPath = 0, .bOutputReport = 1};
    const OverCutSetting before = s;
    // applyFastModeRule changes the record in place instead of returning a copy.
    gouge::applyFastModeRule(s);
    EXPECT_EQ(s, before);
}

}  // namespace
