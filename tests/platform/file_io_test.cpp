/*
 * Tests platform::writeFileAtomically and the profile functions under injected faults.
 * FailingFiles returns its set error codes before each read or write, and ScopedFileFaultInjector
 * installs it for one scope. Each failure must leave the file's old bytes on disk.
 */
#include "platform/file_io.h"
#include "platform/profile.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// Both codes start empty, meaning no fault; setting one makes the matching hook report that error.
class FailingFiles final : public platform::FileFaultInjector {
public:
    std::error_code readError;
    std::error_code writeError;
    std::error_code beforeRead(const std::filesystem::path&) override { return readError; }
    std::error_code beforeWrite(const std::filesystem::path&) override { return writeError; }
};

}  // namespace

TEST(AtomicWrite, ReplacesTheContentsAndLeavesNoTemporaryFile)
{
    testsupport::TempDir dir;
    dir.write("a.ini", "old");
    // An empty error_code is success, so ASSERT_FALSE expects the write to work.
    ASSERT_FALSE(platform::writeFileAtomically(dir / "a.ini", "new\r\n"));
    EXPECT_EQ(dir.read("a.ini"), "new\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(AtomicWrite, AFullDiskLeavesTheOldFileIntact)
{
    testsupport::TempDir dir;
    dir.write("a.ini", "[S]\r\nk=1\r\n");
    FailingFiles faults;
    // Simulates a full disk at the moment the file would be written.
    faults.writeError = std::make_error_code(std::errc::no_space_on_device);
    platform::ScopedFileFaultInjector guard(faults);
    EXPECT_EQ(platform::profile::writeInt(dir / "a.ini", "S", "k", 2), std::errc::no_space_on_device);
    EXPECT_EQ(testsupport::readBytes(dir / "a.ini"), "[S]\r\nk=1\r\n");
}

TEST(AtomicWrite, AMissingFolderIsReportedNotIgnored)
{
    testsupport::TempDir dir;
    // A true result is a reported error; the missing folders are not created.
    EXPECT_TRUE(platform::writeFileAtomically(dir / "no" / "such" / "a.ini", "x"));
}

TEST(ProfileRead, AnUnreadableFileFallsBackToDefaultsAndIsNeverOverwritten)
{
    testsupport::TempDir dir;
    dir.write("a.ini", "[S]\r\nk=1\r\nother=2\r\n");
    FailingFiles faults;
    faults.readError = std::make_error_code(std::errc::permission_denied);
    {
        platform::ScopedFileFaultInjector guard(faults);
        // The read fails, so the default 7 comes back even though the file holds k=1.
        EXPECT_EQ(platform::profile::readInt(dir / "a.ini", "S", "k", 7), 7);
        // One key must not replace a file whose other keys could not be read.
        EXPECT_EQ(platform::profile::writeInt(dir / "a.ini", "S", "k", 5), std::errc::permission_denied);
    }
    // Out of the guard's scope no fault is injected, so this real read shows the bytes untouched.
    EXPECT_EQ(dir.read("a.ini"), "[S]\r\nk=1\r\nother=2\r\n");
}
