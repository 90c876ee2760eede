// The computer's facts read from a fake root tree.

#include "platform/system_info.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// proc and tmpfs are dropped, the repeated / entry is listed once, and / comes before /data even
// though it appears later.
constexpr std::string_view kMounts =
    "proc /proc proc rw 0 0\n"
    "/dev/sdb1 /data ext4 rw 0 0\n"
    "tmpfs /run tmpfs rw 0 0\n"
    "/dev/sda1 / ext4 rw 0 0\n"
    "/dev/sda1 / ext4 rw 0 0\n";

class SystemInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.write("proc/mounts", kMounts);
        // Load is (2097152 - 524288) / 2097152 = 75 percent. MemFree plays no part.
        root.write("proc/meminfo", "MemTotal:        2097152 kB\nMemFree: 1 kB\nMemAvailable:     524288 kB\n"
                                   "SwapTotal:       1048576 kB\n");
        // The model name has blank padding around 70 characters. It is expected trimmed and cut to
        // kFactTextLength, and the identifier is family/model/stepping, 6/158/10.
        root.write("proc/cpuinfo", "processor\t: 0\nvendor_id\t: GenuineTest\ncpu family\t: 6\nmodel\t\t: 158\n"
                                   "model name\t:   " + std::string(70, 'X') + "  \nstepping\t: 10\ncpu MHz\t\t: 3600.000\n");
        // Only eth0 is expected among the network cards; lo is left out.
        root.write("sys/class/net/lo/type", "772\n");
        root.write("sys/class/net/eth0/type", "1\n");
        // Only device 02.0 has a vendor file, and its vendor becomes videoVendor.
        root.write("sys/bus/pci/devices/0000:00:01.0/class", "0x020000\n");
        root.write("sys/bus/pci/devices/0000:00:02.0/class", "0x030000\n");
        root.write("sys/bus/pci/devices/0000:00:02.0/vendor", "0x8086\n");
        root.write("sys/bus/pci/devices/0000:00:02.0/device", "0x3e92\n");
        // The sound name is taken from the first line, after " - ".
        root.write("proc/asound/cards", " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n                      HDA Intel PCH at 0xf\n");
        root.write("etc/os-release", "NAME=\"Test\"\nPRETTY_NAME=\"Test Linux 1.0\"\n");
        root.write("sys/class/dmi/id/bios_vendor", "Test BIOS Inc.\n");
    }
    // A temporary directory read as the filesystem root by every call.
    testsupport::TempDir root;
};

TEST_F(SystemInfoTest, ListsRealFileSystemsOnceWithTheRootFirst)
{
    const platform::SystemFacts facts = platform::readSystemFacts(root.path());
    EXPECT_EQ(facts.mounts, (std::vector<std::string>{"/", "/data"}));
}

TEST_F(SystemInfoTest, MemoryInKilobytesWithLoadAndVirtualTotal)
{
    const platform::MemoryFacts memory = platform::readSystemFacts(root.path()).memory;
    EXPECT_EQ(memory.totalKb, 2097152U);
    EXPECT_EQ(memory.availableKb, 524288U);
    // The virtual total is MemTotal plus SwapTotal.
    EXPECT_EQ(memory.virtualKb, 2097152U + 1048576U);
    EXPECT_EQ(memory.loadPercent, 75);
}

TEST_F(SystemInfoTest, ReadsTheDevicesAndTheSystem)
{
    const platform::SystemFacts facts = platform::readSystemFacts(root.path());
    EXPECT_EQ(facts.cpu.name, std::string(platform::kFactTextLength, 'X')) << "trimmed, then cut to 50";
    EXPECT_EQ(facts.cpu.identifier, "6/158/10");
    EXPECT_EQ(facts.cpu.vendor, "GenuineTest");
    EXPECT_EQ(facts.cpu.speed, "3600.000");
    EXPECT_GT(facts.cpu.count, 0);
    EXPECT_EQ(facts.videoVendor, "0x8086");
    EXPECT_EQ(facts.networkCards, (std::vector<std::string>{"eth0"}));
    EXPECT_EQ(facts.soundName, "HDA Intel PCH");
    EXPECT_EQ(facts.systemName, "Test Linux 1.0");
    EXPECT_EQ(facts.bios.name, "Test BIOS Inc.");
    // With no bios_version file, the version is an empty string.
    EXPECT_EQ(facts.bios.version, "") << "no file, no text";
}

// What the system can give: MemAvailable, held to the room under the limits of the
// process's cgroup and of the cgroups above it.
TEST_F(SystemInfoTest, AvailableMemoryIsHeldToTheRoomUnderTheCgroupLimits)
{
    // MemAvailable of 524288 kB is 512 MiB in bytes.
    constexpr std::uint64_t kAvailable = 524288ULL << 10;
    constexpr std::uint64_t kMiB = 1ULL << 20;
    struct Case {
        const char* name;
        const char* ownMax;
        const char* ownCurrent;
        const char* parentMax;
        const char* parentCurrent;
        std::uint64_t expected;
    };
    // Own limit: 256 MiB - 64 MiB = 192 MiB. The parent's 128 MiB - 96 MiB = 32 MiB is tighter. A
    // usage past the limit gives 0, not a wrapped value. A limit larger than MemAvailable leaves
    // MemAvailable.
    const Case cases[] = {
        {"no limits", "max\n", "0\n", "max\n", "0\n", kAvailable},
        {"own limit", "268435456\n", "67108864\n", "max\n", "0\n", 192 * kMiB},
        {"the parent's is tighter", "268435456\n", "67108864\n", "134217728\n", "100663296\n", 32 * kMiB},
        {"over the limit already", "67108864\n", "70000000\n", "max\n", "0\n", 0},
        {"a limit above what the machine has", "1099511627776\n", "0\n", "max\n", "0\n", kAvailable},
    };
    // The "0::" path names the process's cgroup under sys/fs/cgroup, and its parent directory is
    // checked as well.
    root.write("proc/self/cgroup", "0::/user.slice/app.scope\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four files are rewritten for each case, so no limit carries over.
        root.write("sys/fs/cgroup/user.slice/app.scope/memory.max", c.ownMax);
        root.write("sys/fs/cgroup/user.slice/app.scope/memory.current", c.ownCurrent);
        root.write("sys/fs/cgroup/user.slice/memory.max", c.parentMax);
        root.write("sys/fs/cgroup/user.slice/memory.current", c.parentCurrent);
        EXPECT_EQ(platform::readAvailableMemory(root.path()), c.expected);
    }
}

TEST(SystemInfoFacts, AvailableMemoryIsUnknownWithoutTheFigureAndReadOnThisMachine)
{
    testsupport::TempDir empty;
    // With no meminfo at all, or without a MemAvailable line, the result is empty rather than
    // zero.
    EXPECT_FALSE(platform::readAvailableMemory(empty.path()).has_value());
    empty.write("proc/meminfo", "MemTotal:        2097152 kB\nMemFree: 1 kB\n");  // a kernel before 3.14
    EXPECT_FALSE(platform::readAvailableMemory(empty.path()).has_value());
    // Also read from the real machine's root.
    const std::optional<std::uint64_t> here = platform::readAvailableMemory("/");
    ASSERT_TRUE(here.has_value());
    EXPECT_GT(*here, 0u);
}

TEST(SystemInfoFacts, AnEmptyTreeGivesEmptyFactsAndAnUnreadableVolumeNoSize)
{
    testsupport::TempDir empty;
    const platform::SystemFacts facts = platform::readSystemFacts(empty.path());
    EXPECT_TRUE(facts.mounts.empty());
    EXPECT_EQ(facts.memory.loadPercent, 0);
    // A path that does not exist under the root has no size; the root itself does.
    EXPECT_FALSE(platform::readDiskSpace(empty.path(), "/missing").has_value());
    EXPECT_TRUE(platform::readDiskSpace(empty.path(), "/").has_value());
}

// Cutting counts characters, not bytes. With 49 a's plus two 3-byte characters, 51 characters are
// cut to 50, so one whole character stays.
TEST(SystemInfoFacts, FactTextCutsWholeCharacters)
{
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"blanks trimmed", "  \tabc \r\n", "abc"},
        {"fifty-one cut", std::string(51, 'a'), std::string(50, 'a')},
        {"multi-byte kept whole", std::string(49, 'a') + "中文", std::string(49, 'a') + "中"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::factText(c.text), c.expected) << c.name;
    }
}

}  // namespace
