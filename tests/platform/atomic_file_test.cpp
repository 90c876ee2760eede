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
