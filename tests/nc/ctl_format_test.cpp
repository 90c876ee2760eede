/*
 * Checks the controller file format. Text splits into sections on 0x13 and into fields on 0x11,
 * and the joins invert those splits. It also covers the leading-number reads used for fields and
 * the writing and reading of whole files. Splitting ends at a NUL, and a section list needs at
 * least seven parts. File functions report failure through std::error_code, where an empty code
 * converts to false.
 */
#include "nc/ctl_format.h"

#include "platform/file_io.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Parts = std::vector<std::string_view>;

TEST(CtlSplit, PartsFollowTheSeparators)
{
    EXPECT_EQ(nc::SplitParts("a|b|c", '|', 10), (Parts{"a", "b", "c"}));
    EXPECT_EQ(nc::SplitParts("a||c", '|', 10), (Parts{"a", "", "c"}));
    // The limit stops the split after two parts.
    EXPECT_EQ(nc::SplitParts("a|b|c", '|', 2), (Parts{"a", "b"}));
    // A trailing separator ends the split; no empty part follows it.
    EXPECT_EQ(nc::SplitParts("a|b|", '|', 10), (Parts{"a", "b"}));
    EXPECT_EQ(nc::SplitParts("", '|', 10), Parts{});
    // The text ends at a NUL.
    EXPECT_EQ(nc::SplitParts(std::string_view("a|b\0|c", 6), '|', 10), (Parts{"a", "b"}));
    // A NUL at the start leaves no parts at all.
    EXPECT_EQ(nc::SplitParts(std::string_view("\0a|b", 4), '|', 10), Parts{});
}

TEST(CtlSplit, FieldsCountSeparatorsPlusOne)
{
    // Three separators give four fields; unlike SplitParts, a trailing separator yields a final
    // empty field.
    EXPECT_EQ(nc::SplitFields("G1\x11X\x11\x11"), (Parts{"G1", "X", "", ""}));
    EXPECT_EQ(nc::SplitFields("\x11"), (Parts{"", ""}));
    EXPECT_EQ(nc::SplitFields("one"), (Parts{"one"}));
    // Empty text gives no fields, not one empty field.
    EXPECT_EQ(nc::SplitFields(""), Parts{});
}

TEST(CtlSplit, SectionsNeedSevenAndIgnoreTheRest)
{
    // The literals are split after each hex escape because an escape takes every hex digit that
    // follows it, so 0x13 followed by 1 must be written as two literals. Six parts are too few,
    // with or without a trailing separator.
    EXPECT_FALSE(nc::SplitSections("0\x13" "1\x13" "2\x13" "3\x13" "4\x13" "5"));
    EXPECT_FALSE(nc::SplitSections("0\x13" "1\x13" "2\x13" "3\x13" "4\x13" "5\x13"));
    // Eight parts are enough; the seventh part is at index 6.
    const auto seven = nc::SplitSections("0\x13" "1\x13" "2\x13" "3\x13" "4\x13" "5\x13" "6\x13" "7");
    ASSERT_TRUE(seven);
    EXPECT_EQ((*seven)[6], "6");
    const auto trailing = nc::SplitSections("0\x13" "1\x13" "2\x13" "3\x13" "4\x13" "5\x13" "6\x13");
    ASSERT_TRUE(trailing);
    EXPECT_EQ((*trailing)[6], "6");
}

TEST(CtlJoin, JoinIsTheInverseOfSplit)
{
    nc::ControllerSections sections = {"a\x11" "b", "", "c\x11", "d", "e", "f", "g\x11\x11"};
    // Sections are joined with 0x13 and no separator follows the last; an empty section still
    // leaves its separator.
    EXPECT_EQ(nc::JoinSections(sections), "a\x11" "b\x13\x13" "c\x11\x13" "d\x13" "e\x13" "f\x13" "g\x11\x11");
    // Empty fields keep their separators, so two empty fields after G1 end the text with two 0x11
    // bytes.
    EXPECT_EQ(nc::JoinFields({"G1", "", ""}), "G1\x11\x11");
}

struct NumberCase {
    const char* field;
    double asFloat;
    long long asInt;
};

// Lets gtest print a case as its quoted field.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.field << '"'; }

class CtlNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(CtlNumbers, LeadingNumberIsTaken)
{
    // Both reads take the leading number. For example, " -2.5e1z" skips the space and gives -25 as
    // a float, but as an integer it stops at the point and gives -2; "--5" and "abc" give 0.
    EXPECT_FLOAT_EQ(nc::ReadFieldFloat(GetParam().field), static_cast<float>(GetParam().asFloat));
    EXPECT_EQ(nc::ReadFieldInt(GetParam().field), GetParam().asInt);
}

INSTANTIATE_TEST_SUITE_P(Fields, CtlNumbers,
                         ::testing::Values(NumberCase{"100.", 100.0, 100}, NumberCase{"", 0.0, 0},
                                           NumberCase{"1x", 1.0, 1}, NumberCase{" -2.5e1z", -25.0, -2},
                                           NumberCase{"--5", 0.0, 0}, NumberCase{"+3", 3.0, 3},
                                           NumberCase{"abc", 0.0, 0}, NumberCase{".5", 0.5, 0},
                                           NumberCase{"-0.", 0.0, 0}));

TEST(CtlNumbers, OutOfRangeFloatsBecomeInfinityOrZero)
{
    // 1e39 is above the float range, -1e400 is beyond even double, and 1e-999 underflows to 0.
    EXPECT_EQ(nc::ReadFieldFloat("1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(nc::ReadFieldFloat("-1e400"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(nc::ReadFieldFloat("1e-999"), 0.0f);
}

TEST(CtlNumbers, HugeIntegersSaturate)
{
    // Integers past the long long range clamp to its limits.
    EXPECT_EQ(nc::ReadFieldInt("99999999999999999999999"), std::numeric_limits<long long>::max());
    EXPECT_EQ(nc::ReadFieldInt("-99999999999999999999999"), std::numeric_limits<long long>::min());
}

TEST(CtlFile, WriteThenReadGivesTheSameBytes)
{
    testsupport::TempDir dir;
    nc::ControllerSections sections = {"0", "1", "2", "3", "4", "5", "6\x11"};
    // An empty error code converts to false, so ASSERT_FALSE means the write succeeded.
    ASSERT_FALSE(nc::WriteControllerFile(dir / "a.ctl", sections));
    std::string bytes;
    ASSERT_FALSE(nc::ReadControllerFile(dir / "a.ctl", bytes));
    EXPECT_EQ(bytes, nc::JoinSections(sections));
    EXPECT_TRUE(nc::ReadControllerFile(dir / "missing.ctl", bytes));
    // A failed read leaves bytes empty, even though it held the first file's contents.
    EXPECT_TRUE(bytes.empty());

    const auto read = nc::ReadControllerSections(dir / "a.ctl");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, sections);
    EXPECT_FALSE(nc::ReadControllerSections(dir / "missing.ctl"));
    // Six sections are too few for a controller file.
    EXPECT_FALSE(nc::ReadControllerSections(dir.write("six.ctl", "0\x13" "1\x13" "2\x13" "3\x13" "4\x13" "5")));
}

TEST(CtlFile, FailedWriteKeepsTheOldFile)
{
    testsupport::TempDir dir;
    const auto path = dir.write("keep.ctl", "old");
    struct FullDisk : platform::FileFaultInjector {
        // Reads go ahead and only writes fail, as on a full disk.
        std::error_code beforeRead(const std::filesystem::path&) override { return {}; }
        std::error_code beforeWrite(const std::filesystem::path&) override
        {
            return std::make_error_code(std::errc::no_space_on_device);
        }
    } fullDisk;
    // fullDisk is declared first, so it outlives the guard that installs it.
    platform::ScopedFileFaultInjector guard(fullDisk);
    EXPECT_EQ(nc::WriteControllerFile(path, {"0", "1", "2", "3", "4", "5", "6"}),
              std::make_error_code(std::errc::no_space_on_device));
    // The failed write returned the disk error and left the old contents in place.
    EXPECT_EQ(testsupport::readBytes(path), "old");
}

}  // namespace
