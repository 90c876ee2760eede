// The computer's facts read from a fake root tree.

#include "platform/system_info.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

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
        root.write("proc/meminfo", "MemTotal:        2097152 kB\nMemFree: 1 kB\nMemAvailable:     524288 kB\n"
                                   "SwapTotal:       1048576 kB\n");
        root.write("proc/cpuinfo", "processor\t: 0\nvendor_id\t: GenuineTest\ncpu family\t: 6\nmodel\t\t: 158\n"
                                   "model name\t:   " + std::string(70, 'X') + "  \nstepping\t: 10\ncpu MHz\t\t: 3600.000\n");
        root.write("sys/class/net/lo/type", "772\n");
        root.write("sys/class/net/eth0/type", "1\n");
        root.write("sys/bus/pci/devices/0000:00:01.0/class", "0x020000\n");
        root.write("sys/bus/pci/devices/0000:00:02.0/class", "0x030000\n");
        root.write("sys/bus/pci/devices/0000:00:02.0/vendor", "0x8086\n");
        root.write("sys/bus/pci/devices/0000:00:02.0/device", "0x3e92\n");
        root.write("proc/asound/cards", " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n                      HDA Intel PCH at 0xf\n");
        root.write("etc/os-release", "NAME=\"Test\"\nPRETTY_NAME=\"Test Linux 1.0\"\n");
        root.write("sys/class/dmi/id/bios_vendor", "Test BIOS Inc.\n");
    }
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
    EXPECT_EQ(facts.bios.version, "") << "no file, no text";
}

TEST(SystemInfoFacts, AnEmptyTreeGivesEmptyFactsAndAnUnreadableVolumeNoSize)
{
    testsupport::TempDir empty;
    const platform::SystemFacts facts = platform::readSystemFacts(empty.path());
    EXPECT_TRUE(facts.mounts.empty());
    EXPECT_EQ(facts.memory.loadPercent, 0);
    EXPECT_FALSE(platform::readDiskSpace(empty.path(), "/missing").has_value());
    EXPECT_TRUE(platform::readDiskSpace(empty.path(), "/").has_value());
}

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
