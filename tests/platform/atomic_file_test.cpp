#include "platform/atomic_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::ptrdiff_t fileCount(const std::filesystem::path& folder)
{
    return std::distance(std::filesystem::directory_iterator(folder), {});
}

std::set<std::string> fileNames(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Another process in the middle of a save: it has written part of the file and waits,
// its temporary file open, until it is killed (as a save is by a crash or a power cut).
class ChildSave {
public:
    ChildSave(const std::filesystem::path& target, std::string_view partial)
    {
        int ready[2];
        if (::pipe(ready) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            platform::AtomicFile out(target);
            out.write(partial);
            const char opened = out.isOpen() ? 1 : 0;
            (void)!::write(ready[1], &opened, 1);
            for (;;) {
                ::pause();
            }
        }
        ::close(ready[1]);
        char opened = 0;
        m_writing = m_pid > 0 && ::read(ready[0], &opened, 1) == 1 && opened == 1;
        ::close(ready[0]);
    }
    ~ChildSave() { kill(); }
    ChildSave(const ChildSave&) = delete;
    ChildSave& operator=(const ChildSave&) = delete;

    bool writing() const { return m_writing; }
    void kill()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
    bool m_writing = false;
};

std::error_code save(const std::filesystem::path& target, std::string_view bytes)
{
    platform::AtomicFile out(target);
    out.write(bytes);
    return out.commit();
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

// A loop of links names no file: the save is refused as opening it is, and the links
// stay links.
TEST(AtomicFile, ALoopOfLinksIsRefusedAndLeftAsItIs)
{
    testsupport::TempDir dir;
    std::filesystem::create_symlink("b.nc", dir / "a.nc");
    std::filesystem::create_symlink("a.nc", dir / "b.nc");
    platform::AtomicFile file(dir / "a.nc");
    EXPECT_FALSE(file.isOpen());
    file.write("new");
    EXPECT_EQ(file.commit(), std::errc::too_many_symbolic_link_levels);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "a.nc"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "b.nc"));
    EXPECT_EQ(fileNames(dir.path()), (std::set<std::string>{"a.nc", "b.nc"}));
}

}  // namespace

// A save killed midway leaves its temporary file behind; the next save of the same file
// removes it, but never the temporary file of a save that is still going on elsewhere.
TEST(AtomicFile, ASaveRemovesTheLeftoversOfKilledSavesButNotALiveOne)
{
    testsupport::TempDir dir;
    dir.write("p.nc", "old");
    ChildSave killed(dir / "p.nc", "half of the first");
    ASSERT_TRUE(killed.writing());
    const std::set<std::string> killedTemporary = fileNames(dir.path());
    ChildSave live(dir / "p.nc", "half of the second");
    ASSERT_TRUE(live.writing());
    killed.kill();
    ASSERT_EQ(fileCount(dir.path()), 3);
    std::set<std::string> liveTemporary = fileNames(dir.path());
    for (const std::string& name : killedTemporary) {
        liveTemporary.erase(name);
    }
    ASSERT_FALSE(save(dir / "p.nc", "first"));

    // The live save's temporary file is still there, untouched, beside the saved file.
    std::set<std::string> names = fileNames(dir.path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(dir.read("p.nc"), "first");
    names.erase("p.nc");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(liveTemporary.count(*names.begin()), 1u);
    const std::string& name = *names.begin();
    EXPECT_TRUE(name.starts_with(".p.nc.") && name.ends_with(".tmp")) << name;
    EXPECT_EQ(dir.read(name), "half of the second");

    live.kill();
    ASSERT_FALSE(save(dir / "p.nc", "second"));
    EXPECT_EQ(fileNames(dir.path()), std::set<std::string>{"p.nc"});
    EXPECT_EQ(dir.read("p.nc"), "second");
}

// Only leftovers of the file being saved go: another file's, and a hidden file of the
// user's that only looks like one, stay.
TEST(AtomicFile, ASaveLeavesOtherFilesLeftoversAndLookAlikes)
{
    testsupport::TempDir dir;
    ChildSave other(dir / "q.nc", "another file");
    ASSERT_TRUE(other.writing());
    other.kill();
    dir.write(".p.nc.backup", "kept");
    dir.write(".p.nc.back.tmp", "kept");
    dir.write(".p.nc.bac-up.tmp", "kept");
    const std::set<std::string> before = fileNames(dir.path());

    ASSERT_FALSE(save(dir / "p.nc", "new"));
    std::set<std::string> after = fileNames(dir.path());
    EXPECT_EQ(after.erase("p.nc"), 1u);
    EXPECT_EQ(after, before);
}
