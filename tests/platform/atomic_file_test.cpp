#include "platform/atomic_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

std::ptrdiff_t fileCount(const std::filesystem::path& folder)
{
    return std::distance(std::filesystem::directory_iterator(folder), {});
}

}  // namespace

TEST(AtomicFile, PiecesAppearOnlyAtCommitAndKeepThePermissions)
{
    testsupport::TempDir dir;
    dir.write("p.nc", "old");
    ::chmod((dir / "p.nc").c_str(), 0640);
    platform::AtomicFile out(dir / "p.nc");
    ASSERT_TRUE(out.isOpen());
    out.write("G01 X1\r\n");
    out.write("M30\r\n");
    EXPECT_EQ(dir.read("p.nc"), "old");
    ASSERT_FALSE(out.commit());
    EXPECT_EQ(dir.read("p.nc"), "G01 X1\r\nM30\r\n");
    EXPECT_EQ(fileCount(dir.path()), 1);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "p.nc").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(AtomicFile, ADestructionWithoutCommitLeavesTheTargetAndNoTemporaryFile)
{
    testsupport::TempDir dir;
    dir.write("p.nc", "old");
    {
        platform::AtomicFile out(dir / "p.nc");
        out.write("half a program");
    }
    EXPECT_EQ(dir.read("p.nc"), "old");
    EXPECT_EQ(fileCount(dir.path()), 1);
}

TEST(AtomicFile, AFolderThatIsNotThereIsAnErrorThatSticks)
{
    testsupport::TempDir dir;
    platform::AtomicFile out(dir / "no" / "p.nc");
    EXPECT_FALSE(out.isOpen());
    out.write("x");
    EXPECT_EQ(out.commit(), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

namespace {

struct LinkCase {
    const char* name;
    bool relative;
    bool targetExists;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class SaveThroughLink : public ::testing::TestWithParam<LinkCase> {};

// A save through a symbolic link gives the linked file the content; the link stays a link,
// and a dangling link gets its target created.
TEST_P(SaveThroughLink, WritesTheTargetAndKeepsTheLink)
{
    testsupport::TempDir dir;
    std::filesystem::create_directory(dir / "real");
    if (GetParam().targetExists) {
        dir.write("real/a.nc", "old");
    }
    const std::filesystem::path target =
        GetParam().relative ? std::filesystem::path("real/a.nc") : dir / "real" / "a.nc";
    std::filesystem::create_symlink(target, dir / "link.nc");

    platform::AtomicFile file(dir / "link.nc");
    ASSERT_TRUE(file.isOpen());
    file.write("new");
    ASSERT_FALSE(file.commit());

    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.nc"));
    EXPECT_EQ(dir.read("real/a.nc"), "new");
    EXPECT_EQ(dir.read("link.nc"), "new");
    // No temporary file is left in either folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "real"), {}), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

INSTANTIATE_TEST_SUITE_P(Links, SaveThroughLink,
                         ::testing::Values(LinkCase{"Absolute", false, true}, LinkCase{"Relative", true, true},
                                           LinkCase{"Dangling", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
